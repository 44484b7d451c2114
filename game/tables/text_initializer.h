#pragma once
// Fills a fixed label of a template with a text by key when it is created, then removes itself.
#include "game/frame/s_object.h"

namespace engine::ui {
class Label;
}

class TextInitializer : public SObject {
    ENGINE_COMPONENT(TextInitializer, SObject)
public:
    engine::ui::Label* m_Label = nullptr;
    int m_TextCode = 0;
    int m_Type = 1;  // 0 = local text, 1 = server text

    void DisposeObject() override { m_Label = nullptr; }

protected:
    void onCreate() override;
};

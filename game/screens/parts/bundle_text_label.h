#pragma once
// A label whose text is a bundle (or local) text, written each time it is shown so that it follows the
// language and a later download.
#include "game/frame/s_object.h"

namespace engine::ui {
class Label;
}

class BundleTextLabel : public SObject {
    ENGINE_COMPONENT(BundleTextLabel, SObject)
public:
    int m_TextCode = 0;
    bool m_IsLocal = false;
    void DisposeObject() override {}

protected:
    void onEnable() override;
};

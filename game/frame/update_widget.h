#pragma once
// Marks a widget as changed every frame so the toolkit rebuilds its geometry.
#include "engine/core/component.h"

namespace engine::ui {
class Widget;
}

class UpdateWidget : public engine::Component {
    ENGINE_COMPONENT(UpdateWidget, engine::Component)
public:
    engine::ui::Widget* m_Widget = nullptr;

protected:
    void onStart() override;
    void update() override;
};

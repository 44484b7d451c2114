/*
 * At start it takes the widget on its own object unless one was set beforehand; without one,
 * updates do nothing.
 */
#include "game/frame/update_widget.h"

#include "engine/core/game_object.h"
#include "engine/ui/widget.h"

void UpdateWidget::onStart() {
    if (!m_Widget)
        m_Widget = gameObject().getComponent<engine::ui::Widget>();
}

void UpdateWidget::update() {
    if (m_Widget)
        m_Widget->markAsChanged();
}

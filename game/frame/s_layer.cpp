/*
 * Adds depth, top-layer checks and a one-time dispose action to SObject; Show and Hide change the
 * state first and then call CheckTopLayer.
 */
#include "game/frame/s_layer.h"

#include "engine/ui/panel.h"
#include "game/frame/game_manager.h"

void SLayer::DisposeObject() {
    if (m_ActionOfDispose) {
        // Moved out first, so the callback may set a new action or dispose again without running
        // twice.
        Action callback = std::move(m_ActionOfDispose);
        m_ActionOfDispose = nullptr;
        callback();
    }
}

void SLayer::Show() {
    SObject::Show();
    GameManager::Instance()->CheckTopLayer();
}

void SLayer::Hide() {
    SObject::Hide();
    GameManager::Instance()->CheckTopLayer();
}

void SLayer::Initialization() {
    IsEscapeEvent = true;
    IsTopCheckable = true;
    UpdateDepth();
}

void SLayer::UpdateDepth() {
    m_RootPanel = CacheGameObject().getComponent<engine::ui::Panel>();
    if (m_RootPanel)
        Depth = m_RootPanel->depth();
}

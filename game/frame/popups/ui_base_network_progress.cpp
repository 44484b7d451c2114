#include "game/frame/popups/ui_base_network_progress.h"

#include "engine/core/time.h"
#include "game/services/backend_manager.h"

std::vector<engine::Event<bool>*>& UIBaseNetworkProgress::ConnectEvents() {
    static std::vector<engine::Event<bool>*> events;
    return events;
}

void UIBaseNetworkProgress::Initialization() {
    SLayer::Initialization();
    IsTopCheckable = false;
    Subscribe(BackendManager::OnConnect);
    for (engine::Event<bool>* event : ConnectEvents())
        Subscribe(*event);
    Hide();
}

void UIBaseNetworkProgress::Subscribe(engine::Event<bool>& event) {
    engine::Weak<UIBaseNetworkProgress> weak(this);
    m_Subscriptions.push_back({&event, event.subscribe([weak](bool connect) {
                                   if (auto* self = weak.get())
                                       self->UpdateState(connect);
                               })});
}

void UIBaseNetworkProgress::UpdateState(bool connect) {
    if (connect)
        Show();
    else
        Hide();
}

void UIBaseNetworkProgress::Show() {
    if (CacheGameObject().activeSelf())
        return;
    SLayer::Show();
    m_ShowTime = 0;
    if (m_Root)
        m_Root->setActive(false);
}

void UIBaseNetworkProgress::update() {
    m_ShowTime += engine::Time::deltaTime();
    if (m_ShowTime > kDELAY_TIME && m_Root && !m_Root->activeSelf())
        m_Root->setActive(true);
}

void UIBaseNetworkProgress::DisposeObject() {
    for (auto& s : m_Subscriptions)
        s.m_Event->unsubscribe(s.m_Subscription);
    m_Subscriptions.clear();
    SLayer::DisposeObject();
}

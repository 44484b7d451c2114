/*
 * Keeps one busy flag for direct requests and one for each followed event, and derives the
 * overlay's visibility from all of them. A changed flag leads to Activate or Refresh, and update()
 * counts the time that delays the spinner. DisposeObject unsubscribes through raw event pointers,
 * so the events must outlive the overlay.
 */
#include "game/frame/popups/ui_base_network_progress.h"

#include "engine/core/time.h"
#include "game/services/backend_manager.h"

std::vector<engine::Event<bool>*>& UIBaseNetworkProgress::ConnectEvents() {
    static std::vector<engine::Event<bool>*> events;
    return events;
}

void UIBaseNetworkProgress::Initialization() {
    SLayer::Initialization();
    // Has to follow the base call, which sets it to true.
    IsTopCheckable = false;
    Subscribe(BackendManager::OnConnect);
    // Only events registered by now are followed; one added later is not picked up unless
    // Initialization runs again.
    for (engine::Event<bool>* event : ConnectEvents())
        Subscribe(*event);
    Hide();
}

void UIBaseNetworkProgress::Subscribe(engine::Event<bool>& event) {
    for (const Subscribed& s : m_Subscriptions) {
        if (s.m_Event == &event)
            return;
    }
    engine::Weak<UIBaseNetworkProgress> weak(this);
    engine::Event<bool>* source = &event;
    m_Subscriptions.push_back({source, event.subscribe([weak, source](bool connect) {
                                   if (auto* self = weak.get())
                                       self->UpdateSourceState(source, connect);
                               })});
}

void UIBaseNetworkProgress::UpdateSourceState(engine::Event<bool>* event, bool connect) {
    for (Subscribed& s : m_Subscriptions) {
        if (s.m_Event == event)
            s.m_IsBusy = connect;
    }
    Refresh();
}

void UIBaseNetworkProgress::UpdateState(bool connect) {
    if (connect)
        Show();
    else
        Hide();
}

bool UIBaseNetworkProgress::IsBusy() const {
    if (m_IsRequestBusy)
        return true;
    for (const Subscribed& s : m_Subscriptions) {
        if (s.m_IsBusy)
            return true;
    }
    return false;
}

void UIBaseNetworkProgress::Show() {
    m_IsRequestBusy = true;
    Activate();
}

void UIBaseNetworkProgress::Hide() {
    // Example: Show() is called, then an event reports true. Hide() clears the request flag, but
    // Refresh still finds the event busy and the overlay stays; the event's false then hides it.
    m_IsRequestBusy = false;
    Refresh();
}

void UIBaseNetworkProgress::Refresh() {
    if (IsBusy())
        Activate();
    else if (CacheGameObject().activeSelf())
        SLayer::Hide();
}

void UIBaseNetworkProgress::Activate() {
    // An overlay already up keeps its running m_ShowTime, so overlapping requests do not restart
    // the spinner's delay.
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

/*
 * Runs the logo from one routine, which starts each fade as a second routine, waits on the shared
 * m_IsFading flag for its end, and then pops the layer.
 */
#include "game/screens/title/ui_title_logo.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/widget.h"
#include "game/frame/game_manager.h"

void UITitleLogo::Initialization() {
    SLayer::Initialization();
    UpdateUI();
}

void UITitleLogo::UpdateUI() {
    if (m_Logo)
        m_Logo->setAlpha(0);
    startRoutine(UpdateLogo());
}

engine::Routine UITitleLogo::UpdateFade(float from, float to) {
    // Must be raised before UpdateLogo first checks it, or the wait would end at once.
    m_IsFading = true;
    float t = 0;
    while (true) {
        // The clamp makes the last step land exactly on the end value: with 0.4 s frames t runs 0,
        // 0.4, 0.8, 1.2, and 1.2 counts as 1.
        if (m_Logo)
            m_Logo->setAlpha(from + std::clamp(t, 0.0f, 1.0f) * (to - from));
        if (t >= 1.0f)
            break;
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime() / kFADE_TIME;
    }
    m_IsFading = false;
}

engine::Routine UITitleLogo::UpdateLogo() {
    m_Fade = startRoutine(UpdateFade(0, 1));
    engine::Until fadedIn([this] { return !m_IsFading; });
    co_await fadedIn;
    co_await engine::Wait(kHOLD_TIME);
    m_Fade = startRoutine(UpdateFade(1, 0));
    engine::Until fadedOut([this] { return !m_IsFading; });
    co_await fadedOut;
    GameManager::Instance()->Pop(this);
}

void UITitleLogo::OnEscapeEvent() {
    GameManager::Instance()->Pop(this);
}

void UITitleLogo::DisposeObject() {
    m_Logo = nullptr;
    SLayer::DisposeObject();
}

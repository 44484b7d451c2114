/*
 * Carries out the game-wide helpers for links, mail, times, sizes and screen positions. SendToMail
 * builds its address and hands it to OpenURL, so mail and web links leave the game the same way.
 * OpenURL keeps a callback and a focus subscription between calls, while the time and size helpers
 * work from their arguments. Where the app, the UI or the input is absent, the methods fall back
 * to a log line, an empty result or the unchanged point.
 */
#include "game/frame/util_manager.h"

#include <algorithm>

#include "engine/app/app.h"
#include "engine/core/calendar.h"
#include "engine/core/log.h"
#include "engine/core/url_escape.h"
#include "engine/input/input.h"
#include "engine/ui/animation.h"
#include "engine/ui/ui_system.h"
#include "game/frame/game_manager.h"
#include "game/frame/time_extension.h"

void UtilManager::OpenURL(const std::string& path, Action resumeCallback) {
    // One callback waits at a time: a new call drops the earlier subscription and replaces its
    // callback, even when it brings none of its own.
    if (m_FocusSubscription)
        GameManager::OnApplicationFocusEvent.unsubscribe(m_FocusSubscription);
    m_ResumeCallback = std::move(resumeCallback);
    if (m_ResumeCallback) {
        // Subscribed before the address is opened, so the focus gain on the way back cannot come
        // too early to be noticed.
        m_FocusSubscription = GameManager::OnApplicationFocusEvent.subscribe([this](bool focus) {
            // Losing focus is not the return to the game; the callback goes on waiting for the
            // gain.
            if (!focus)
                return;
            GameManager::OnApplicationFocusEvent.unsubscribe(m_FocusSubscription);
            // Moved out and cleared before it runs, so that a callback which calls OpenURL again
            // does not have its new callback wiped afterwards.
            Action callback = std::move(m_ResumeCallback);
            m_ResumeCallback = nullptr;
            if (callback)
                callback();
        });
    }
    engine::App* app = engine::App::current();
    if (!app || !app->openUrl(path))
        engine::logWarning("Could not open " + path);
}

void UtilManager::KillApp() {
    if (engine::App* app = engine::App::current())
        app->quit();
}

std::string UtilManager::BuildMailAddress(const std::string& emailAddress, const std::string& subject,
                                          const std::string& body, const std::string& uuid,
                                          const std::string& loginType, const std::string& bundleVer) const {
    // Without a running app the default device values go into the mail.
    engine::DeviceInfo device;
    if (engine::App* app = engine::App::current())
        device = app->platform().deviceInfo();
    const std::string separator = "<br>\n-------------------------------------";
    std::string text = separator;
    text += "<br>\nID : " + uuid;
    text += "<br>\nDEVICE MODEL : " + device.m_Model;
    text += "<br>\nVERSION : " + device.m_AppVersion;
    text += "<br>\nBUNDLE VERSION : " + bundleVer;
    text += "<br>\nPLATFORM : " + device.m_PlatformName;
    text += "<br>\nLOGIN : " + loginType;
    text += separator + "<br>\n";
    text += body;
    // Subject and text are escaped because a bare "&" in them would start another mail field; the
    // address goes in as given.
    return "mailto:" + emailAddress + "?subject=" + EscapeURL(subject) + "&body=" + EscapeURL(text);
}

void UtilManager::SendToMail(const std::string& emailAddress, const std::string& subject,
                             const std::string& body, const std::string& uuid, const std::string& loginType,
                             const std::string& bundleVer) {
    OpenURL(BuildMailAddress(emailAddress, subject, body, uuid, loginType, bundleVer));
}

std::string UtilManager::EscapeURL(std::string_view url) const {
    std::string escaped = engine::escapeUrl(url);
    std::string out;
    out.reserve(escaped.size());
    // Mail links do not read "+" as a space, so "a+b" in the escaped text becomes "a%20b".
    for (char c : escaped) {
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

void UtilManager::Vibrator() {
    if (m_Vibrate)
        m_Vibrate(200, 65);
}

bool UtilManager::IsValidTime(int64_t stdt, int64_t curTime, int64_t eddt) const {
    // Two zeros mean no time limit. Otherwise both ends belong to the period: 100 to 200 accepts
    // 100 and 200 but not 201.
    if (stdt == 0 && eddt == 0)
        return true;
    return stdt <= curTime && curTime <= eddt;
}

double UtilManager::GetRemainTime(int64_t curTime, int64_t compareDT) const {
    // Milliseconds in, seconds out: 10,000 compared with 12,500 gives 2.5. The result is negative
    // once compareDT has passed.
    return static_cast<double>(compareDT - curTime) / 1000.0;
}

bool UtilManager::IsDifferentDay(int64_t curTime, int64_t compareDT) const {
    // Zero stands for no earlier time and counts as another day.
    if (compareDT == 0)
        return true;
    return engine::isDifferentLocalDay(curTime, compareDT, TimeExtension::DeviceUtcOffsetMinutes());
}

engine::Vec2 UtilManager::FixedToMaxSize(int maxWidth, int maxHeight, int currentWidth,
                                         int currentHeight) const {
    // A size that already fits is returned as it is, never enlarged.
    if (currentWidth <= maxWidth && currentHeight <= maxHeight)
        return {static_cast<float>(currentWidth), static_cast<float>(currentHeight)};
    // One side is over its limit here, so the other may still be zero; this keeps it out of the
    // division.
    if (currentWidth <= 0 || currentHeight <= 0)
        return {0, 0};
    // The smaller ratio makes both sides fit and keeps the proportions: 1440 x 1560 in 720 x 1560
    // has ratios 0.5 and 1, giving 720 x 780.
    float scale = std::min(static_cast<float>(maxWidth) / static_cast<float>(currentWidth),
                           static_cast<float>(maxHeight) / static_cast<float>(currentHeight));
    return {static_cast<float>(currentWidth) * scale, static_cast<float>(currentHeight) * scale};
}

engine::GameObject* UtilManager::TouchedObject() const {
    engine::ui::UiSystem* ui = engine::ui::UiSystem::current();
    engine::Input* input = engine::Input::current();
    if (!ui || !input)
        return nullptr;
    engine::Vec2 p = input->pointerPosition();
    // The hit test counts y from the opposite edge: on a screen 1560 high, a pointer at y 100 is
    // tested at 1460.
    auto hit = ui->hitTest({p.x, static_cast<float>(ui->screenHeight()) - p.y});
    return hit ? hit->m_Object : nullptr;
}

engine::Vec2 UtilManager::ScreenToWorldPoint(engine::Vec2 screenPos) const {
    engine::ui::UiSystem* ui = engine::ui::UiSystem::current();
    engine::Transform* root = GameManager::HasInstance() ? GameManager::Instance()->GetUIRoot() : nullptr;
    // The root's scale is a divisor below, so a zero scale returns the point unconverted, as a
    // missing UI or root does.
    if (!ui || !root || root->lossyScale().x == 0.0f)
        return screenPos;
    engine::Vec3 world =
        ui->screenToWorld({screenPos.x, static_cast<float>(ui->screenHeight()) - screenPos.y});
    // Dividing by the root's scale turns world units into game units: 0.5 at scale 0.25 is 2. The
    // x scale serves both axes.
    float scale = root->lossyScale().x;
    return {world.x / scale, world.y / scale};
}

// The allowed area is centred on zero: with 720 x 1560 it is ±360 by ±780, so (500, -900) becomes
// (360, -780).
engine::Vec2 UtilManager::ClampPositionWithScreenSize(engine::Vec2 worldPos) const {
    return {std::clamp(worldPos.x, -ScreenMaxSize.x / 2, ScreenMaxSize.x / 2),
            std::clamp(worldPos.y, -ScreenMaxSize.y / 2, ScreenMaxSize.y / 2)};
}

engine::ui::AnimationState* UtilManager::GetAnimationState(engine::ui::Animator* animation,
                                                           int findIndex) const {
    return animation ? animation->state(findIndex) : nullptr;
}

engine::ui::AnimationState* UtilManager::GetAnimationState(engine::ui::Animator* animation,
                                                           std::string_view name) const {
    return animation ? animation->state(name) : nullptr;
}

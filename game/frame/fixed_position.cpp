/*
 * Shifts a transform by GameManager's FixPixel, the margin left where the device screen is longer
 * than the game area. Creation, a delay or UpdatePosition leads to Apply, and the component is
 * destroyed afterwards, so the shift isn't repeated. The screen fit must be computed first,
 * because FixPixel starts at zero and the component goes away even when nothing moved.
 */
#include "game/frame/fixed_position.h"

#include "game/frame/game_manager.h"

void FixedPosition::onCreate() {
    if (!m_IsAutoStart)
        return;
    if (m_StartDelay <= 0.0f) {
        Apply();
        engine::Destroy(this);
    } else {
        startRoutine(DelayedApply());
    }
}

engine::Routine FixedPosition::DelayedApply() {
    co_await engine::Wait(m_StartDelay);
    Apply();
    engine::Destroy(this);
}

void FixedPosition::UpdatePosition(kTYPE type) {
    m_Type = type;
    Apply();
    engine::Destroy(this);
}

void FixedPosition::Apply() {
    GameManager* game = GameManager::Instance();
    if (!game)
        return;
    engine::Vec2 fix = game->FixPixel;
    engine::Vec3 offset;
    bool portrait = IsPortrait(game->GetScreenOrientation());
    // With a portrait FixPixel of {0, 80}, Top moves by +80, Bottom by -80 and HalfTop by +40;
    // Left and Right return without moving.
    if (portrait) {
        switch (m_Type) {
            case kTYPE::Top:
                offset = {fix.x, fix.y, 0};
                break;
            case kTYPE::Bottom:
                offset = {-fix.x, -fix.y, 0};
                break;
            case kTYPE::HalfTop:
                offset = {fix.x / 2, fix.y / 2, 0};
                break;
            case kTYPE::HalfBottom:
                offset = {-fix.x / 2, -fix.y / 2, 0};
                break;
            default:
                return;
        }
    } else {
        switch (m_Type) {
            case kTYPE::Right:
                offset = {fix.x, fix.y, 0};
                break;
            case kTYPE::Left:
                offset = {-fix.x, -fix.y, 0};
                break;
            default:
                return;
        }
    }
    CacheTransform().setLocalPosition(CacheTransform().localPosition() + offset);
}

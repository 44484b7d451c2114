/*
 * Multiplies a transform's local scale by factors picked from GameManager's Ratio, at creation or
 * after a delay. The fit must exist beforehand, since Ratio starts at {1, 1} and the component is
 * destroyed after one attempt.
 */
#include "game/frame/fixed_ratio.h"

#include <algorithm>

#include "game/frame/game_manager.h"

void FixedRatio::onCreate() {
    if (kSTART_DELAY <= 0.0f) {
        Apply();
        engine::Destroy(this);
    } else {
        startRoutine(DelayedApply());
    }
}

engine::Routine FixedRatio::DelayedApply() {
    co_await engine::Wait(kSTART_DELAY);
    Apply();
    engine::Destroy(this);
}

void FixedRatio::Apply() {
    GameManager* game = GameManager::Instance();
    if (!game)
        return;
    engine::Vec2 r = game->Ratio;
    float fx = 1, fy = 1;
    switch (m_Type) {
        case kTYPE::FitToRatio:
            fx = r.x;
            fy = r.y;
            break;
        case kTYPE::FitToPortrait:
            fx = r.y;
            fy = r.y;
            break;
        case kTYPE::FitToHorizontal:
            fx = r.x;
            fy = r.x;
            break;
        case kTYPE::FitToTablet:
            // Keeps a wide portrait screen from stretching x: Ratio {1.33, 1} gives 1 and 1, while
            // {1, 1.125} passes through unchanged.
            fx = std::min(r.x, r.y);
            fy = r.y;
            break;
        default:
            return;
    }
    engine::Vec3 s = CacheTransform().localScale();
    CacheTransform().setLocalScale({fx * s.x, fy * s.y, 0});
}

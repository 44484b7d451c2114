#pragma once
// A full-screen fade to opaque over kDURING seconds; it then pops itself (callers continue in its dispose
// callback).
#include "game/frame/s_layer.h"

namespace engine::ui {
class Sprite;
}

class UIFade : public SLayer {
    ENGINE_COMPONENT(UIFade, SLayer)
public:
    static constexpr float kDURING = 1.5f;
    engine::ui::Sprite* m_SpriteBG = nullptr;
    float m_Time = 0;

    void Initialization() override;
    void DisposeObject() override { SLayer::DisposeObject(); }

protected:
    void update() override;

private:
    bool m_Done = false;
};

// Blocks touches with a full-screen touch area for a while, then pops itself.
class UITouchIgnore : public SLayer {
    ENGINE_COMPONENT(UITouchIgnore, SLayer)
public:
    float m_Duration = 0;
    float m_Time = 0;

    void UpdateUI(float duration) {
        m_Duration = duration;
        m_Time = 0;
    }
    void DisposeObject() override { SLayer::DisposeObject(); }

protected:
    void update() override;
};

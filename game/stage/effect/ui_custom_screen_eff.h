#pragma once
// The root component of a custom screen effect object: it plays for its own duration (or the row's when the
// template gives none) and then destroys its object. Disabling it destroys it too.
#include "game/frame/s_object.h"

class UICustomScreenEff : public SObject {
    ENGINE_COMPONENT(UICustomScreenEff, SObject)
public:
    // Set on the template; above 0 it overrides the row's duration.
    float duration = 0;

    void Play(float rowDuration, float value);
    bool IsPlaying() const { return m_IsPlaying; }
    float elapseTime() const { return m_ElapseTime; }
    void DisposeObject() override {}

protected:
    void update() override;
    void onDisable() override;

private:
    void DestroySelf();

    bool m_IsPlaying = false;
    bool m_IsDestroyed = false;
    float m_ElapseTime = 0;
};

#pragma once
// Hooks that animation clips call by name at their end.
#include "game/frame/action.h"
#include "game/frame/s_object.h"

class EndAnimation : public SObject {
    ENGINE_COMPONENT(EndAnimation, SObject)
public:
    Action m_Callback;

    void __END_ANIMATION__() {
        if (m_Callback)
            m_Callback();
    }
    void __END_ANIMATION_INACTIVE_() { CacheGameObject().setActive(false); }
    // Calls the hook of that name; false for an unknown name.
    bool Invoke(std::string_view name);
    void DisposeObject() override { m_Callback = nullptr; }
};

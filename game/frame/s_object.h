#pragma once
// Base of every own scene component: cached object and transform, Show / Hide, and DisposeObject, which
// releases what the component holds (references, callbacks, pooled children).
#include "engine/core/component.h"
#include "engine/core/game_object.h"

class SObject : public engine::Component {
    ENGINE_COMPONENT(SObject, engine::Component)
public:
    virtual void DisposeObject() = 0;
    virtual void Show();
    virtual void Hide();

    engine::Transform& CacheTransform();
    engine::GameObject& CacheGameObject();

private:
    engine::GameObject* m_CachedObject = nullptr;
    engine::Transform* m_CachedTransform = nullptr;
};

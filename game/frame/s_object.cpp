/*
 * Switches the component's own game object on and off, and looks up that object and its transform
 * once, keeping the pointers for later calls.
 */
#include "game/frame/s_object.h"

void SObject::Show() {
    CacheGameObject().setActive(true);
}

void SObject::Hide() {
    CacheGameObject().setActive(false);
}

engine::Transform& SObject::CacheTransform() {
    if (!m_CachedTransform)
        m_CachedTransform = &CacheGameObject().transform();
    return *m_CachedTransform;
}

engine::GameObject& SObject::CacheGameObject() {
    if (!m_CachedObject)
        m_CachedObject = &gameObject();
    return *m_CachedObject;
}

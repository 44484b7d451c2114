/*
 * Hands out hidden instances in first-in, first-out order and builds another when none is idle.
 * Preload fills the queue, Pop takes from its front and Push returns to its back, so with three
 * idle objects a popped and returned one waits behind the other two. The queue holds weak
 * references, so an instance destroyed elsewhere turns into a null entry that Pop drops on
 * reaching it.
 */
#include "game/frame/pool_objects.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"

PoolObjects::PoolObjects(const engine::TypeInfo& type, std::string path,
                         engine::Resources::Builder templateObject, engine::Transform* idleParent)
    : m_Type(&type),
      m_Path(std::move(path)),
      m_Template(std::move(templateObject)),
      m_IdleParent(idleParent) {}

void PoolObjects::Preload(int count) {
    for (int i = 0; i < count; ++i) {
        // The next try would use the same template, so the first failure ends the loop instead of
        // repeating the warning.
        if (!PreloadOne())
            return;
    }
}

bool PoolObjects::PreloadOne() {
    engine::GameObject* parent = m_IdleParent ? &m_IdleParent->gameObject() : nullptr;
    engine::GameObject* instance = nullptr;
    if (m_Template) {
        // Like a template instantiation: hooks run once the builder has wired the whole tree.
        engine::Scene* scene = engine::Scene::current();
        if (scene) {
            engine::Scene::BuildScope scope(*scene);
            instance = m_Template(parent);
        } else {
            instance = m_Template(parent);
        }
    } else if (!m_Path.empty())
        instance = engine::Resources::instantiate(m_Path, parent);
    if (!instance) {
        engine::logWarning(std::string("Pool of ") + m_Type->m_Name + " has no template to make an instance");
        return false;
    }
    auto* obj = static_cast<SObject*>(nullptr);
    for (const auto& c : instance->components()) {
        // Accepts a derived class too; the cast relies on pool types deriving from SObject.
        if (c->type().isA(*m_Type)) {
            obj = static_cast<SObject*>(c.get());
            break;
        }
    }
    if (!obj) {
        engine::logWarning(std::string("Pool template has no ") + m_Type->m_Name);
        engine::DestroyImmediate(instance);
        return false;
    }
    obj->Hide();
    m_Idle.emplace_back(obj);
    return true;
}

SObject* PoolObjects::Pop(engine::Transform* parent) {
    while (!m_Idle.empty() && !m_Idle.front().get())
        m_Idle.pop_front();
    if (m_Idle.empty() && !PreloadOne())
        return nullptr;
    SObject* obj = m_Idle.front().get();
    m_Idle.pop_front();
    obj->CacheGameObject().setParent(parent ? &parent->gameObject() : nullptr, false);
    // Comes after the reparenting, so the reset is relative to the new parent.
    obj->CacheTransform().resetLocal();
    return obj;
}

void PoolObjects::Push(SObject* obj) {
    if (!obj)
        return;
    obj->Hide();
    obj->CacheGameObject().setParent(m_IdleParent ? &m_IdleParent->gameObject() : nullptr, false);
    // A pushed object must not be idle already, or two later pops would return the same instance.
    m_Idle.emplace_back(obj);
}

void PoolObjects::Clear() {
    while (!m_Idle.empty()) {
        if (SObject* obj = m_Idle.front().get())
            engine::Destroy(&obj->gameObject());
        m_Idle.pop_front();
    }
}

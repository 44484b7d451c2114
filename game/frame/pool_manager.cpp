/*
 * Maps a component class to its pool and forwards requests to it. CreatePool must run for a class
 * before Pop or PushTo has an effect, since both do nothing for an unknown type. Idle objects sit
 * under this manager's transform and move to the requested or default parent when popped.
 */
#include "game/frame/pool_manager.h"

#include <algorithm>

PoolManager::~PoolManager() = default;

void PoolManager::Initialization(EnumValue defaultRootTag) {
    m_DefaultParent = engine::GameObject::findWithTag(defaultRootTag.m_Name);
    if (!m_DefaultParent)
        engine::logWarning(std::string("No object tagged ") + std::string(defaultRootTag.m_Name) +
                           " for the pools' default parent");
}

engine::Transform* PoolManager::GetDefaultParent() const {
    engine::GameObject* parent = m_DefaultParent.get();
    return parent ? &parent->transform() : nullptr;
}

void PoolManager::CreatePool(const engine::TypeInfo& type, const std::string& path,
                             engine::Resources::Builder builder, int count) {
    // A second create for the same class is ignored: its path, builder and count are dropped.
    if (Find(type))
        return;
    auto pool = std::make_unique<PoolObjects>(type, path, std::move(builder), &CacheTransform());
    // This pointer stays valid after the move, and also if building the instances adds further
    // pools, because the pool itself lives on the heap.
    PoolObjects* raw = pool.get();
    m_Pools.push_back({&type, std::move(pool)});
    raw->Preload(count);
}

SObject* PoolManager::Pop(const engine::TypeInfo& type, engine::Transform* parent) {
    return PopFrom(type, parent ? parent : GetDefaultParent());
}

SObject* PoolManager::PopFrom(const engine::TypeInfo& type, engine::Transform* parent) {
    PoolObjects* pool = Find(type);
    return pool ? pool->Pop(parent) : nullptr;
}

void PoolManager::PushTo(const engine::TypeInfo& type, const std::vector<SObject*>& objs) {
    PoolObjects* pool = Find(type);
    if (!pool)
        return;
    for (SObject* obj : objs)
        pool->Push(obj);
}

void PoolManager::ClearPool(const engine::TypeInfo& type) {
    auto it = std::find_if(m_Pools.begin(), m_Pools.end(), [&](const Entry& e) { return e.m_Type == &type; });
    if (it == m_Pools.end())
        return;
    // Destroys idle instances only; objects handed out stay alive, and pushing them back
    // afterwards does nothing.
    it->m_Pool->Clear();
    m_Pools.erase(it);
}

void PoolManager::Clear() {
    for (auto& entry : m_Pools)
        entry.m_Pool->Clear();
    m_Pools.clear();
}

PoolObjects* PoolManager::Find(const engine::TypeInfo& type) const {
    for (const auto& entry : m_Pools) {
        if (entry.m_Type == &type)
            return entry.m_Pool.get();
    }
    return nullptr;
}

void PoolManager::DisposeObject() {
    Clear();
    m_DefaultParent.reset();
    SingletonGameObject<PoolManager>::DisposeObject();
}

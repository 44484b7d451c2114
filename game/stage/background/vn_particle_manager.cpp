/*
 * Lends particle objects to pictures from one pool per picture name. The object's own name is the
 * link: Pop writes the picture name there, and Push, reached through the object's disposal, reads
 * it to find the pool again.
 */
#include "game/stage/background/vn_particle_manager.h"

// Without a manager there is no pool to return to, so the object is only hidden.
void VNParticleObject::DisposeObject() {
    if (VNParticleManager::HasInstance())
        VNParticleManager::Instance()->Push(this);
    else
        Hide();
}

VNParticleManager::~VNParticleManager() {
    Clear();
}

void VNParticleManager::Create(const VNBackgroundParticleData& data, int count) {
    if (HasKey(data.IMAGE_NAME))
        return;
    auto pool = std::make_unique<PoolObjects>(VNParticleObject::staticType(), data.TEMPLATE, nullptr,
                                              &CacheTransform());
    pool->Preload(count);
    m_Pools.emplace(data.IMAGE_NAME, std::move(pool));
}

VNParticleObject* VNParticleManager::Pop(const std::string& name, engine::Transform* parent) {
    auto it = m_Pools.find(name);
    if (it == m_Pools.end())
        return nullptr;
    SObject* object = it->second->Pop(parent);
    if (!object || !object->is<VNParticleObject>())
        return nullptr;
    // Renaming the object after this would keep Push from finding its pool.
    object->CacheGameObject().setName(name);
    return static_cast<VNParticleObject*>(object);
}

void VNParticleManager::Push(VNParticleObject* object) {
    if (!object)
        return;
    auto it = m_Pools.find(object->CacheGameObject().name());
    if (it != m_Pools.end())
        it->second->Push(object);
}

void VNParticleManager::Clear() {
    for (auto& [name, pool] : m_Pools)
        pool->Clear();
    m_Pools.clear();
}

void VNParticleManager::DisposeObject() {
    Clear();
    SingletonGameObject<VNParticleManager>::DisposeObject();
}

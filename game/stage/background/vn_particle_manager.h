#pragma once
// Particle effects attached to background pictures: one pool of particle objects per picture name, each made
// from that name's template. A particle object's disposal returns it to its pool.
#include <map>
#include <memory>
#include <string>

#include "game/frame/pool_objects.h"
#include "game/frame/s_object.h"
#include "game/frame/singleton_game_object.h"
#include "game/stage/background/ui_base_background.h"

class VNParticleObject : public SObject {
    ENGINE_COMPONENT(VNParticleObject, SObject)
public:
    void DisposeObject() override;
};

class VNParticleManager : public SingletonGameObject<VNParticleManager> {
    ENGINE_COMPONENT(VNParticleManager, SingletonGameObject<VNParticleManager>)
public:
    ~VNParticleManager() override;
    // A pool of `count` objects for data.IMAGE_NAME, unless the name already has one.
    void Create(const VNBackgroundParticleData& data, int count);
    // An object of the name's pool under `parent`, named after the picture; nullptr without a pool.
    VNParticleObject* Pop(const std::string& name, engine::Transform* parent);
    // Back to the pool named like the object; ignored without one.
    void Push(VNParticleObject* object);
    bool HasKey(const std::string& name) const { return m_Pools.count(name) != 0; }
    void Clear();
    void DisposeObject() override;

private:
    std::map<std::string, std::unique_ptr<PoolObjects>> m_Pools;
};

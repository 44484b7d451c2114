#pragma once
// One pool of one component type: hidden idle instances waiting under the pool manager, made from a
// template builder or a template path.
#include <deque>
#include <string>

#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/res/resources.h"
#include "game/frame/s_object.h"

class PoolObjects {
public:
    PoolObjects(const engine::TypeInfo& type, std::string path, engine::Resources::Builder templateObject,
                engine::Transform* idleParent);

    void Preload(int count);
    // The oldest idle instance (one is made when none is idle) under `parent`, transform reset, still
    // hidden. Nothing when the pool cannot make one.
    SObject* Pop(engine::Transform* parent);
    void Push(SObject* obj);
    void Clear();
    size_t IdleCount() const { return m_Idle.size(); }

private:
    bool PreloadOne();

    const engine::TypeInfo* m_Type;
    std::deque<engine::Weak<SObject>> m_Idle;
    std::string m_Path;
    engine::Resources::Builder m_Template;
    engine::Transform* m_IdleParent;
};

/*
 * Gives callers typed access to pools that work on type descriptors. The templates turn T into its
 * static type, call the private untyped methods and, for Pop, check the result before casting it
 * back. A caller creates a pool once, pops an object, shows it itself and later pushes it back.
 * The push goes by T alone, so T must be the type the object was popped with.
 */
#pragma once
// Type-keyed pools of hidden, reusable components (list slots, popup buttons, toasts, touch effects).
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/frame/enum_value.h"
#include "game/frame/pool_objects.h"
#include "game/frame/singleton_game_object.h"

class PoolManager : public SingletonGameObject<PoolManager> {
    ENGINE_COMPONENT(PoolManager, SingletonGameObject<PoolManager>)
public:
    ~PoolManager() override;

    // Default parent = the object tagged with the value's name (boot passes kTAG::UIRoot).
    void Initialization(EnumValue defaultRootTag);
    engine::Transform* GetDefaultParent() const;

    template <class T>
    void Create(const std::string& path, int count) {
        // The null builder makes the pool instantiate from the path.
        CreatePool(T::staticType(), path, nullptr, count);
    }
    template <class T>
    void Create(engine::Resources::Builder templateObject, int count) {
        CreatePool(T::staticType(), {}, std::move(templateObject), count);
    }

    template <class T>
    T* Pop() {
        return Cast<T>(PopFrom(T::staticType(), GetDefaultParent()));
    }
    // Under `parent`, even when it is missing (no parent).
    template <class T>
    T* Pop(engine::Transform* parent) {
        return Cast<T>(PopFrom(T::staticType(), parent));
    }
    // A missing `parent` means the default parent.
    SObject* Pop(const engine::TypeInfo& type, engine::Transform* parent);

    template <class T>
    void Push(std::initializer_list<SObject*> objs) {
        PushTo(T::staticType(), std::vector<SObject*>(objs));
    }
    template <class T>
    void Push(const std::vector<SObject*>& objs) {
        PushTo(T::staticType(), objs);
    }
    template <class T>
    bool HasKey() const {
        return Find(T::staticType()) != nullptr;
    }
    template <class T>
    size_t IdleCount() const {
        // Counts queue entries, so an idle object destroyed elsewhere is included until Pop
        // discards it.
        const PoolObjects* pool = Find(T::staticType());
        return pool ? pool->IdleCount() : 0;
    }
    template <class T>
    void Clear() {
        ClearPool(T::staticType());
    }
    void Clear();

    void DisposeObject() override;

private:
    struct Entry {
        const engine::TypeInfo* m_Type;
        // Held through a pointer so that pool addresses survive growth of m_Pools.
        std::unique_ptr<PoolObjects> m_Pool;
    };
    template <class T>
    static T* Cast(SObject* obj) {
        // Null passes through, and an object that isn't a T also comes back as null.
        return obj && obj->is<T>() ? static_cast<T*>(obj) : nullptr;
    }
    void CreatePool(const engine::TypeInfo& type, const std::string& path, engine::Resources::Builder builder,
                    int count);
    SObject* PopFrom(const engine::TypeInfo& type, engine::Transform* parent);
    void PushTo(const engine::TypeInfo& type, const std::vector<SObject*>& objs);
    void ClearPool(const engine::TypeInfo& type);
    PoolObjects* Find(const engine::TypeInfo& type) const;

    std::vector<Entry> m_Pools;
    engine::Weak<engine::GameObject> m_DefaultParent;
};

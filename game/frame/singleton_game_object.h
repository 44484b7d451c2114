#pragma once
// A manager that is itself a component of the scene: found in the scene or made on its own object on first
// use; it survives scene changes and ends only through DisposeObject().
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/frame/s_object.h"

template <class T>
class SingletonGameObject : public SObject {
    ENGINE_COMPONENT_NAMED(SingletonGameObject, SObject, "SingletonGameObject")
public:
    static T* Instance() {
        if (T* held = Held().get())
            return held;
        if (T* found = engine::GameObject::findFirst<T>(true); found && !found->isPendingDestroy()) {
            Held() = found;
            return found;
        }
        if (!engine::Scene::current()) {
            engine::logError(std::string("No scene for the singleton ") + T::staticType().m_Name);
            return nullptr;
        }
        engine::GameObject* object = engine::GameObject::create(T::staticType().m_Name);
        object->setSurvivesSceneChange(true);
        T* created = object->addComponent<T>();
        Held() = created;
        return created;
    }
    static bool HasInstance() { return Held().get() != nullptr; }

    // Drops the held instance and destroys the own object at once. Overrides release their state first and
    // call this last; nothing of the component may be touched afterwards.
    void DisposeObject() override {
        if (Held().get() == static_cast<T*>(this))
            Held().reset();
        engine::DestroyImmediate(&gameObject());
    }

private:
    static engine::Weak<T>& Held() {
        static engine::Weak<T> held;
        return held;
    }
};

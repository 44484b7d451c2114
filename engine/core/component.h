#pragma once
// Behaviour attached to a GameObject. Hooks, in the order the engine calls them:
//   onCreate (once, when the object is first active in the scene; inside instantiate for templates),
//   onEnable, onStart (once, before the first update), fixedUpdate, update, lateUpdate,
//   onDisable, onDestroy; onApplicationFocus and onApplicationQuit for live components.
// Every subclass starts its body with ENGINE_COMPONENT(Class, Parent).
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/type_info.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

class Component : public Object {
public:
    static const TypeInfo& staticType() {
        static const TypeInfo kINFO{"Component", nullptr};
        return kINFO;
    }
    virtual const TypeInfo& type() const { return staticType(); }

    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *m_Object; }
    Transform& transform() const;
    std::string describe() const override;

    bool enabled() const { return m_Enabled; }
    void setEnabled(bool enabled);
    // Enabled, created, and its object active in the hierarchy and not pending destruction.
    bool isActiveAndEnabled() const;
    bool isPendingDestroy() const;

    template <class T>
    bool is() const {
        return type().isA(T::staticType());
    }
    template <class T>
    bool isExactly() const {
        return &type() == &T::staticType();
    }
    template <class T>
    T* as() {
        return is<T>() ? static_cast<T*>(this) : nullptr;
    }

    // Runs the routine's first step now. Refused (warning, empty handle) when the object is not active.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle& handle) { handle.stop(); }
    void stopAllRoutines();
    int runningRoutineCount() const { return m_RoutineCount; }

protected:
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationFocus(bool focused) {}
    virtual void onApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;
    friend struct detail::RoutineTask;

    // Empties weak handles while type() still names the real class.
    void retire() { markDestroyed(); }

    GameObject* m_Object = nullptr;
    bool m_Enabled = true;
    bool m_Created = false;
    bool m_Live = false;  // onEnable ran and onDisable has not since
    bool m_Started = false;
    bool m_PendingDestroy = false;
    bool m_Destroying = false;
    int m_OrderIndex = -1;  // slot in the scene's update order, taken at first enable
    int m_RoutineCount = 0;
};

}  // namespace engine

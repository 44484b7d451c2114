#pragma once
// The scene: owns the root objects, the update order of components and the running routines.
// The frame loop (engine/app) calls the passes in frame order; tests may call them directly.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {

namespace detail {
struct RoutineTask;
}

class Scene {
public:
    // The newest living scene is the current one; destroying it makes the previous one current again.
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    static Scene* current();

    std::vector<GameObject*> roots() const;
    GameObject* findWithTag(std::string_view tag, bool includeInactive = false) const;
    Component* findFirstOfType(const TypeInfo& type, bool includeInactive = false) const;
    // Destroys every object now, with their hooks.
    void destroyAll();

    // Frame passes, in frame order.
    void runFixedUpdate();
    void runStart();
    void runUpdate();
    void runRoutines();
    void runLateUpdate();
    void sweepDestroyed();
    void runEndOfFrame();
    void broadcastFocus(bool focused);
    void broadcastQuit();

    size_t runningRoutineCount() const;
    size_t objectCount() const;

    // While a scope lives, new objects and components get their onCreate/onEnable only when the outermost
    // scope ends, so a template builder can finish wiring the tree before any hook sees it.
    class BuildScope {
    public:
        explicit BuildScope(Scene& scene);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Scene& m_Scene;
    };

private:
    friend class GameObject;
    friend class Component;

    bool building() const { return m_BuildDepth > 0; }
    void wakeLater(GameObject* object) { m_WakeQueue.emplace_back(object); }
    void wakeSubtree(GameObject* object);
    void sleepSubtree(GameObject* object);
    void wakeComponent(Component* component);
    void registerOrder(Component* component);
    void unregisterOrder(Component* component);
    void compactOrder();
    void compactRoutines();
    void stopRoutinesOf(Component* component);
    template <class F>
    void forEachLive(bool needStarted, F&& call);

    std::vector<std::unique_ptr<GameObject>> m_Roots;
    std::vector<Component*> m_Order;
    size_t m_OrderHoles = 0;
    int m_IterationDepth = 0;
    std::vector<std::shared_ptr<detail::RoutineTask>> m_Routines;
    std::vector<Weak<GameObject>> m_PendingObjects;
    std::vector<Weak<Component>> m_PendingComponents;
    int m_BuildDepth = 0;
    std::vector<Weak<GameObject>> m_WakeQueue;
    Scene* m_Previous = nullptr;
};

}  // namespace engine

/*
 * Runs the life of a scene's objects: waking and sleeping components, calling their per-frame
 * hooks, resuming routines and carrying out queued destruction. Hooks may create, disable or
 * destroy things at any point, so the loops work on weak or shared snapshots and check state again
 * before each call. Live components sit in m_Order, where removal leaves a null hole that is
 * closed only when no pass is iterating. Routines are likewise collected first and stepped
 * afterwards.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/routine_task.h"
#include "engine/core/time.h"

namespace engine {

namespace {
Scene* g_Current = nullptr;

// Lists parents before their children, as weak handles, because a hook run for one entry may
// destroy later ones.
void collectPreOrder(GameObject* root, std::vector<Weak<GameObject>>& out) {
    out.emplace_back(root);
    for (size_t i = 0; i < root->childCount(); ++i)
        collectPreOrder(root->child(i), out);
}
}  // namespace

// Scenes nest: the newest becomes current and remembers the one it replaced.
Scene::Scene() : m_Previous(g_Current) {
    g_Current = this;
}

Scene::~Scene() {
    // Objects go while this scene can still be current, so their teardown hooks can reach it
    // through current().
    destroyAll();
    if (g_Current == this)
        g_Current = m_Previous;
}

Scene* Scene::current() {
    return g_Current;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& r : m_Roots)
        out.push_back(r.get());
    return out;
}

void Scene::destroyAll() {
    while (!m_Roots.empty()) {
        // The loop relies on this call taking the root out of m_Roots; otherwise it would not end.
        GameObject::destroyImmediate(m_Roots.back().get());
    }
    m_PendingObjects.clear();
    m_PendingComponents.clear();
    compactRoutines();
    compactOrder();
}

size_t Scene::objectCount() const {
    size_t count = 0;
    std::vector<const GameObject*> stack;
    for (auto& r : m_Roots)
        stack.push_back(r.get());
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        ++count;
        for (size_t i = 0; i < o->childCount(); ++i)
            stack.push_back(o->child(i));
    }
    return count;
}

// Depth-first search in hierarchy order. Roots and children are pushed in reverse so that the
// first one is popped first. Skipping an object also skips everything below it.
GameObject* Scene::findWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<GameObject*> stack;
    for (size_t i = m_Roots.size(); i-- > 0;)
        stack.push_back(m_Roots[i].get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->isPendingDestroy() || (!includeInactive && !o->activeInHierarchy()))
            continue;
        if (o->tag() == tag)
            return o;
        for (size_t i = o->childCount(); i-- > 0;)
            stack.push_back(o->child(i));
    }
    return nullptr;
}

Component* Scene::findFirstOfType(const TypeInfo& type, bool includeInactive) const {
    std::vector<GameObject*> stack;
    for (size_t i = m_Roots.size(); i-- > 0;)
        stack.push_back(m_Roots[i].get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->isPendingDestroy() || (!includeInactive && !o->activeInHierarchy()))
            continue;
        // Components are tested in their order on the object, before any child object is visited.
        for (const auto& c : o->components()) {
            if (!c->m_PendingDestroy && !c->m_Destroying && c->type().isA(type))
                return c.get();
        }
        for (size_t i = o->childCount(); i-- > 0;)
            stack.push_back(o->child(i));
    }
    return nullptr;
}

// --- activation -------------------------------------------------------------------------------------

void Scene::wakeComponent(Component* c) {
    // Brings one component up as far as its state allows: onCreate once, then onEnable if it is
    // enabled and not yet live. Calling it again for a live component does nothing.
    GameObject* o = c->m_Object;
    if (!o->activeInHierarchy() || o->isPendingDestroy() || c->m_PendingDestroy || c->m_Destroying)
        return;
    Weak<Component> alive(c);
    if (!c->m_Created) {
        // Set before the call, so a wake triggered from inside onCreate does not run it a second
        // time.
        c->m_Created = true;
        c->onCreate();
        // onCreate may have destroyed the component or deactivated its object. The weak handle is
        // tested first because c may no longer be valid.
        if (!alive || !o->activeInHierarchy() || c->m_Destroying)
            return;
    }
    if (c->m_Enabled && !c->m_Live) {
        // Marked live and given its order slot before onEnable, so the hook already sees a
        // registered component.
        c->m_Live = true;
        registerOrder(c);
        c->onEnable();
    }
}

void Scene::wakeSubtree(GameObject* root) {
    // While a BuildScope is open nothing wakes; the subtree is queued until the outermost scope
    // closes.
    if (building()) {
        wakeLater(root);
        return;
    }
    std::vector<Weak<GameObject>> objects;
    collectPreOrder(root, objects);
    for (auto& weak : objects) {
        // Checked for each object in turn, since hooks of earlier ones may have destroyed or
        // deactivated it.
        GameObject* o = weak.get();
        if (!o || !o->activeInHierarchy() || o->isPendingDestroy())
            continue;
        std::vector<Weak<Component>> components;
        for (auto& c : o->components())
            components.emplace_back(c.get());
        for (auto& wc : components) {
            if (Component* c = wc.get())
                wakeComponent(c);
        }
    }
}

// Call this after the objects have become inactive: those still active in the hierarchy are
// skipped. Components keep their order slot, and forEachLive() passes over them while m_Live is
// false.
void Scene::sleepSubtree(GameObject* root) {
    std::vector<Weak<GameObject>> objects;
    collectPreOrder(root, objects);
    for (auto& weak : objects) {
        GameObject* o = weak.get();
        // Pending objects get their onDisable from the sweep, not now.
        if (!o || o->activeInHierarchy() || o->isPendingDestroy())
            continue;
        std::vector<Weak<Component>> components;
        for (auto& c : o->components())
            components.emplace_back(c.get());
        for (auto& wc : components) {
            Component* c = wc.get();
            if (!c)
                continue;
            // Routines stop before onDisable, and also for components that are not live.
            if (c->m_RoutineCount > 0)
                stopRoutinesOf(c);
            if (c->m_Live) {
                c->m_Live = false;
                c->onDisable();
            }
        }
    }
}

Scene::BuildScope::BuildScope(Scene& scene) : m_Scene(scene) {
    ++m_Scene.m_BuildDepth;
}

Scene::BuildScope::~BuildScope() {
    // Only the outermost scope wakes the queue; inner ones just lower the depth.
    if (--m_Scene.m_BuildDepth > 0)
        return;
    // Moved out first, so hooks that open a build scope of their own fill a fresh queue instead of
    // changing the one being walked.
    auto queue = std::move(m_Scene.m_WakeQueue);
    m_Scene.m_WakeQueue.clear();
    for (auto& weak : queue) {
        if (GameObject* o = weak.get())
            m_Scene.wakeSubtree(o);
    }
}

// --- update order -----------------------------------------------------------------------------------

void Scene::registerOrder(Component* c) {
    // A component that already has a slot keeps its place in the order.
    if (c->m_OrderIndex >= 0)
        return;
    c->m_OrderIndex = static_cast<int>(m_Order.size());
    m_Order.push_back(c);
}

void Scene::unregisterOrder(Component* c) {
    if (c->m_OrderIndex < 0)
        return;
    // Leaves a hole instead of erasing, which keeps the other components' indices and any running
    // pass valid.
    m_Order[c->m_OrderIndex] = nullptr;
    c->m_OrderIndex = -1;
    ++m_OrderHoles;
}

void Scene::compactOrder() {
    // Moving entries during a pass would make it skip or repeat components.
    if (m_IterationDepth > 0 || m_OrderHoles == 0)
        return;
    size_t out = 0;
    for (size_t i = 0; i < m_Order.size(); ++i) {
        if (Component* c = m_Order[i]) {
            // Closes the gaps and keeps the order: with A, a hole and B, B moves from index 2 to
            // 1.
            c->m_OrderIndex = static_cast<int>(out);
            m_Order[out++] = c;
        }
    }
    m_Order.resize(out);
    m_OrderHoles = 0;
}

// Calls the given function on each live component in registration order, leaving out those waiting
// for destruction. With needStarted set, components whose onStart has not yet been called are left
// out too.
template <class F>
void Scene::forEachLive(bool needStarted, F&& call) {
    ++m_IterationDepth;
    // The count is fixed up front, so components registered during the pass wait for the next one.
    // Indexing stays valid even if m_Order reallocates.
    size_t count = m_Order.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_Order[i];
        if (!c || !c->m_Live || c->m_PendingDestroy || c->m_Object->isPendingDestroy())
            continue;
        if (needStarted && !c->m_Started)
            continue;
        call(c);
    }
    --m_IterationDepth;
}

void Scene::runFixedUpdate() {
    forEachLive(true, [](Component* c) { c->fixedUpdate(); });
}

void Scene::runStart() {
    forEachLive(false, [](Component* c) {
        if (c->m_Started)
            return;
        // Set before the call, so a nested pass does not start the component twice.
        c->m_Started = true;
        c->onStart();
    });
}

void Scene::runUpdate() {
    forEachLive(true, [](Component* c) { c->update(); });
}

void Scene::runLateUpdate() {
    forEachLive(true, [](Component* c) { c->lateUpdate(); });
}

void Scene::broadcastFocus(bool focused) {
    forEachLive(false, [focused](Component* c) { c->onApplicationFocus(focused); });
}

void Scene::broadcastQuit() {
    forEachLive(false, [](Component* c) { c->onApplicationQuit(); });
}

// --- destruction ------------------------------------------------------------------------------------

void Scene::sweepDestroyed() {
    // Destroying things can queue more, so this repeats until both lists are empty.
    while (!m_PendingObjects.empty() || !m_PendingComponents.empty()) {
        auto components = std::move(m_PendingComponents);
        m_PendingComponents.clear();
        for (auto& weak : components) {
            if (Component* c = weak.get())
                GameObject::destroyImmediate(c);
        }
        auto objects = std::move(m_PendingObjects);
        m_PendingObjects.clear();
        for (auto& weak : objects) {
            if (GameObject* o = weak.get())
                GameObject::destroyImmediate(o);
        }
    }
    compactOrder();
}

// --- routines ---------------------------------------------------------------------------------------

void Scene::stopRoutinesOf(Component* component) {
    for (size_t i = 0; i < m_Routines.size() && component->m_RoutineCount > 0; ++i) {
        // The copied pointer keeps the task alive while stop() destroys its frames, which may run
        // arbitrary destructors.
        auto task = m_Routines[i];
        if (task->m_Owner == component)
            task->stop();
    }
}

void Scene::compactRoutines() {
    m_Routines.erase(std::remove_if(m_Routines.begin(), m_Routines.end(),
                                    [](const std::shared_ptr<detail::RoutineTask>& t) { return t->ended(); }),
                     m_Routines.end());
}

size_t Scene::runningRoutineCount() const {
    return static_cast<size_t>(
        std::count_if(m_Routines.begin(), m_Routines.end(), [](const auto& t) { return !t->ended(); }));
}

// Works in two phases: the first picks the tasks that may be due without running any routine code,
// the second steps them. Routines started by a step can therefore grow m_Routines without
// disturbing either loop.
void Scene::runRoutines() {
    using detail::WaitKind;
    const int64_t frame = Time::frameCount();
    const double delta = Time::deltaTime();
    std::vector<std::shared_ptr<detail::RoutineTask>> due;
    for (size_t i = 0; i < m_Routines.size(); ++i) {
        auto& task = m_Routines[i];
        // A wait recorded in frame 7 is passed over in frame 7 and first considered in frame 8.
        if (task->ended() || task->m_WaitFrame >= frame)
            continue;
        switch (task->m_Wait) {
            case WaitKind::NextFrame:
            case WaitKind::Until:
                due.push_back(task);
                break;
            case WaitKind::Seconds:
                // Whole frame deltas are added up, so a wait of 0.05 s at 0.02 s per frame ends on
                // the third counted frame, at 0.06.
                task->m_Elapsed += delta;
                if (task->m_Elapsed >= task->m_WaitSeconds)
                    due.push_back(task);
                break;
            case WaitKind::EndOfFrame:
            case WaitKind::None:
                break;
        }
    }
    for (auto& task : due) {
        // A routine stepped earlier in this loop may have stopped this one.
        if (task->ended())
            continue;
        // Tested here rather than while collecting, so it sees the effects of earlier steps. When
        // false, the wait stays in place for the next frame.
        if (task->m_Wait == WaitKind::Until && task->m_Predicate && !task->m_Predicate())
            continue;
        task->step();
    }
    compactRoutines();
}

void Scene::runEndOfFrame() {
    std::vector<std::shared_ptr<detail::RoutineTask>> due;
    for (auto& task : m_Routines) {
        // Collected before stepping, so a routine that waits for the end of frame again is resumed
        // by the next call, not this one.
        if (!task->ended() && task->m_Wait == detail::WaitKind::EndOfFrame)
            due.push_back(task);
    }
    for (auto& task : due) {
        if (!task->ended() && task->m_Wait == detail::WaitKind::EndOfFrame)
            task->step();
    }
    compactRoutines();
}

}  // namespace engine

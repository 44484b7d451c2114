/*
 * Builds and tears down a tree of scene nodes in which each parent owns its children and
 * components, and the scene owns the roots. Changes to the tree first bring the active and pending
 * flags of the whole subtree up to date, and only then hand over to the scene, which wakes or puts
 * to sleep what changed. Removal comes in two forms: a deferred one that flags the subtree and
 * queues its top in the scene, and an immediate one that runs the callbacks and frees at once.
 * Callbacks may themselves change the tree, so the immediate path holds weak references and checks
 * them again after each round.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

namespace {
// Lists the root and its descendants, parents before children and siblings in order. The
// references are weak because callers run callbacks while walking the list, and these may free
// objects in it.
std::vector<Weak<GameObject>> subtreeOf(GameObject* root) {
    std::vector<Weak<GameObject>> out;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        out.emplace_back(o);
        // Pushed last to first, so that the first child is popped next. For A with children B and
        // C, and D under B, the result is A, B, D, C.
        for (size_t i = o->childCount(); i-- > 0;)
            stack.push_back(o->child(i));
    }
    return out;
}
}  // namespace

GameObject::GameObject(Scene& scene, std::string name) : m_Scene(&scene), m_Name(std::move(name)) {}

GameObject::~GameObject() {
    markDestroyed();
    // Descendants go before this object's own components, and every component is retired before
    // the first one is freed.
    m_Children.clear();
    for (auto& c : m_Components)
        c->retire();
    m_Components.clear();
}

GameObject* GameObject::create(std::string name, GameObject* parent) {
    Scene* scene = parent ? &parent->scene() : Scene::current();
    if (!scene) {
        logError("GameObject '" + name + "' not created: there is no scene");
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it. The returned pointer does
    // not own the object; the parent or the scene does.
    std::unique_ptr<GameObject> object(new GameObject(*scene, std::move(name)));
    GameObject* raw = object.get();
    if (parent) {
        raw->m_Parent = parent;
        // A child starts with its parent's state: under an inactive parent it is inactive although
        // its own flag is true, and under a pending parent it counts as pending too.
        raw->m_ActiveInHierarchy = parent->m_ActiveInHierarchy;
        raw->m_PendingDestroy = parent->m_PendingDestroy;
        parent->m_Children.push_back(std::move(object));
    } else {
        scene->m_Roots.push_back(std::move(object));
    }
    return raw;
}

void GameObject::setLayerRecursively(int layer) {
    m_Layer = layer;
    for (auto& c : m_Children)
        c->setLayerRecursively(layer);
}

// Recomputes the effective flag downwards without running callbacks. A child whose own flag is
// false stays inactive even when its parent turns active.
void GameObject::refreshActive(bool parentActive) {
    m_ActiveInHierarchy = parentActive && m_ActiveSelf;
    for (auto& c : m_Children)
        c->refreshActive(m_ActiveInHierarchy);
}

void GameObject::setActive(bool active) {
    if (m_ActiveSelf == active || m_Destroying)
        return;
    m_ActiveSelf = active;
    bool parentActive = m_Parent ? m_Parent->m_ActiveInHierarchy : true;
    bool was = m_ActiveInHierarchy;
    refreshActive(parentActive);
    // Below an inactive parent the effective flag stays false whatever the own flag says, so
    // nothing wakes or sleeps now; the new own flag counts once the parent is activated.
    if (was == m_ActiveInHierarchy)
        return;
    if (m_ActiveInHierarchy) {
        m_Scene->wakeSubtree(this);
    } else {
        m_Scene->sleepSubtree(this);
    }
}

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    out.reserve(m_Children.size());
    for (auto& c : m_Children)
        out.push_back(c.get());
    return out;
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (auto& c : m_Children) {
        if (c->m_Name == name)
            return c.get();
    }
    return nullptr;
}

// Empty parts are skipped, so "/Panel//Ok" finds the same object as "Panel/Ok", and an empty path
// returns this object. Among siblings of the same name only the first is followed, with no second
// try.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty()) {
            at = at->findChild(part);
            if (!at)
                return nullptr;
        }
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

bool GameObject::isDescendantOf(const GameObject* ancestor) const {
    for (const GameObject* p = m_Parent; p; p = p->m_Parent) {
        if (p == ancestor)
            return true;
    }
    return false;
}

// Linear search in the owning list; -1 when the object is no longer in it, as during its own
// immediate removal.
int GameObject::siblingIndex() const {
    const auto& list = m_Parent ? m_Parent->m_Children : m_Scene->m_Roots;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this)
            return static_cast<int>(i);
    }
    return -1;
}

void GameObject::setSiblingIndex(int index) {
    auto& list = m_Parent ? m_Parent->m_Children : m_Scene->m_Roots;
    int from = siblingIndex();
    if (from < 0)
        return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    // The index counts positions after the removal: moving A to 2 in A, B, C, D gives B, C, A, D.
    // The clamped maximum then equals the shortened size, which inserts at the end.
    auto self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == m_Parent || m_Destroying)
        return;
    if (parent == this || (parent && parent->isDescendantOf(this))) {
        logWarning("'" + m_Name + "' cannot become a child of itself or of its own descendant");
        return;
    }
    // Read while the old parent is still in place, since the world values depend on it.
    Vec3 worldPosition = m_Transform.position();
    Quat worldRotation = m_Transform.rotation();
    Vec3 worldScale = m_Transform.lossyScale();

    auto& from = m_Parent ? m_Parent->m_Children : m_Scene->m_Roots;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    // Ownership is held here between the two lists, so erasing the emptied slot does not free the
    // object.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    m_Parent = parent;
    (parent ? parent->m_Children : m_Scene->m_Roots).push_back(std::move(self));

    if (keepWorld) {
        m_Transform.setPosition(worldPosition);
        m_Transform.setRotation(worldRotation);
        // Divides out the new parent's scale per axis: world 6 under a parent of 2 gives local 3.
        // An axis where the parent's scale is 0 cannot be divided and keeps its local value.
        Vec3 parentScale = parent ? parent->transform().lossyScale() : Vec3::one();
        Vec3 local = m_Transform.m_LocalScale;
        m_Transform.m_LocalScale = {parentScale.x != 0 ? worldScale.x / parentScale.x : local.x,
                                    parentScale.y != 0 ? worldScale.y / parentScale.y : local.y,
                                    parentScale.z != 0 ? worldScale.z / parentScale.z : local.z};
    }
    // Joining a pending parent makes the whole subtree pending. This comes before the wake step
    // below, so the flags are set by the time the scene looks at the subtree.
    if (parent && parent->m_PendingDestroy && !m_PendingDestroy)
        markPendingDestroy();

    bool was = m_ActiveInHierarchy;
    refreshActive(parent ? parent->m_ActiveInHierarchy : true);
    if (was != m_ActiveInHierarchy) {
        if (m_ActiveInHierarchy) {
            m_Scene->wakeSubtree(this);
        } else {
            m_Scene->sleepSubtree(this);
        }
    }
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_Object = this;
    m_Components.push_back(std::move(component));
    // An inactive object's component just waits; a later activation wakes the subtree. While the
    // scene is building, waking is put off through wakeLater.
    if (!m_ActiveInHierarchy || m_PendingDestroy || m_Destroying)
        return;
    if (m_Scene->building()) {
        m_Scene->wakeLater(this);
    } else {
        m_Scene->wakeComponent(raw);
    }
}

void GameObject::collectInChildren(const TypeInfo& type, bool includeInactive,
                                   const std::function<void(Component*)>& out) const {
    // Stopping here cuts off the whole branch. Nothing is missed, because descendants of an
    // inactive object are inactive as well.
    if (m_PendingDestroy || (!includeInactive && !m_ActiveInHierarchy))
        return;
    for (const auto& c : m_Components) {
        if (!c->m_PendingDestroy && c->type().isA(type))
            out(c.get());
    }
    for (const auto& child : m_Children)
        child->collectInChildren(type, includeInactive, out);
}

// Routines end right away rather than at the actual removal.
void GameObject::markPendingDestroy() {
    for (auto& weak : subtreeOf(this)) {
        GameObject* o = weak.get();
        o->m_PendingDestroy = true;
        for (auto& c : o->m_Components) {
            if (c->m_RoutineCount > 0)
                m_Scene->stopRoutinesOf(c.get());
        }
    }
}

void GameObject::destroy(GameObject* object) {
    if (!object || object->m_PendingDestroy || object->m_Destroying)
        return;
    object->markPendingDestroy();
    // Only the top object is queued, since its descendants are freed with it. Their flags make a
    // later destroy call on them return early.
    object->m_Scene->m_PendingObjects.emplace_back(object);
}

void GameObject::destroy(Component* component) {
    if (!component || component->m_PendingDestroy || component->m_Destroying)
        return;
    component->m_PendingDestroy = true;
    if (component->m_RoutineCount > 0)
        component->gameObject().scene().stopRoutinesOf(component);
    component->gameObject().scene().m_PendingComponents.emplace_back(component);
}

void GameObject::destroyImmediate(GameObject* object) {
    if (!object || object->m_Destroying)
        return;
    Scene& scene = *object->m_Scene;
    auto subtree = subtreeOf(object);
    // Flagged across the subtree before any callback, so setActive, setParent or another
    // destroyImmediate called on these objects from a callback returns at once.
    for (auto& weak : subtree)
        weak.get()->m_Destroying = true;
    for (auto& weak : subtree) {
        GameObject* o = weak.get();
        if (!o)
            continue;
        // Walked by index because onDisable may add a component, and the growing vector would
        // invalidate iterators. All onDisable calls in the subtree come before the first
        // onDestroy.
        for (size_t i = 0; i < o->m_Components.size(); ++i) {
            Component* c = o->m_Components[i].get();
            if (c->m_RoutineCount > 0)
                scene.stopRoutinesOf(c);
            if (c->m_Live) {
                c->m_Live = false;
                c->onDisable();
            }
        }
    }
    for (auto& weak : subtree) {
        GameObject* o = weak.get();
        if (!o)
            continue;
        for (size_t i = 0; i < o->m_Components.size(); ++i) {
            Component* c = o->m_Components[i].get();
            // Skips a component that a callback has already removed by itself, so that onDestroy
            // does not run twice.
            if (c->m_Destroying)
                continue;
            c->m_Destroying = true;
            if (c->m_Created)
                c->onDestroy();
        }
    }
    // The front entry is the object itself. If a callback freed it, the raw pointer must not be
    // touched any more.
    if (!subtree.front())
        return;
    auto& list = object->m_Parent ? object->m_Parent->m_Children : scene.m_Roots;
    auto it = std::find_if(list.begin(), list.end(), [object](const auto& p) { return p.get() == object; });
    if (it == list.end())
        return;
    // Taken out of the list before it is freed, so destructors see a list without it.
    std::unique_ptr<GameObject> doomed = std::move(*it);
    list.erase(it);
    doomed.reset();
}

void GameObject::destroyImmediate(Component* component) {
    if (!component || component->m_Destroying)
        return;
    GameObject* object = component->m_Object;
    Weak<Component> weak(component);
    // Set before the callbacks, so a nested call for the same component does nothing.
    component->m_Destroying = true;
    if (component->m_RoutineCount > 0)
        object->scene().stopRoutinesOf(component);
    if (component->m_Live) {
        component->m_Live = false;
        component->onDisable();
    }
    if (component->m_Created && weak)
        component->onDestroy();
    // The weak reference is tested first: when the component is gone its object may be gone too,
    // and must not be read.
    if (!weak || object->m_Destroying)
        return;  // the object's own teardown frees it
    auto& list = object->m_Components;
    auto it =
        std::find_if(list.begin(), list.end(), [component](const auto& p) { return p.get() == component; });
    if (it == list.end())
        return;
    std::unique_ptr<Component> doomed = std::move(*it);
    list.erase(it);
    doomed->retire();
    doomed.reset();
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    Scene* scene = Scene::current();
    return scene ? scene->findWithTag(tag) : nullptr;
}

Component* GameObject::findFirstOfType(const TypeInfo& type, bool includeInactive) {
    Scene* scene = Scene::current();
    return scene ? scene->findFirstOfType(type, includeInactive) : nullptr;
}

}  // namespace engine

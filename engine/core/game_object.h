#pragma once
// A node of the scene: name, tag, active flag, transform, components; it owns its children.
// Create with GameObject::create(name, parent); without a parent it becomes a root of the current scene.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    static GameObject* create(std::string name, GameObject* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return m_Name; }
    void setName(std::string name) { m_Name = std::move(name); }
    const std::string& tag() const { return m_Tag; }
    void setTag(std::string tag) { m_Tag = std::move(tag); }
    int layer() const { return m_Layer; }
    void setLayer(int layer) { m_Layer = layer; }
    void setLayerRecursively(int layer);
    std::string describe() const override { return m_Name; }

    bool activeSelf() const { return m_ActiveSelf; }
    bool activeInHierarchy() const { return m_ActiveInHierarchy; }
    // Activating runs onCreate (first time) and onEnable in the subtree, parents first; deactivating runs
    // onDisable and ends every routine of the subtree. Setting the current value does nothing.
    void setActive(bool active);
    bool isPendingDestroy() const { return m_PendingDestroy; }
    // Kept for objects meant to outlive a scene change; the engine loads one scene only.
    bool survivesSceneChange() const { return m_SurvivesSceneChange; }
    void setSurvivesSceneChange(bool value) { m_SurvivesSceneChange = value; }

    Transform& transform() { return m_Transform; }
    const Transform& transform() const { return m_Transform; }
    Scene& scene() const { return *m_Scene; }

    GameObject* parent() const { return m_Parent; }
    size_t childCount() const { return m_Children.size(); }
    GameObject* child(size_t index) const {
        return index < m_Children.size() ? m_Children[index].get() : nullptr;
    }
    std::vector<GameObject*> children() const;
    // First direct child with this name (pending-destroy children included: they still exist).
    GameObject* findChild(std::string_view name) const;
    // Walks names separated by '/' from this object: find("Panel/OkButton").
    GameObject* find(std::string_view path) const;
    bool isDescendantOf(const GameObject* ancestor) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);

    // nullptr makes it a root. keepWorld = true keeps its world placement, false keeps its local values.
    // Refused (warning) when the new parent is the object itself or one of its descendants.
    void setParent(GameObject* parent, bool keepWorld = true);

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attach(std::move(component));
        return raw;
    }
    // First component that is a T (subclasses count); components pending destruction are skipped.
    template <class T>
    T* getComponent() const {
        for (const auto& c : m_Components) {
            if (!c->m_PendingDestroy && c->type().isA(T::staticType()))
                return static_cast<T*>(c.get());
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_Components) {
            if (!c->m_PendingDestroy && c->type().isA(T::staticType()))
                out.push_back(static_cast<T*>(c.get()));
        }
        return out;
    }
    // This object and its descendants, depth first in sibling order.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(T::staticType(), includeInactive,
                          [&out](Component* c) { out.push_back(static_cast<T*>(c)); });
        return out;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        auto all = getComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_Components; }

    // Removed at the end of the frame; meanwhile no callbacks and not found by searches.
    static void destroy(GameObject* object);
    static void destroy(Component* component);
    // Removed now (onDisable, onDestroy, then freed, children included).
    static void destroyImmediate(GameObject* object);
    static void destroyImmediate(Component* component);

    // First active object with the tag in the current scene, or nullptr.
    static GameObject* findWithTag(std::string_view tag);
    // First live T on an active object in the current scene, or nullptr.
    template <class T>
    static T* findFirst(bool includeInactive = false) {
        return static_cast<T*>(findFirstOfType(T::staticType(), includeInactive));
    }
    static Component* findFirstOfType(const TypeInfo& type, bool includeInactive);

private:
    friend class Scene;
    friend class Transform;
    GameObject(Scene& scene, std::string name);

    void attach(std::unique_ptr<Component> component);
    void collectInChildren(const TypeInfo& type, bool includeInactive,
                           const std::function<void(Component*)>& out) const;
    void refreshActive(bool parentActive);
    void markPendingDestroy();

    Scene* m_Scene;
    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    bool m_PendingDestroy = false;
    bool m_Destroying = false;
    bool m_SurvivesSceneChange = false;
    Transform m_Transform{*this};
    GameObject* m_Parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;
};

inline void Destroy(GameObject* object) {
    GameObject::destroy(object);
}
inline void Destroy(Component* component) {
    GameObject::destroy(component);
}
inline void DestroyImmediate(GameObject* object) {
    GameObject::destroyImmediate(object);
}
inline void DestroyImmediate(Component* component) {
    GameObject::destroyImmediate(component);
}

}  // namespace engine

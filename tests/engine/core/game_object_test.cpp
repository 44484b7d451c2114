/*
 * Checks how objects and components are typed, searched, ordered and destroyed inside a bare
 * Scene, with no app or frame loop. Each test declares its Scene before the first
 * GameObject::create, which receives no scene argument and relies on one being there. Popup
 * derives from Layer while Other stands apart, so a lookup by base type can be told from an exact
 * match. Objects go away either through DestroyImmediate, or through Destroy followed by a sweep
 * that the test calls itself.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"

using namespace engine;

namespace {

class Layer : public Component {
    ENGINE_COMPONENT(Layer, Component)
};
class Popup : public Layer {
    ENGINE_COMPONENT(Popup, Layer)
};
class Other : public Component {
    ENGINE_COMPONENT(Other, Component)
};

TEST(TypeTest, ExactIdentityAndIsA) {
    Scene scene;
    auto* o = GameObject::create("O");
    // Held as a Component pointer, so the answers below must come from the object's runtime type
    // and not from the static one.
    Component* popup = o->addComponent<Popup>();
    EXPECT_TRUE(popup->is<Layer>());
    EXPECT_TRUE(popup->is<Popup>());
    EXPECT_FALSE(popup->is<Other>());
    EXPECT_TRUE(popup->isExactly<Popup>());
    EXPECT_FALSE(popup->isExactly<Layer>());
    // A lookup by base type returns the derived component.
    EXPECT_EQ(o->getComponent<Layer>(), popup);
    EXPECT_EQ(o->getComponent<Other>(), nullptr);
    EXPECT_STREQ(popup->type().m_Name, "Popup");
}

TEST(GameObjectTest, ComponentsInChildrenSkipInactiveUnlessAsked) {
    Scene scene;
    auto* root = GameObject::create("Root");
    auto* a = GameObject::create("A", root);
    auto* b = GameObject::create("B", root);
    auto* la = a->addComponent<Layer>();
    auto* lb = b->addComponent<Popup>();
    // Only b is switched off; root and a stay active, so the default search still descends into a.
    b->setActive(false);
    EXPECT_EQ(root->getComponentsInChildren<Layer>(), std::vector<Layer*>{la});
    EXPECT_EQ(root->getComponentsInChildren<Layer>(true), (std::vector<Layer*>{la, static_cast<Layer*>(lb)}));
}

TEST(GameObjectTest, FindByTagTypeAndPath) {
    Scene scene;
    auto* root = GameObject::create("UIRoot");
    root->setTag("UIRoot");
    auto* panel = GameObject::create("Panel", root);
    auto* ok = GameObject::create("OkButton", panel);
    ok->addComponent<Other>();
    EXPECT_EQ(GameObject::findWithTag("UIRoot"), root);
    EXPECT_EQ(GameObject::findWithTag("MainCamera"), nullptr);
    // The path is relative to root: it begins with a child's name, not with root's own.
    EXPECT_EQ(root->find("Panel/OkButton"), ok);
    EXPECT_EQ(root->find("Panel/Missing"), nullptr);
    EXPECT_EQ(panel->findChild("OkButton"), ok);
    EXPECT_EQ(GameObject::findFirst<Other>(), ok->getComponent<Other>());
    // ok itself is never switched off. It drops out of findFirst because its ancestor is inactive,
    // until the last call asks for inactive objects too.
    root->setActive(false);
    EXPECT_EQ(GameObject::findWithTag("UIRoot"), nullptr) << "searches see active objects";
    EXPECT_EQ(GameObject::findFirst<Other>(), nullptr);
    EXPECT_NE(GameObject::findFirst<Other>(true), nullptr);
}

TEST(GameObjectTest, DestroyImmediateLetsTheNextSearchFindAFreshOne) {
    Scene scene;
    auto* first = GameObject::create("Single");
    first->addComponent<Other>();
    DestroyImmediate(first);
    EXPECT_EQ(GameObject::findFirst<Other>(), nullptr);
    auto* second = GameObject::create("Single");
    auto* fresh = second->addComponent<Other>();
    EXPECT_EQ(GameObject::findFirst<Other>(), fresh);
}

TEST(GameObjectTest, ActiveInHierarchyFollowsAncestors) {
    Scene scene;
    auto* a = GameObject::create("A");
    auto* b = GameObject::create("B", a);
    auto* c = GameObject::create("C", b);
    b->setActive(false);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    // c's own flag was true throughout, so leaving b is enough to make it active again.
    c->setParent(a);
    EXPECT_TRUE(c->activeInHierarchy()) << "moving out from under an inactive parent activates";
    // b is still inactive, so an object created under it starts out inactive in the hierarchy.
    auto* d = GameObject::create("D", b);
    EXPECT_FALSE(d->activeInHierarchy());
}

TEST(GameObjectTest, SiblingOrder) {
    Scene scene;
    auto* p = GameObject::create("P");
    auto* a = GameObject::create("A", p);
    auto* b = GameObject::create("B", p);
    auto* c = GameObject::create("C", p);
    // c moves from index 2 to 0, which shifts a to 1 and b to 2.
    c->setSiblingIndex(0);
    EXPECT_EQ(p->children(), (std::vector<GameObject*>{c, a, b}));
    EXPECT_EQ(b->siblingIndex(), 2);
}

TEST(WeakTest, DestroyedTargetReadsEmptyAndUseIsLogged) {
    Scene scene;
    auto* o = GameObject::create("Popup");
    auto* c = o->addComponent<Other>();
    Weak<GameObject> weakObject(o);
    Weak<Other> weakComponent(c);
    EXPECT_EQ(weakObject.get(), o);
    DestroyImmediate(o);
    // Capture starts after the destruction, so the line count at the end covers just the handle
    // calls: get() is silent and only the lock() on a destroyed target logs.
    LogCapture log;
    EXPECT_EQ(weakObject.get(), nullptr);
    // The argument names the action that was skipped and appears in the message.
    EXPECT_EQ(weakComponent.lock("refresh"), nullptr);
    EXPECT_TRUE(log.contains("Ignored refresh on destroyed object 'Popup (Other)'"));
    Weak<Other> never;
    EXPECT_EQ(never.lock("refresh"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u) << "an unset handle is not a destroyed one";
}

TEST(WeakTest, GuardedCallbackBecomesANoOp) {
    Scene scene;
    auto* c = GameObject::create("Requester")->addComponent<Other>();
    int calls = 0;
    // guard passes the live component as the first argument and the caller's arguments after it.
    // The 2 is added while the component lives and the later 5 is dropped, so calls stays at 2.
    auto callback = guard(c, [&calls](Other&, int amount) { calls += amount; });
    callback(2);
    DestroyImmediate(&c->gameObject());
    LogCapture log;
    callback(5);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(log.contains("Ignored callback on destroyed object 'Requester (Other)'"));
}

TEST(WeakTest, PendingDestructionStillReadsUntilTheSweep) {
    Scene scene;
    auto* o = GameObject::create("O");
    Weak<GameObject> weak(o);
    Destroy(o);
    EXPECT_EQ(weak.get(), o);
    // No frame runs here to do the sweep, so the test calls it by hand; until then the handle
    // still yields the object.
    scene.sweepDestroyed();
    EXPECT_EQ(weak.get(), nullptr);
}

}  // namespace

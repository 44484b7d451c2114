#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "recorder.h"

using namespace engine;
using enginetest::HeadlessApp;
using enginetest::Journal;
using enginetest::only;
using enginetest::Recorder;

namespace {

TEST(FrameOrderTest, HooksOfOneFrameRunInEngineOrder) {
    Journal j;  // outlives the app: hooks write to it while the scene is torn down
    HeadlessApp h;
    auto* a = GameObject::create("A");
    a->addComponent<Recorder>(j, "a");
    GameObject::create("B", a)->addComponent<Recorder>(j, "b");
    EXPECT_EQ(j, (Journal{"a:create", "a:enable", "b:create", "b:enable"}))
        << "hooks run when added to a live object";
    j.clear();
    h.frames(1);
    // First frame: focus(true), no fixed step yet (1/60 < 0.02), starts, updates, late updates.
    EXPECT_EQ(
        j, (Journal{"a:focus", "b:focus", "a:start", "b:start", "a:update", "b:update", "a:late", "b:late"}));
    j.clear();
    h.frames(1);
    EXPECT_EQ(j, (Journal{"a:fixed", "b:fixed", "a:update", "b:update", "a:late", "b:late"}));
}

TEST(FrameOrderTest, LateUpdateRunsAfterEveryUpdateIncludingRoutines) {
    Journal j;  // outlives the app: hooks write to it while the scene is torn down
    HeadlessApp h;
    auto* object = GameObject::create("A");
    auto* first = object->addComponent<Recorder>(j, "first");
    object->addComponent<Recorder>(j, "second");
    auto body = [&]() -> Routine {
        for (;;) {
            co_await NextFrame{};
            j.push_back("routine");
        }
    };
    first->startRoutine(body());
    h.frames(2);
    Journal frame2(j.end() - 7, j.end());
    EXPECT_EQ(frame2, (Journal{"first:fixed", "second:fixed", "first:update", "second:update", "routine",
                               "first:late", "second:late"}))
        << ::testing::PrintToString(j);
}

TEST(FrameOrderTest, FixedStepsFollowTheFixedClock) {
    Journal j;  // outlives the app: hooks write to it while the scene is torn down
    HeadlessApp h;
    GameObject::create("A")->addComponent<Recorder>(j, "a");
    h.frames(61);  // one frame for start, then exactly one second
    // 61 frames of 1/60 s = 1.01666 s -> 50 fixed steps of 0.02 s.
    EXPECT_EQ(only(j, "fixed").size(), 50u);
}

TEST(FrameOrderTest, ComponentAddedDuringUpdateStartsInTheNextFrame) {
    Journal j;  // outlives the app: hooks write to it while the scene is torn down
    HeadlessApp h;
    struct Spawner : Component {
        ENGINE_COMPONENT(Spawner, Component)
    public:
        Journal* m_J = nullptr;
        bool m_Done = false;
        void update() override {
            if (m_Done)
                return;
            m_Done = true;
            GameObject::create("Spawned")->addComponent<Recorder>(*m_J, "new");
        }
    };
    GameObject::create("S")->addComponent<Spawner>()->m_J = &j;
    h.frames(1);
    EXPECT_EQ(j, (Journal{"new:create", "new:enable"}));
    h.frames(1);
    EXPECT_EQ(j, (Journal{"new:create", "new:enable", "new:start", "new:update", "new:late"}));
}

TEST(FrameOrderTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    Journal j;  // outlives the app: hooks write to it while the scene is torn down
    HeadlessApp h;
    auto* doomed = GameObject::create("Doomed");
    doomed->setTag("Target");
    doomed->addComponent<Recorder>(j, "doomed");
    auto* child = GameObject::create("Child", doomed);
    child->addComponent<Recorder>(j, "child");
    struct Killer : Component {
        ENGINE_COMPONENT(Killer, Component)
    public:
        GameObject* m_Target = nullptr;
        bool m_FoundAfterDestroy = true;
        bool m_StillReadable = false;
        void update() override {
            if (!m_Target)
                return;
            Destroy(m_Target);
            m_FoundAfterDestroy = GameObject::findWithTag("Target") != nullptr;
            m_StillReadable = m_Target->name() == "Doomed";
            m_Target = nullptr;
        }
    };
    h.frames(1);
    j.clear();
    auto* killer = GameObject::create("Killer")->addComponent<Killer>();
    killer->m_Target = doomed;
    int toolkitSawIt = -1;
    Weak<GameObject> weak(doomed);
    h.app->addToolkitStep([&] { toolkitSawIt = weak ? 1 : 0; });
    h.frames(1);  // killer starts and destroys in this frame's update
    EXPECT_FALSE(killer->m_FoundAfterDestroy) << "pending objects drop out of searches";
    EXPECT_TRUE(killer->m_StillReadable) << "pending objects stay valid by direct reference";
    EXPECT_EQ(toolkitSawIt, 1) << "the toolkit step runs before the sweep";
    EXPECT_FALSE(weak) << "gone after the frame";
    // The doomed pair updated before the killer (earlier order) but gets no late update; then the sweep.
    EXPECT_EQ(j, (Journal{"doomed:fixed", "child:fixed", "doomed:update", "child:update", "doomed:disable",
                          "child:disable", "doomed:destroy", "child:destroy"}));
}

TEST(FrameOrderTest, ObjectsPendingDestructionGetNoCallbacks) {
    Journal j;  // outlives the app: hooks write to it while the scene is torn down
    HeadlessApp h;
    auto* doomed = GameObject::create("Doomed");
    auto* rec = doomed->addComponent<Recorder>(j, "d");
    h.frames(1);
    j.clear();
    Destroy(doomed);
    EXPECT_EQ(GameObject::findFirst<Recorder>(), nullptr);
    EXPECT_TRUE(rec->isPendingDestroy());
    doomed->setActive(false);
    h.app->scene().broadcastFocus(false);
    h.app->scene().runUpdate();
    h.app->scene().runLateUpdate();
    EXPECT_TRUE(j.empty()) << ::testing::PrintToString(j);
    h.frames(1);
    EXPECT_EQ(j, (Journal{"d:disable", "d:destroy"}));
}

TEST(FrameOrderTest, DestroyImmediateRunsHooksAtOnceChildrenIncluded) {
    Journal j;  // outlives the app: hooks write to it while the scene is torn down
    HeadlessApp h;
    auto* parent = GameObject::create("P");
    parent->addComponent<Recorder>(j, "p");
    GameObject::create("C", parent)->addComponent<Recorder>(j, "c");
    j.clear();
    DestroyImmediate(parent);
    EXPECT_EQ(j, (Journal{"p:disable", "c:disable", "p:destroy", "c:destroy"}));
    EXPECT_EQ(h.app->scene().objectCount(), 0u);
    h.frames(1);
}

TEST(FrameOrderTest, DestroyingAComponentLeavesItsObject) {
    Journal j;  // outlives the app: hooks write to it while the scene is torn down
    HeadlessApp h;
    auto* o = GameObject::create("O");
    auto* rec = o->addComponent<Recorder>(j, "r");
    Destroy(rec);
    EXPECT_EQ(o->getComponent<Recorder>(), nullptr);
    h.frames(1);
    EXPECT_EQ(j, (Journal{"r:create", "r:enable", "r:disable", "r:destroy"}));
    EXPECT_TRUE(o->components().empty());
}

TEST(FrameOrderTest, InactiveObjectGetsOnCreateOnFirstActivation) {
    Journal j;  // outlives the app: hooks write to it while the scene is torn down
    HeadlessApp h;
    auto* o = GameObject::create("O");
    o->setActive(false);
    o->addComponent<Recorder>(j, "r");
    EXPECT_TRUE(j.empty());
    h.frames(1);
    EXPECT_TRUE(j.empty());
    o->setActive(true);
    o->setActive(true);  // already active: nothing more
    EXPECT_EQ(j, (Journal{"r:create", "r:enable"}));
    o->setActive(false);
    o->setActive(true);
    EXPECT_EQ(j, (Journal{"r:create", "r:enable", "r:disable", "r:enable"}));
}

TEST(FrameOrderTest, BuildScopeHoldsHooksUntilTheTreeIsWired) {
    Journal j;  // outlives the app: hooks write to it while the scene is torn down
    HeadlessApp h;
    {
        Scene::BuildScope scope(h.app->scene());
        auto* root = GameObject::create("Root");
        root->addComponent<Recorder>(j, "root");
        GameObject::create("Child", root)->addComponent<Recorder>(j, "child");
        EXPECT_TRUE(j.empty());
    }
    EXPECT_EQ(j, (Journal{"root:create", "root:enable", "child:create", "child:enable"}));
}

TEST(FrameOrderTest, UnfocusedFramesRunNoUpdates) {
    Journal j;  // outlives the app: hooks write to it while the scene is torn down
    HeadlessApp h;
    GameObject::create("O")->addComponent<Recorder>(j, "r");
    h.frames(1);
    j.clear();
    h.platform->loseFocus();
    h.frames(5);
    EXPECT_EQ(j, Journal{"r:blur"});
    h.platform->regainFocus();
    h.frames(1);
    EXPECT_EQ(j, (Journal{"r:blur", "r:focus", "r:fixed", "r:update", "r:late"}));
}

TEST(FrameOrderTest, QuitRaisesTheQuitHookAndEndsTheLoop) {
    Journal j;  // outlives the app: hooks write to it while the scene is torn down
    HeadlessApp h;
    GameObject::create("O")->addComponent<Recorder>(j, "r");
    h.frames(1);
    h.app->quit();
    EXPECT_FALSE(h.app->step());
    EXPECT_EQ(j.back(), "r:quit");
    EXPECT_FALSE(h.app->step());
}

}  // namespace

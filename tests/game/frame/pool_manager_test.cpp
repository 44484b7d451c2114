/*
 * Checks the pools of reusable objects: creating and preloading, taking one out, giving it back
 * and clearing. Every Slot gets a running number from g_Made when it is built, so a test can tell
 * which instance it holds and whether a new one was made. A pool works as a queue: Pop takes the
 * oldest idle instance and builds one when none is left, and Push puts instances at the end. The
 * tests use the UI root of FrameFixture as the default parent.
 */
#include "game/frame/pool_manager.h"

#include "tests/game/frame/frame_fixture.h"

namespace {

class Slot : public SObject {
    ENGINE_COMPONENT(Slot, SObject)
public:
    int m_Id = 0;
    void DisposeObject() override {}
};
class OtherSlot : public SObject {
    ENGINE_COMPONENT(OtherSlot, SObject)
public:
    void DisposeObject() override {}
};

int g_Made = 0;
engine::GameObject* BuildSlot(engine::GameObject* parent) {
    auto* object = engine::GameObject::create("Slot", parent);
    object->addComponent<Slot>()->m_Id = ++g_Made;
    return object;
}

// The base SetUp runs first, since it makes the UI root and initializes the pool manager. TearDown
// goes the other way round and empties the pools while the game is still whole.
struct PoolTest : FrameFixture {
    PoolManager& pools() { return *PoolManager::Instance(); }
    void SetUp() override {
        FrameFixture::SetUp();
        // The counter is global, so it starts again for each test; otherwise the expected ids and
        // totals would depend on which tests ran before.
        g_Made = 0;
        engine::Resources::registerTemplate("UI/Test/Slot", BuildSlot);
    }
    void TearDown() override {
        pools().Clear();
        FrameFixture::TearDown();
    }
};

TEST_F(PoolTest, CreatePreloadsHiddenInstancesAndASecondCreateIsIgnored) {
    pools().Create<Slot>("UI/Test/Slot", 2);
    // The type already has a pool, so neither the new builder nor the 5 is used: 2 stay idle and 2
    // were built.
    pools().Create<Slot>(BuildSlot, 5);
    EXPECT_EQ(pools().IdleCount<Slot>(), 2u);
    EXPECT_EQ(g_Made, 2);
    Slot* slot = pools().Pop<Slot>();
    ASSERT_NE(slot, nullptr);
    // An instance comes out of the pool hidden. Whoever takes it has to call Show.
    EXPECT_FALSE(slot->gameObject().activeSelf());
    EXPECT_EQ(slot->m_Id, 1) << "the oldest idle instance comes first";
}

TEST_F(PoolTest, PopOnAnEmptyPoolMakesExactlyOne) {
    // Nothing is preloaded, so Pop has to build its instance from the path. It makes no spare one,
    // which leaves the idle count at 0.
    pools().Create<Slot>("UI/Test/Slot", 0);
    Slot* slot = pools().Pop<Slot>();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(g_Made, 1);
    EXPECT_EQ(pools().IdleCount<Slot>(), 0u);
}

TEST_F(PoolTest, PopPlacesUnderTheRightParentWithAResetTransform) {
    pools().Create<Slot>(BuildSlot, 3);
    auto* other = engine::GameObject::create("Other");
    struct Case {
        const char* m_Name;
        SObject* m_Got;
        engine::GameObject* m_Parent;
    };
    Slot* first = pools().Pop<Slot>();
    // Position and scale are spoiled before the return. The slot goes behind the two untouched
    // ones, so the queue is 2, 3, 1 and the third case gets it back. The fourth case finds the
    // pool empty and gets a newly built one.
    first->transform().setLocalPosition({5, 5, 5});
    first->transform().setLocalScale({2, 2, 2});
    pools().Push<Slot>({first});
    std::vector<Case> cases;
    cases.push_back({"default parent", pools().Pop<Slot>(), uiRoot});
    cases.push_back({"given parent", pools().Pop<Slot>(&other->transform()), other});
    // The two forms treat null differently: here it means no parent at all, while the form with a
    // run-time type falls back to the UI root.
    cases.push_back({"typed form with no parent", pools().Pop<Slot>(nullptr), nullptr});
    cases.push_back({"run-time type with no parent", pools().Pop(Slot::staticType(), nullptr), uiRoot});
    for (const Case& c : cases) {
        ASSERT_NE(c.m_Got, nullptr) << c.m_Name;
        EXPECT_EQ(c.m_Got->gameObject().parent(), c.m_Parent) << c.m_Name;
        EXPECT_EQ(c.m_Got->transform().localPosition(), engine::Vec3{}) << c.m_Name;
        EXPECT_EQ(c.m_Got->transform().localScale(), engine::Vec3::one()) << c.m_Name;
    }
}

TEST_F(PoolTest, PushReturnsInOrderAndHides) {
    pools().Create<Slot>(BuildSlot, 2);
    Slot* a = pools().Pop<Slot>();
    Slot* b = pools().Pop<Slot>();
    a->Show();
    b->Show();
    // Given back as b, then a, so b comes out first again. Idle instances are kept under the pool
    // manager's own object.
    pools().Push<Slot>({b, a});
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(b->gameObject().parent(), &pools().gameObject());
    EXPECT_EQ(pools().Pop<Slot>(), b);
    EXPECT_EQ(pools().Pop<Slot>(), a);
}

TEST_F(PoolTest, MissingPoolsAndWrongTypesGiveNothing) {
    EXPECT_EQ(pools().Pop<Slot>(), nullptr);
    EXPECT_FALSE(pools().HasKey<Slot>());
    // Even with a pool for Slot, asking for OtherSlot gives null in both forms; no other type is
    // handed out in its place.
    pools().Create<Slot>(BuildSlot, 1);
    EXPECT_EQ(pools().Pop<OtherSlot>(), nullptr);
    EXPECT_EQ(pools().Pop(OtherSlot::staticType(), nullptr), nullptr);
}

TEST_F(PoolTest, PushAfterClearLeavesTheObjectVisibleWhereItIs) {
    pools().Create<Slot>(BuildSlot, 2);
    Slot* out = pools().Pop<Slot>();
    out->Show();
    // One of the two instances is idle and goes with the pool. The other is in use, is no longer
    // known to the pool and stays with its holder.
    pools().Clear<Slot>();
    EXPECT_FALSE(pools().HasKey<Slot>());
    // With the pool gone there is nowhere to return to, so Push neither hides nor moves the
    // object. Its holder has to deal with it.
    pools().Push<Slot>({out});
    EXPECT_TRUE(out->gameObject().activeSelf());
    EXPECT_EQ(out->gameObject().parent(), uiRoot);
    // The idle instance is destroyed at the end of the frame, so the children are counted after a
    // step.
    game.step();
    EXPECT_EQ(pools().gameObject().childCount(), 0u) << "idle instances are destroyed, the one out is not";
}

TEST_F(PoolTest, ClearAllEmptiesEveryPoolAndAPathlessPoolCannotGrow) {
    pools().Create<Slot>(BuildSlot, 1);
    pools().Create<OtherSlot>(std::string(), 0);
    pools().Clear();
    EXPECT_FALSE(pools().HasKey<Slot>());
    EXPECT_FALSE(pools().HasKey<OtherSlot>());
    // Clear removed this pool as well, so it has to be created again before the check that Pop
    // gives null can mean more than a missing pool.
    pools().Create<OtherSlot>(std::string(), 0);
    EXPECT_EQ(pools().Pop<OtherSlot>(), nullptr);
}

}  // namespace

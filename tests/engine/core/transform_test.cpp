/*
 * Checks the transform math: moving a child between parents with or without keeping its place in
 * the world, converting points both ways, and scales that are zero or negative. ReparentTest runs
 * its two tests over one table of parent placements, and the single tests below cover cases with
 * numbers worked out by hand. World values depend on the whole parent chain, so the tests set
 * local values, read world values back and compare.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene.h"

using namespace engine;

namespace {

// The tolerance absorbs float rounding from the rotations; the text tells which case or check
// failed.
void expectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// False for NaN as well as for infinity, the usual results of dividing by a zero scale.
bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A parent's local placement, turned about z only, with the angle in degrees.
struct Placement {
    Vec3 m_Position;
    Vec3 m_Scale;
    float m_RotationZ;
};

struct ReparentCase {
    const char* m_Name;
    Placement m_From;
    Placement m_To;
    friend void PrintTo(const ReparentCase& c, std::ostream* os) { *os << c.m_Name; }
};

// The scene is a fixture member, so it exists before make() creates the first object.
class ReparentTest : public ::testing::TestWithParam<ReparentCase> {
protected:
    Scene scene;
    // The object has no parent, so its local placement is also its world placement.
    GameObject* make(const char* name, const Placement& p) {
        auto* o = GameObject::create(name);
        o->transform().setLocalPosition(p.m_Position);
        o->transform().setLocalScale(p.m_Scale);
        o->transform().setLocalEulerAngles({0, 0, p.m_RotationZ});
        return o;
    }
};

TEST_P(ReparentTest, KeepWorldLeavesTheObjectWhereItWas) {
    const auto c = GetParam();
    auto* from = make("From", c.m_From);
    auto* to = make("To", c.m_To);
    auto* child = GameObject::create("Child", from);
    child->transform().setLocalPosition({10, 20, 0});
    child->transform().setLocalEulerAngles({0, 0, 30});
    // Taken under the old parent. For scaled_and_turned, (10,20) scaled by 2 is (20,40), turned 90
    // degrees is (-40,20), and moved by (3,4) is (-37,24).
    Vec3 world = child->transform().position();
    child->setParent(to, true);
    EXPECT_EQ(child->parent(), to);
    // Fatal checks, so a non-finite result stops the test here and does not reach the comparison
    // below.
    ASSERT_TRUE(finite(child->transform().localPosition()));
    ASSERT_TRUE(finite(child->transform().localScale()));
    // A zero-scaled new parent flattens its axis: only the other axes can be kept.
    Vec3 expected = world;
    // On a flat axis each child lands on the parent's own coordinate, whatever its local value. In
    // fully_flat all three axes are replaced, and (4,4,4) is expected.
    Vec3 s = to->transform().lossyScale();
    if (s.x == 0)
        expected.x = to->transform().position().x;
    if (s.y == 0)
        expected.y = to->transform().position().y;
    if (s.z == 0)
        expected.z = to->transform().position().z;
    expectNear(child->transform().position(), expected, c.m_Name);
}

TEST_P(ReparentTest, KeepLocalLeavesTheLocalValues) {
    const auto c = GetParam();
    make("From", c.m_From);
    auto* to = make("To", c.m_To);
    auto* child = GameObject::create("Child");
    child->transform().setLocalPosition({10, 20, 0});
    child->transform().setLocalScale({2, 2, 1});
    // Passing false keeps the local numbers, so the world position changes: under the plain
    // parent, (10,20,0) ends up at (15,25,0).
    child->setParent(to, false);
    expectNear(child->transform().localPosition(), {10, 20, 0}, c.m_Name);
    expectNear(child->transform().localScale(), {2, 2, 1}, c.m_Name);
    expectNear(child->transform().position(), to->transform().transformPoint({10, 20, 0}), c.m_Name);
}

// Each row gives the old and the new parent as position, scale and z angle. Flat and mirrored
// parents appear on both sides, because leaving one and entering one are different calculations.
INSTANTIATE_TEST_SUITE_P(
    Parents, ReparentTest,
    ::testing::Values(
        ReparentCase{"plain", {{0, 0, 0}, {1, 1, 1}, 0}, {{5, 5, 0}, {1, 1, 1}, 0}},
        ReparentCase{"scaled_and_turned", {{3, 4, 0}, {2, 2, 1}, 90}, {{-7, 1, 0}, {0.5f, 0.5f, 1}, -45}},
        ReparentCase{"zero_z_scale", {{0, 0, 0}, {1, 1, 1}, 0}, {{1, 2, 0}, {0.8f, 1.2f, 0}, 0}},
        ReparentCase{"from_zero_z_scale", {{1, 2, 0}, {0.8f, 1.2f, 0}, 0}, {{0, 0, 0}, {1, 1, 1}, 0}},
        ReparentCase{"mirrored", {{0, 0, 0}, {1, 1, 1}, 0}, {{100, 0, 0}, {-1, 1, 0}, 0}},
        ReparentCase{"from_mirrored", {{100, 0, 0}, {-1, 1, 1}, 0}, {{0, 0, 0}, {1, 1, 1}, 0}},
        ReparentCase{"fully_flat", {{0, 0, 0}, {1, 1, 1}, 0}, {{4, 4, 4}, {0, 0, 0}, 0}}),
    [](const auto& info) { return std::string(info.param.m_Name); });

TEST(TransformTest, MirroredParentKeepsMirrorWhenChildMovesOut) {
    Scene scene;
    auto* mirror = GameObject::create("Mirror");
    mirror->transform().setLocalScale({-1, 1, 0});
    auto* child = GameObject::create("Child", mirror);
    child->transform().setLocalPosition({10, 0, 0});
    // The parent's x scale of -1 turns 10 into -10.
    EXPECT_EQ(child->transform().position(), (Vec3{-10, 0, 0}));
    child->setParent(nullptr, true);
    expectNear(child->transform().position(), {-10, 0, 0}, "position");
    // Without a parent, local scale equals world scale, so the sign and the zero that came from
    // the mirror must now be in the child's own scale.
    expectNear(child->transform().localScale(), {-1, 1, 0}, "scale: mirror and flat z kept");
}

TEST(TransformTest, WorldLocalRoundTripThroughAChain) {
    Scene scene;
    auto* a = GameObject::create("A");
    a->transform().setLocalPosition({100, 50, 0});
    a->transform().setLocalScale({2, 3, 1});
    a->transform().setLocalEulerAngles({0, 0, 90});
    auto* b = GameObject::create("B", a);
    b->transform().setLocalPosition({1, 0, 0});
    b->transform().setLocalScale({-1, 1, 1});
    // (1,0,0) scaled by (2,3) -> (2,0), turned 90 deg -> (0,2), moved -> (100,52).
    expectNear(b->transform().position(), {100, 52, 0}, "world of B");
    Vec3 p{7, -3, 0};
    // Going out, (7,-3) becomes (-6,-3) in A's space through B's mirror and offset, then (-12,-9)
    // by scale, (9,-12) by the turn and (109,38) in the world. The inverse must undo these steps
    // in reverse order.
    expectNear(b->transform().inverseTransformPoint(b->transform().transformPoint(p)), p, "round trip");
    // Takes a world position that must be converted for A: the offset (-10,-10) turned back is
    // (-10,10), and divided by (2,3) gives about (-5, 3.33) as the local position.
    b->transform().setPosition({90, 40, 0});
    expectNear(b->transform().position(), {90, 40, 0}, "set world position");
}

TEST(TransformTest, ZeroScaleNeverProducesInfinities) {
    Scene scene;
    auto* flat = GameObject::create("Flat");
    flat->transform().setLocalScale({0, 0, 0});
    Vec3 local = flat->transform().inverseTransformPoint({5, 5, 5});
    EXPECT_TRUE(finite(local));
    // No inverse exists for a flat axis, so 0 is the agreed result.
    EXPECT_EQ(local, (Vec3{0, 0, 0}));
}

TEST(TransformTest, RotationAboutTheVerticalAxisIsReadBack) {
    Scene scene;
    auto* o = GameObject::create("O");
    o->transform().setLocalEulerAngles({0, 120, 0});
    EXPECT_GT(std::fabs(o->transform().localRotation().y), 1e-6f);
    EXPECT_NEAR(o->transform().localEulerAngles().y, 120.0f, 1e-3f);
    o->transform().setLocalEulerAngles({0, 0, 270});
    EXPECT_LT(std::fabs(o->transform().localRotation().y), 1e-6f);
    // The angle reads back as 270 and not as the equivalent -90.
    EXPECT_NEAR(o->transform().localEulerAngles().z, 270.0f, 1e-3f);
}

TEST(TransformTest, ParentingIntoOwnSubtreeIsRefused) {
    Scene scene;
    auto* a = GameObject::create("A");
    auto* b = GameObject::create("B", a);
    // Setting the parent it already has changes nothing.
    b->setParent(a);
    // This call would make a loop in the tree, and the next would make a its own parent. Both are
    // ignored, so a stays without a parent and b stays under it.
    a->setParent(b);
    a->setParent(a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
}

}  // namespace

/*
 * Checks the geometry that reaches a renderer, without drawing it. Quads and triangles are added
 * to a DrawList under a sort key, finish() orders them and merges neighbours into batches, and
 * only then are the batches, vertices and indices read. Clipping is checked on the resulting
 * vertices. The last tests cover the transforms that place quads and the mapping between virtual
 * units, with the origin in the centre and y up, and screen pixels, with y down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/gfx/draw_list.h"

using namespace engine::gfx;

namespace {

constexpr Color32 kWHITE{255, 255, 255, 255};

// Each command gets its own texture so no two merge; the texture name records which command it was.
TexturePtr tagged(const std::string& name) {
    return Texture::create(1, 1, name);
}

// Gives one name per batch, so quads that were merged show up as a single entry.
std::vector<std::string> drawnOrder(const DrawList& list) {
    std::vector<std::string> names;
    for (const auto& b : list.batches()) {
        names.push_back(b.m_Texture->name());
    }
    return names;
}

// Spans -50 to 50 on both axes, not one unit; the expected numbers in the tests below rely on
// that.
Quad unitQuad() {
    return Quad::rect({-50, -50, 100, 100}, 0, 0, 1, 1, kWHITE);
}

}  // namespace

TEST(DrawList, OrdersByLayerThenPanelDepthThenPanelOrderThenWidgetDepthThenAdding) {
    struct Item {
        const char* name;
        DrawKey key;
    };
    // Listed out of order, with lower-ranked fields that pull the other way: order1 has widget
    // depth 100 and must still precede order2 with -10, and popup comes last despite panel depth
    // -100. The two w9 items have equal keys and must keep the order in which they were added.
    const Item items[] = {
        {"popup", {RenderLayer::Popup, -100, 0, 0}},
        {"ui-panel5-w0", {RenderLayer::UI, 5, 0, 0}},
        {"ui-panel1-w9", {RenderLayer::UI, 1, 0, 9}},
        {"ui-panel1-w-3", {RenderLayer::UI, 1, 0, -3}},
        {"stage-panel50", {RenderLayer::Stage, 50, 0, 0}},
        {"ui-panel1-order2", {RenderLayer::UI, 1, 2, -10}},
        {"ui-panel1-w9-second", {RenderLayer::UI, 1, 0, 9}},
        {"ui-panel1-order1", {RenderLayer::UI, 1, 1, 100}},
    };
    DrawList list;
    for (const auto& item : items) {
        list.addQuad(item.key, tagged(item.name), unitQuad());
    }
    list.finish();
    std::vector<std::string> expected = {
        "stage-panel50",    "ui-panel1-w-3",    "ui-panel1-w9", "ui-panel1-w9-second",
        "ui-panel1-order1", "ui-panel1-order2", "ui-panel5-w0", "popup"};
    EXPECT_EQ(drawnOrder(list), expected);
}

TEST(DrawList, NeighboursWithTheSameTextureShareOneBatch) {
    DrawList list;
    auto a = tagged("a"), b = tagged("b");
    list.addQuad({RenderLayer::UI, 0, 0, 0}, a, unitQuad());
    list.addQuad({RenderLayer::UI, 0, 0, 1}, a, unitQuad());
    list.addQuad({RenderLayer::UI, 0, 0, 2}, b, unitQuad());
    // This quad can't join the first batch although the texture is the same: it would then be
    // drawn before b instead of over it.
    list.addQuad({RenderLayer::UI, 0, 0, 3}, a, unitQuad());
    list.addQuad({RenderLayer::Popup, 0, 0, 0}, a, unitQuad());  // another camera pass: never merged
    list.finish();
    ASSERT_EQ(drawnOrder(list), (std::vector<std::string>{"a", "b", "a", "a"}));
    const auto& batches = list.batches();
    // Two quads of 6 indices and 4 vertices each.
    EXPECT_EQ(batches[0].m_IndexCount, 12u);
    EXPECT_EQ(batches[0].m_VertexCount, 8u);
    // Indices count from the batch's first vertex and stay inside it.
    for (const auto& batch : batches) {
        for (std::uint32_t i = 0; i < batch.m_IndexCount; ++i) {
            int index = list.indices()[batch.m_FirstIndex + i];
            EXPECT_GE(index, 0);
            EXPECT_LT(index, static_cast<int>(batch.m_VertexCount));
        }
    }
}

TEST(DrawList, UntexturedGeometryDrawsWithTheWhiteTexture) {
    DrawList list;
    list.addQuad({}, nullptr, unitQuad());
    list.finish();
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].m_Texture, Texture::white());
}

TEST(DrawList, HardClipCutsAxisAlignedQuadsExactly) {
    DrawList list;
    ClipRegion clip{Rect{0, 0, 20, 20}, 0, 0};
    // A 100 x 100 quad around the origin clipped to the 20 x 20 box at (0..20, 0..20).
    list.addQuad({}, nullptr, unitQuad(), &clip);
    list.finish();
    // The limits start inverted so that the first vertex replaces them all.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& v : list.vertices()) {
        minX = std::min(minX, v.m_X);
        maxX = std::max(maxX, v.m_X);
        minY = std::min(minY, v.m_Y);
        maxY = std::max(maxY, v.m_Y);
        EXPECT_EQ(v.m_Color.a, 255);
    }
    EXPECT_FLOAT_EQ(minX, 0);
    EXPECT_FLOAT_EQ(maxX, 20);
    EXPECT_FLOAT_EQ(minY, 0);
    EXPECT_FLOAT_EQ(maxY, 20);
    // UVs follow the cut: x = 0 is halfway across the quad.
    for (const auto& v : list.vertices()) {
        // At the right cut, x = 20 gives u = 0.7. V runs down from the top edge, so y = 20 gives v
        // = 0.3.
        EXPECT_NEAR(v.m_U, (v.m_X + 50) / 100, 1e-4);
        EXPECT_NEAR(v.m_V, (50 - v.m_Y) / 100, 1e-4);
    }
    // The vertices themselves were cut, so the batch needs no scissor.
    EXPECT_FALSE(list.batches()[0].m_Scissor);
}

TEST(DrawList, SoftClipFadesAlphaOverTheSoftness) {
    DrawList list;
    // The clip spans x from -40 to 40 with a softness of 10 on that axis only. Vertically it
    // reaches past the quad, so nothing is cut there.
    ClipRegion clip{Rect{-40, -100, 80, 200}, 10, 0};
    list.addQuad({}, nullptr, unitQuad(), &clip);
    list.finish();
    // Finds the alpha of a vertex at this x, or -1 if there is none. It doesn't interpolate, so
    // the checks also prove that the clip put vertices at both ends of each fade.
    auto alphaAt = [&](float x) {
        for (const auto& v : list.vertices()) {
            if (std::fabs(v.m_X - x) < 1e-3f) {
                return static_cast<int>(v.m_Color.a);
            }
        }
        return -1;
    };
    EXPECT_EQ(alphaAt(-40), 0);    // at the clip edge
    EXPECT_EQ(alphaAt(-30), 255);  // softness inside the edge
    EXPECT_EQ(alphaAt(30), 255);
    EXPECT_EQ(alphaAt(40), 0);
    EXPECT_EQ(alphaAt(-50), -1);  // the part outside is cut away
}

TEST(DrawList, QuadsOutsideTheClipAreDroppedAndRotatedOnesUseAScissor) {
    DrawList list;
    ClipRegion clip{Rect{500, 500, 10, 10}, 0, 0};
    list.addQuad({}, nullptr, unitQuad(), &clip);
    // Read before finish(): the quad is already rejected when it is added.
    EXPECT_EQ(list.commandCount(), 0u);

    float c = std::cos(0.3f), s = std::sin(0.3f);
    // This quad lies outside the clip as well, but a rotated one is not tested against it: it
    // stays in the list and leaves the cutting to the scissor.
    list.addQuad({}, nullptr, unitQuad().transformed({c, s, -s, c, 0, 0}), &clip);
    list.finish();
    ASSERT_EQ(list.batches().size(), 1u);
    ASSERT_TRUE(list.batches()[0].m_Scissor);
    EXPECT_EQ(*list.batches()[0].m_Scissor, clip.m_Rect);
}

TEST(DrawList, AddingAfterFinishStartsANewFrame) {
    DrawList list;
    list.addQuad({}, nullptr, unitQuad());
    list.finish();
    list.addQuad({}, nullptr, unitQuad());
    list.addQuad({}, nullptr, unitQuad());
    list.finish();
    EXPECT_EQ(list.batches().size(), 1u);
    // Two quads, not three: the first add after finish() discarded the finished frame.
    EXPECT_EQ(list.batches()[0].m_IndexCount, 12u);
}

TEST(DrawList, TrianglesDropIndicesOutsideTheirVertices) {
    DrawList list;
    Vertex v[3] = {{0, 0}, {10, 0}, {0, 10}};
    // The second triangle refers to vertex 7 of 3. The whole triangle goes, not just that index,
    // which leaves 3 indices.
    std::uint32_t idx[] = {0, 1, 2, 0, 1, 7};
    list.addTriangles({}, nullptr, v, idx);
    list.finish();
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].m_IndexCount, 3u);
}

// Rotation about the vertical (y) axis as a quaternion.
Affine2D yRotation(float degrees, float px = 0, float py = 0) {
    // A quaternion holds half the angle, hence 360 and not 180: 60 degrees becomes 30 degrees in
    // radians.
    float half = degrees * std::numbers::pi_v<float> / 360.0f;
    return Affine2D::fromTransform(px, py, 0, std::sin(half), 0, std::cos(half), 1, 1);
}

TEST(Geometry, RotationAboutTheVerticalAxisSquashesWidthByCosineAndMirrorsPastNinety) {
    struct Case {
        float degrees;
        float leftX;  // where the quad's left edge (x = -50) lands
    };
    // Each leftX is -50 times the cosine: 60 degrees gives -25, and 120 gives 25, where the left
    // edge has passed to the right.
    const Case cases[] = {{0, -50}, {60, -25}, {90, 0}, {120, 25}, {180, 50}, {-60, -25}, {240, 25}};
    for (const auto& c : cases) {
        Quad q = unitQuad().transformed(yRotation(c.degrees, 10, 0));
        EXPECT_NEAR(q.m_Corners[0].m_X, 10 + c.leftX, 1e-3) << c.degrees;
        EXPECT_NEAR(q.m_Corners[1].m_X, 10 - c.leftX, 1e-3) << c.degrees;
        // Height is untouched.
        EXPECT_NEAR(q.m_Corners[0].m_Y, 50, 1e-3) << c.degrees;
        EXPECT_NEAR(q.m_Corners[3].m_Y, -50, 1e-3) << c.degrees;
    }
}

TEST(Geometry, MirroredQuadsAreStillDrawn) {
    DrawList list;
    // At 150 degrees the left and right edges have changed places, which reverses the winding; the
    // quad must not be culled for that.
    list.addQuad({}, nullptr, unitQuad().transformed(yRotation(150)));
    list.finish();
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].m_IndexCount, 6u);
}

TEST(Geometry, RotationAboutTheScreenNormalAndScale) {
    float half = 90.0f * std::numbers::pi_v<float> / 360.0f;
    Affine2D m = Affine2D::fromTransform(0, 0, 0, 0, std::sin(half), std::cos(half), 2, 1);
    // Scale comes before rotation: (10, 0) is stretched to (20, 0) and then turned to (0, 20). The
    // other way round the result would be (0, 10).
    Point p = m.apply({10, 0});
    EXPECT_NEAR(p.m_X, 0, 1e-4);
    EXPECT_NEAR(p.m_Y, 20, 1e-4);
    // The right-hand factor is applied first, so the translation is added to the finished (0, 20)
    // and isn't scaled or turned itself.
    Affine2D moved = Affine2D::translation(5, 5) * m;
    Point q = moved.apply({10, 0});
    EXPECT_NEAR(q.m_X, 5, 1e-4);
    EXPECT_NEAR(q.m_Y, 25, 1e-4);
}

TEST(ViewMapping, FitsTheVirtualAreaAndAppliesTheCamera) {
    // 720 x 1280 into 360 x 800: scale 0.5, 640 pixels tall, 80-pixel bars top and bottom.
    ViewMapping ui(360, 800, 720, 1280, Camera{});
    EXPECT_EQ(ui.viewport(), (Rect{0, 80, 360, 640}));
    EXPECT_EQ(ui.toScreen({0, 0}), (Point{180, 400}));
    // x is 180 - 360 * 0.5 = 0 and y is 400 - 640 * 0.5 = 80, the top left corner of the viewport.
    EXPECT_EQ(ui.toScreen({-360, 640}), (Point{0, 80}));
    Point back = ui.toVirtual({0, 80});
    EXPECT_FLOAT_EQ(back.m_X, -360);
    EXPECT_FLOAT_EQ(back.m_Y, 640);

    // Zoomed to size 0.5 and moved up by 320 units: the point (0, 320) is at the centre, twice as far apart.
    ViewMapping stage(360, 800, 720, 1280, Camera{0.5f, 0, 320});
    EXPECT_EQ(stage.toScreen({0, 320}), (Point{180, 400}));
    // The fit of 0.5 divided by the camera size of 0.5 gives one pixel per unit, so 10 units move
    // the point 10 pixels.
    EXPECT_EQ(stage.toScreen({10, 320}), (Point{190, 400}));
}

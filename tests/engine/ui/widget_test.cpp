/*
 * Checks widgets inside a live scene: how they size themselves, which quads they draw and in what
 * order, and how alpha and clipping pass down the tree. Each test gets a fresh scene from the
 * fixture, adds objects under its root and sets their components. Results are then read from the
 * widget itself, from the draw list that the UI system builds, or from walkScene(). Positions and
 * sizes are in virtual units, which the root's scale turns into world units.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/scene_walk.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/touch_area.h"
#include "ui_fixture.h"

namespace engine::ui {
namespace {

using WidgetTest = testing::UiFixture;

// Compares field by field with a small tolerance, so rounding does not fail a test and a failure
// names the field that differs.
void expectRect(const gfx::Rect& actual, const gfx::Rect& expected) {
    EXPECT_NEAR(actual.m_X, expected.m_X, 1e-3f);
    EXPECT_NEAR(actual.m_Y, expected.m_Y, 1e-3f);
    EXPECT_NEAR(actual.m_Width, expected.m_Width, 1e-3f);
    EXPECT_NEAR(actual.m_Height, expected.m_Height, 1e-3f);
}

TEST_F(WidgetTest, RootScalesVirtualUnitsToWorldUnits) {
    // The virtual height of 1280 spans two world units, which makes one virtual unit 2/1280.
    EXPECT_FLOAT_EQ(m_Root->transform().localScale().x, 2.0f / 1280.0f);
    m_Ui->setScreenSize(1080, 2340);
    // The width stays at 720 virtual units and the height follows the screen's shape: 720 * 2340 /
    // 1080 = 1560.
    EXPECT_FLOAT_EQ(m_Root->transform().localScale().x, 2.0f / 1560.0f);
    EXPECT_EQ(m_Root->tag(), "UIRoot");
}

TEST_F(WidgetTest, LabelSizesItselfToItsPrintedText) {
    auto* label = make("Label")->addComponent<Label>();
    label->setFontSize(20);
    label->setText("[FF0000]ab[-]한");
    // Two ASCII glyphs of 10 and one Hangul glyph of 20; the tags add nothing.
    EXPECT_EQ(label->width(), 40);
    EXPECT_EQ(label->height(), 25);
    // In this mode the width stays as set and the height follows the text. Nine characters need
    // 90, so at 50 the words fall on two lines. printedSize() reports the text's own 40, not the
    // widget's 50.
    label->setOverflow(Overflow::ResizeHeight);
    label->setWidth(50);
    label->setText("aaaa bbbb");
    EXPECT_EQ(label->width(), 50);
    EXPECT_EQ(label->height(), 50);
    EXPECT_EQ(label->printedSize(), (Vec2{40, 50}));
}

TEST_F(WidgetTest, LabelTypingFrameByFrameLaysOutOncePerChange) {
    auto* label = make("Label")->addComponent<Label>();
    label->setFontSize(20);
    std::string typed = "[FFFFFF]";
    // Counted from here, so any layout done during the setup is left out.
    uint64_t before = label->layoutCount();
    for (int frame = 0; frame < 20; ++frame) {
        if (frame % 2 == 0)
            typed += "a";
        label->setText(typed);  // set every frame, changes every second frame
        m_Ui->step(1.0f / 60.0f);
    }
    // The text grows on frames 0, 2 and so on up to 18, which makes ten changes; setting an equal
    // string must not cause another layout.
    EXPECT_EQ(label->layoutCount() - before, 10u);
}

TEST_F(WidgetTest, SpriteTakesNativeSizeAndUnknownNamesLeaveItEmpty) {
    auto* sprite = make("Sprite")->addComponent<Sprite>();
    sprite->setAtlas(atlas());
    sprite->setSpriteName("icon");
    sprite->makePixelPerfect();
    EXPECT_EQ(sprite->size(), (Vec2{16, 16}));

    // Set up before the name changes, because the message is expected from that call.
    LogCapture log;
    sprite->setSpriteName("missing");
    // An unknown name clears the sprite instead of keeping the previous one, so there is no size
    // and nothing to draw.
    EXPECT_EQ(sprite->spriteRect(), nullptr);
    EXPECT_EQ(sprite->nativeSize(), (Vec2{0, 0}));
    EXPECT_TRUE(log.contains("missing"));
    gfx::DrawList list;
    m_Ui->buildDrawList(list);
    EXPECT_EQ(list.commandCount(), 0u);
}

TEST_F(WidgetTest, SlicedAndFilledSpritesDrawTheirQuads) {
    struct Case {
        SpriteType m_Type;
        float m_Fill;
        size_t m_Quads;
    };
    // Each quad arrives as one draw command. Half of 200 cuts the sprite at 100, which leaves the
    // left border and part of the centre: two columns of three rows, so six.
    for (Case c : {Case{SpriteType::Simple, 1, 1}, Case{SpriteType::Sliced, 1, 9},
                   Case{SpriteType::Filled, 0.5f, 6}, Case{SpriteType::Filled, 0, 0}}) {
        GameObject* o = make("Sprite");
        auto* sprite = o->addComponent<Sprite>();
        sprite->setAtlas(atlas());
        sprite->setSpriteName("box");
        sprite->setSpriteType(c.m_Type);
        sprite->setFillAmount(c.m_Fill);
        sprite->setSize(200, 100);
        gfx::DrawList list;
        m_Ui->buildDrawList(list);
        EXPECT_EQ(list.commandCount(), c.m_Quads) << static_cast<int>(c.m_Type);
        // Removed before the next pass, or its quads would be added to the next count.
        DestroyImmediate(o);
    }
}

TEST_F(WidgetTest, TextureWidgetAspectModes) {
    auto* widget = make("Picture")->addComponent<TextureWidget>();
    // The picture is twice as wide as it is high, so a height of 300 gives a width of 600, and a
    // width of 100 gives a height of 50.
    widget->setTexture(gfx::Texture::create(200, 100));
    widget->makePixelPerfect();
    EXPECT_EQ(widget->size(), (Vec2{200, 100}));
    widget->setAspectRatio(AspectRatio::BasedOnHeight);
    widget->setHeight(300);
    EXPECT_EQ(widget->size(), (Vec2{600, 300}));
    widget->setAspectRatio(AspectRatio::BasedOnWidth);
    widget->setWidth(100);
    EXPECT_EQ(widget->size(), (Vec2{100, 50}));
    // Free breaks the link between the sides, so a square is accepted.
    widget->setAspectRatio(AspectRatio::Free);
    widget->setSize(10, 10);
    EXPECT_EQ(widget->size(), (Vec2{10, 10}));
    widget->setTexture(nullptr);
    gfx::DrawList list;
    m_Ui->buildDrawList(list);
    EXPECT_EQ(list.commandCount(), 0u);
}

TEST_F(WidgetTest, SetPivotKeepsTheWidgetInPlace) {
    GameObject* o = make("Label", nullptr, {250, 0, 0});
    auto* label = o->addComponent<Label>();
    // Keeps the label at the size set below instead of letting it fit its text, which is empty
    // here.
    label->setOverflow(Overflow::ClampContent);
    label->setSize(300, 80);
    // Sets the pivot without moving the object, so the label now reaches from -50 to 250. Changing
    // to the left pivot through setPivot() must then move the object to -50 to keep the label
    // where it is.
    label->setRawPivot(Pivot::TopRight);
    auto before = label->worldCorners();
    label->setPivot(Pivot::TopLeft);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, -50.0f);
    auto after = label->worldCorners();
    // The corners are in world units, where one virtual unit is 1/640, so the tolerance has to be
    // this small to mean anything.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(after[i].x, before[i].x, 1e-6f);
}

TEST_F(WidgetTest, DrawOrderFollowsPanelDepthThenWidgetDepthAndNestedPanelsSortByTheirOwn) {
    // Outer panel depth 5 holds widgets of depth 0 and 9 and an inner panel of depth 2 whose widget must
    // draw first although it sits deeper in the tree.
    GameObject* outer = make("Outer");
    outer->addComponent<Panel>()->setDepth(5);
    GameObject* a = make("A", outer);
    a->addComponent<TextureWidget>()->setTexture(gfx::Texture::create(1, 1, "a"));
    a->getComponent<TextureWidget>()->setDepth(9);
    GameObject* b = make("B", outer);
    b->addComponent<TextureWidget>()->setTexture(gfx::Texture::create(1, 1, "b"));
    GameObject* inner = make("Inner", outer);
    inner->addComponent<Panel>()->setDepth(2);
    make("C", inner)->addComponent<TextureWidget>()->setTexture(gfx::Texture::create(1, 1, "c"));

    // Each widget has its own texture, so the batches cannot merge and their texture names spell
    // out the drawing order. The inner panel, at 2, comes before the outer one, at 5, and within
    // the outer one b at 0 comes before a at 9.
    gfx::DrawList list;
    m_Ui->buildDrawList(list);
    std::string order;
    for (const gfx::Batch& batch : list.batches())
        order += batch.m_Texture->name();
    EXPECT_EQ(order, "cba");
}

TEST_F(WidgetTest, PanelAlphaAndWidgetAlphaMultiplyDownTheTree) {
    GameObject* panel = make("Panel");
    panel->addComponent<Panel>()->setAlpha(0.5f);
    GameObject* parent = make("Parent", panel);
    auto* parentWidget = parent->addComponent<TextureWidget>();
    parentWidget->setAlpha(0.5f);
    GameObject* child = make("Child", parent);
    child->addComponent<TextureWidget>()->setTexture(gfx::Texture::create(1, 1, "c"));
    SceneWalk walk = walkScene(m_Scene);
    for (const WalkedObject& w : walk.m_Objects) {
        if (w.m_Object == child) {
            // 0.5 from the panel times 0.5 from the parent widget; the child's own alpha is left
            // at its default.
            EXPECT_FLOAT_EQ(w.m_Alpha, 0.25f);
        }
    }
}

TEST_F(WidgetTest, ClippingPanelsCutTheirWidgetsAndNestedClipsIntersect) {
    GameObject* outer = make("Outer");
    auto* clip = outer->addComponent<Panel>();
    clip->setClipping(Clipping::SoftClip);
    // Given as a centre and a size, so this covers -100 to 100 both ways.
    clip->setClipRegion({0, 0}, {200, 200});
    clip->setClipSoftness({10, 10});
    GameObject* inner = make("Inner", outer, {100, 0, 0});
    auto* innerClip = inner->addComponent<Panel>();
    innerClip->setClipping(Clipping::SoftClip);
    innerClip->setClipRegion({0, 0}, {100, 100});
    SceneWalk walk = walkScene(m_Scene);
    ASSERT_EQ(walk.m_Panels.size(), 2u);
    expectRect(walk.m_Panels[0].m_Clip->m_Rect, {-100, -100, 200, 200});
    // The inner region covers x 50 to 150, but the outer one ends at 100, so 50 of its width is
    // left. Vertically it lies wholly inside and keeps its 100.
    expectRect(walk.m_Panels[1].m_Clip->m_Rect, {50, -50, 50, 100});
    // isVisible() takes world positions, so the virtual points go through the root's transform
    // first. 150 lies beyond the edge at 100, and 50 lies within it.
    EXPECT_FALSE(clip->isVisible(m_Root->transform().transformPoint({150, 0, 0})));
    EXPECT_TRUE(clip->isVisible(m_Root->transform().transformPoint({50, 0, 0})));
}

TEST_F(WidgetTest, TouchAreaFitsItsWidgets) {
    GameObject* slot = make("Slot");
    GameObject* bubble = make("Bubble", slot, {0, -50, 0});
    bubble->addComponent<TextureWidget>()->setSize(600, 100);
    GameObject* face = make("Face", slot, {-310, 0, 0});
    face->addComponent<TextureWidget>()->setSize(56, 56);
    auto* area = slot->addComponent<TouchArea>();
    area->fitToWidgets();
    // The box encloses both children in the slot's space. The bubble covers x -300 to 300 and y
    // -100 to 0, the face x -338 to -282 and y -28 to 28. Together they reach from -338 to 300 and
    // from -100 to 28, which is 638 by 128.
    EXPECT_EQ(area->box(), (Rect{-338, -100, 638, 128}));
}

}  // namespace
}  // namespace engine::ui

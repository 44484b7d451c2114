/*
 * Checks how the illustration layer matches each new row of pictures to the slots already on
 * screen, and how every slot effect runs and ends. Tests hand rows to the layer through a helper
 * that counts completion callbacks, then step frames of 1/60 s and read the slots. Slots of an old
 * row stay beside the new ones for a short settle, so the slot list depends on how many frames
 * have passed. The effect checks run from a table in which small probe functions turn a slot's
 * state into one number.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/panel.h"
#include "engine/ui/texture_widget.h"
#include "game/screens/story/director_templates.h"
#include "game/stage/illust/ui_base_illust_slot.h"
#include "game/stage/illust/ui_illust.h"
#include "tests/game/stage/stage_fixture.h"

namespace {

using kEFFECT = VNIllustData::kEFFECT;
using kTYPE = VNIllustData::kTYPE;

// Provides three 400 x 300 pictures by name; any other name is a missing picture. The templates
// have to be registered before the layer is pushed from one of them.
struct IllustTest : StageFixture {
    UIIllust* layer = nullptr;
    int callbacks = 0;

    void SetUp() override {
        StageFixture::SetUp();
        DirectorTemplates::Register();
        for (const char* name : {"il_a", "il_b", "il_c"})
            pictures[std::string("Textures/Illust/") + name + ".png"] =
                engine::gfx::Texture::create(400, 300, name);
        gm().Push<UIIllust>(DirectorTemplates::kILLUST);
        layer = gm().GetObject<UIIllust>();
        ASSERT_NE(layer, nullptr);
    }
    void Row(int index, std::vector<VNIllustData> list) {
        layer->UpdateUI(index, list, [this] { ++callbacks; });
    }
    static VNIllustData Picture(const char* name, kEFFECT effect = kEFFECT::None, float duration = 0) {
        VNIllustData data;
        data.IMAGE_NAME = name;
        data.EFFECT = effect;
        data.DURATION = duration;
        return data;
    }
    // Lists the names in slot order, including old slots that are still waiting to be removed.
    std::vector<std::string> Shown() {
        std::vector<std::string> names;
        for (UIBaseIllustSlot* slot : layer->Slots())
            names.push_back(slot->Data().IMAGE_NAME);
        return names;
    }
};

TEST_F(IllustTest, TheSamePictureKeepsItsSlot) {
    Row(1, {Picture("il_a")});
    ASSERT_EQ(layer->Slots().size(), 1u);
    UIBaseIllustSlot* first = layer->Slots()[0];
    game.step();
    EXPECT_EQ(callbacks, 1);
    const int loadsBefore = loads;
    // The row differs only in its effect, so the slot is matched by picture and the fade starts on
    // the existing one.
    Row(2, {Picture("il_a", kEFFECT::FadeIn, 0.5f)});
    ASSERT_EQ(layer->Slots().size(), 1u);
    EXPECT_EQ(layer->Slots()[0], first);
    EXPECT_EQ(first->DataIndex, 1);  // a matched slot keeps its row
    EXPECT_EQ(loads, loadsBefore) << "a picture already shown is not loaded again";
    EXPECT_TRUE(layer->IsEnableDirection());
    game.step(40);
    EXPECT_EQ(callbacks, 2);
    EXPECT_FALSE(layer->IsEnableDirection());
}

TEST_F(IllustTest, OldSlotsGoAfterTheSettle) {
    Row(1, {Picture("il_a")});
    game.step();
    Row(2, {Picture("il_b")});
    ASSERT_EQ(Shown(), (std::vector<std::string>{"il_a", "il_b"}));
    EXPECT_GT(layer->Slots()[1]->m_Panel->depth(), layer->Slots()[0]->m_Panel->depth());
    game.step(2);  // both are drawn for 0.05 s (three frames of 1/60 s)
    EXPECT_EQ(Shown().size(), 2u);
    game.step(2);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"il_b"}));
    EXPECT_EQ(callbacks, 2);

    // Listing the old picture again with a new one keeps only the new row's slot.
    Row(3, {Picture("il_b"), Picture("il_c")});
    // Six frames are 0.1 s, twice the settle time, so the old slots are gone by now.
    game.step(6);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"il_c"}));
}

TEST_F(IllustTest, ARowWithoutIllustrationsDisposesThemAll) {
    Row(1, {Picture("il_a"), Picture("il_b")});
    game.step(6);
    // With nothing new to cover them, the old slots go inside the call; no frame is stepped before
    // the checks.
    Row(2, {});
    EXPECT_TRUE(layer->Slots().empty());
    EXPECT_FALSE(layer->CacheGameObject().activeSelf());
    EXPECT_EQ(callbacks, 2);
}

TEST_F(IllustTest, AVideoSlotSurvivesTheRowsHide) {
    VNIllustData video = Picture("vid_waves");
    video.TYPE = kTYPE::Video;
    Row(1, {video});
    EXPECT_TRUE(layer->IsEnableDirection());
    // 17 frames are about 0.28 s, just short of the end; three more make 0.33 s and pass it.
    game.step(17);  // a video slot runs 0.3 s
    EXPECT_EQ(callbacks, 0);
    game.step(3);
    EXPECT_EQ(callbacks, 1);
    layer->Hide();
    EXPECT_TRUE(layer->CacheGameObject().activeSelf());
    EXPECT_TRUE(layer->Slots()[0]->m_RootOfVideo->activeInHierarchy());
    // A later row without it keeps the video (its name is the row's video) only when it lists it.
    Row(2, {video, Picture("il_a")});
    game.step(6);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"vid_waves", "il_a"}));
    Row(3, {Picture("il_a"), Picture("il_b")});
    game.step(6);
    // The video goes because the row no longer lists it, and il_a goes although it is listed,
    // since it came from an earlier row and the row brings a new picture.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"il_b"}));
    layer->Hide();
    EXPECT_FALSE(layer->CacheGameObject().activeSelf());
}

// m_End is the value expected after the effect has run its full time, m_Finished the one after it
// is cut short. Without an m_FinishProbe, m_Probe reads both.
struct SlotCase {
    const char* m_Name;
    kEFFECT m_Effect;
    float m_Value;
    float (*m_Probe)(UIBaseIllustSlot&);
    float m_End;
    float m_Finished;
    float (*m_FinishProbe)(UIBaseIllustSlot&) = nullptr;  // when another property shows the early end
};

float Alpha(UIBaseIllustSlot& s) {
    return s.m_Texture->alpha();
}
float Scale(UIBaseIllustSlot& s) {
    return s.m_Texture->transform().localScale().x;
}
float Grey(UIBaseIllustSlot& s) {
    return s.m_Texture->color().r;
}
// Gives 1 or 0 so that a yes-or-no state fits the same probe signature as the measured values.
float Clipping(UIBaseIllustSlot& s) {
    return s.m_Panel->clipping() == engine::ui::Clipping::SoftClip ? 1.0f : 0.0f;
}
float PositionX(UIBaseIllustSlot& s) {
    return s.m_Texture->transform().localPosition().x;
}
// Not an angle: 0 means upright within the tolerance, and 1 means any other rotation.
float RotationZ(UIBaseIllustSlot& s) {
    return engine::sameRotation(s.m_Texture->transform().localRotation(), engine::Quat::identity(), 1e-4f)
               ? 0
               : 1;
}

TEST_F(IllustTest, EverySlotEffectEndsAndFinishesInItsEndState) {
    const SlotCase cases[] = {
        {"FadeOut", kEFFECT::FadeOut, 0, Alpha, 0, 0},
        {"FadeIn", kEFFECT::FadeIn, 0, Alpha, 1, 1},
        {"FadeInOut", kEFFECT::FadeInOut, 0, Grey, 0, 0, Alpha},
        {"FadeOutIn", kEFFECT::FadeOutIn, 0, Grey, 1, 1},
        {"ZoomIn", kEFFECT::ZoomIn, 0, Scale, 2, 2},
        {"ZoomOut", kEFFECT::ZoomOut, 3, Scale, 1, 1},
        {"ExtremeZoomIn", kEFFECT::ExtremeZoomIn, 0, Scale, 5, 5},
        {"TurnOn", kEFFECT::TurnOn, 0, Clipping, 0, 0},
        {"TurnOff", kEFFECT::TurnOff, 0, Alpha, 0, 0},
        {"RotateBottomToRight", kEFFECT::RotateBottomToRight, 0, RotationZ, 0, 0},
        {"AppearLeft", kEFFECT::AppearLeft, 0, PositionX, 0, 0},
        {"AppearRight", kEFFECT::AppearRight, 0, PositionX, 0, 0},
    };
    int row = 1;
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // Every case shows il_a, which would keep its slot from the case before. The empty row
        // removes it, so each effect starts on a slot set up anew.
        Row(row++, {});
        VNIllustData data = Picture("il_a", c.m_Effect, 0.5f);
        data.VALUE = c.m_Value;
        Row(row++, {data});
        UIBaseIllustSlot& slot = *layer->Slots()[0];
        slot.m_Texture->transform().setLocalScale({1, 1, 1});
        slot.m_Texture->transform().setLocalPosition({});
        EXPECT_TRUE(slot.IsProgress());
        // 40 frames are about 0.67 s, past the 0.5 s of the effect.
        game.step(40);
        EXPECT_FALSE(slot.IsProgress());
        EXPECT_NEAR(c.m_Probe(slot), c.m_End, 1e-3);

        slot.m_Texture->transform().setLocalScale({1, 1, 1});
        slot.m_Texture->transform().setLocalPosition({});
        // The first run may have left the picture invisible, as FadeOut does, so the slot is reset
        // before the same effect starts again. The slot reference stays valid because the same
        // picture keeps its slot.
        slot.m_Texture->setAlpha(1);
        Row(row++, {data});
        // Ten frames are about 0.17 s of 0.5 s, so the effect is cut short well before its end.
        game.step(10);
        ASSERT_TRUE(layer->IsEnableDirection());
        layer->FinishDirection();
        EXPECT_FALSE(slot.IsProgress());
        EXPECT_FALSE(layer->IsEnableDirection());
        EXPECT_NEAR((c.m_FinishProbe ? c.m_FinishProbe : c.m_Probe)(slot), c.m_Finished, 1e-3);
    }
}

TEST_F(IllustTest, TurnOnOpensTheClipLikeATelevision) {
    Row(1, {Picture("il_a", kEFFECT::TurnOn, 1.0f)});
    UIBaseIllustSlot& slot = *layer->Slots()[0];
    ASSERT_EQ(slot.m_Panel->clipping(), engine::ui::Clipping::SoftClip);
    game.step(15);  // the first half: a line 10 high that widens
    EXPECT_FLOAT_EQ(slot.m_Panel->clipSize().y, 10.0f);
    EXPECT_GT(slot.m_Panel->clipSize().x, 150.0f);
    EXPECT_LT(slot.m_Panel->clipSize().x, 400.0f);
    // 45 frames in all are 0.75 s, the middle of the second half: the width has reached the
    // picture's 400 and the height is still growing towards 300.
    game.step(30);
    EXPECT_FLOAT_EQ(slot.m_Panel->clipSize().x, 400.0f);
    EXPECT_GT(slot.m_Panel->clipSize().y, 100.0f);
    EXPECT_LT(slot.m_Panel->clipSize().y, 250.0f);
    // 62 frames pass the full second, and the clip is taken off rather than left at full size.
    game.step(17);
    EXPECT_EQ(slot.m_Panel->clipping(), engine::ui::Clipping::None);
}

TEST_F(IllustTest, AppearLeftFinishedEarlyJumpsToTheRowsPosition) {
    VNIllustData data = Picture("il_a", kEFFECT::AppearLeft, 1.0f);
    data.POS_X = 30;
    data.POS_Y = -20;
    Row(1, {data});
    UIBaseIllustSlot& slot = *layer->Slots()[0];
    EXPECT_LT(PositionX(slot), -300.0f);  // starts half a screen to the left
    layer->FinishDirection();
    EXPECT_FLOAT_EQ(PositionX(slot), 30.0f);
    EXPECT_FLOAT_EQ(slot.m_Texture->transform().localPosition().y, -20.0f);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(IllustTest, AMissingPictureLeavesTheWidgetEmptyAndFinishes) {
    Row(1, {Picture("il_missing", kEFFECT::FadeIn, 0.2f)});
    UIBaseIllustSlot& slot = *layer->Slots()[0];
    EXPECT_FALSE(slot.m_Texture->enabled());
    // 20 frames are 0.33 s, beyond the 0.2 s fade. The row must complete even with no picture to
    // fade.
    game.step(20);
    EXPECT_EQ(callbacks, 1);
}

}  // namespace

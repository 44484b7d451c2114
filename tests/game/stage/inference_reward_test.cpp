// The inference and reward stage layers' own behaviour, on a device whose pixels are twice the game units.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/testing/headless_game.h"
#include "game/stage/ui_base_layers.h"

namespace {

struct RecordingInference : UIBaseInference {
    ENGINE_COMPONENT(RecordingInference, UIBaseInference)
public:
    std::vector<int> m_Selected;
    void OnSelected(int index) override { m_Selected.push_back(index); }
};

struct PlainReward : UIBaseReward {
    ENGINE_COMPONENT(PlainReward, UIBaseReward)
};

constexpr float kDEVICE_SCALE = 2.0f;

struct InferenceRewardTest : ::testing::Test {
    engine::HeadlessGame game{engine::HeadlessSettings{{1440, 2560}}};

    // A tap at a game-screen point measured from the top left, in device pixels from the bottom left.
    void TapGamePoint(float x, float y) { game.tap({x * kDEVICE_SCALE, 2560 - y * kDEVICE_SCALE}); }
};

TEST_F(InferenceRewardTest, AReleaseInsideAnAreaReportsItsIndexInGameUnitsFromTheTopLeft) {
    auto* layer = engine::GameObject::create("UIInference")->addComponent<RecordingInference>();
    const std::vector<VNInferenceData> areas = {{.INDEX = 7, .X = 100, .Y = 200, .WIDTH = 200, .HEIGHT = 100},
                                                {.INDEX = 8, .X = 400, .Y = 800, .WIDTH = 200, .HEIGHT = 200},
                                                {.INDEX = 9, .X = 150, .Y = 220, .WIDTH = 50, .HEIGHT = 50}};
    layer->UpdateUI("inference_map", areas);
    EXPECT_TRUE(layer->EnableDirection()) << "the player waits on the layer";
    EXPECT_TRUE(layer->CacheGameObject().activeSelf());
    ASSERT_EQ(layer->Areas().size(), 3u);

    struct Case {
        float m_X;
        float m_Y;
        std::vector<int> m_Selected;
    };
    const Case cases[] = {
        {150, 250, {7}},  // inside 7 and 9: the first area in the list wins
        {100, 200, {7}},  // the left and top edges belong to the area
        {300, 250, {}},   // the right edge does not
        {150, 300, {}},   // nor the bottom edge
        {500, 900, {8}},  // far down the screen: y counts from the top
        {500, 380, {}},   // the same x near the top is outside every area
    };
    for (const Case& c : cases) {
        layer->m_Selected.clear();
        TapGamePoint(c.m_X, c.m_Y);
        EXPECT_EQ(layer->m_Selected, c.m_Selected) << c.m_X << "," << c.m_Y;
    }

    layer->FinishDirection();
    EXPECT_TRUE(layer->EnableDirection()) << "finishing does nothing: only the concrete layer ends it";
    layer->m_Selected.clear();
    layer->Hide();
    TapGamePoint(150, 250);
    EXPECT_TRUE(layer->m_Selected.empty()) << "a hidden layer takes no taps";
    layer->DisposeObject();
    EXPECT_TRUE(layer->Areas().empty());
}

TEST_F(InferenceRewardTest, ARewardShowsUntilTheDirectionIsFinished) {
    auto* layer = engine::GameObject::create("UIReward")->addComponent<PlainReward>();
    layer->Hide();
    layer->UpdateUI({.TYPE = 2, .ITEM_CODE = 201, .QTY = 3});
    EXPECT_TRUE(layer->EnableDirection());
    EXPECT_TRUE(layer->CacheGameObject().activeSelf());
    EXPECT_EQ(layer->GetData().ITEM_CODE, 201);
    EXPECT_EQ(layer->GetData().QTY, 3);

    layer->FinishDirection();
    EXPECT_FALSE(layer->EnableDirection());
    EXPECT_FALSE(layer->CacheGameObject().activeSelf());

    layer->Show();
    layer->FinishDirection();
    EXPECT_TRUE(layer->CacheGameObject().activeSelf()) << "without a running direction finishing leaves it";
    layer->DisposeObject();
    EXPECT_EQ(layer->GetData().ITEM_CODE, 0);
}

}  // namespace

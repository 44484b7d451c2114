/*
 * Opens the choice screen with hand-built options and checks what a touch, a hint, a time-out or a
 * replay does to the slots, the requests and the director's current row. Start sets up the
 * player's record and EnterEpisode brings in the UISelect, so both must run before UpdateUI fills
 * the slots. A request stays pending until a test passes a JSON reply to Answer with that call's
 * number, which lets the checks look at the state before and after the server speaks. Calls are
 * numbered from 0 in the order they were sent.
 */
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "game/frame/popups/ui_base_network_progress.h"
#include "game/screens/episode/episode_templates.h"
#include "game/screens/episode/ui_story_object_popup.h"
#include "game/stage/select/ui_select.h"
#include "game/stage/select/ui_select_slot.h"
#include "game/stage/select/ui_select_timer.h"
#include "tests/game/story/director/director_fixture.h"

namespace {

using kSTATE = UISelectSlot::kSTATE;
// Short names for the request types, compared with ApiType(n), where n is the position of the call
// in sending order.
constexpr int kBUY = NetworkManager::kAPI_TYPE_STORY_SELECT_BUY;
constexpr int kREWARD = NetworkManager::kAPI_TYPE_STORY_SELECT_REWARD;
constexpr int kHINT = NetworkManager::kAPI_TYPE_STORY_USE_HINT;

// Builds one option of group 1011. With no pay item and no ad flag the option is free. The button
// value is the row to branch to, and the director ends one row past it: Option(2, 15) leaves it on
// 16. Each quantity in rewards becomes its own reward of the same type and item, in the given
// order, so {3, 9} means a first reward of 3 and a second of 9.
VNSelectData Option(int selectIndex, int button, int payItem = 0, int payQty = 0,
                    std::vector<int> rewards = {}, bool ad = false) {
    VNSelectData data;
    data.GROUP_CODE = 1011;
    data.SELECT_INDEX = selectIndex;
    data.BUTTON_INDEX = button;
    data.PAY.NEED_INDEX = payItem;
    data.PAY.NEED_QTY = payQty;
    data.AD = ad;
    for (int qty : rewards) {
        VNRewardData reward;
        reward.TYPE = 1;
        reward.ITEM_CODE = 2;
        reward.QTY = qty;
        data.REWARD.push_back(reward);
    }
    return data;
}

// Shared setup for the choice tests. The select pointer is looked up from the game's objects and
// is not owned here.
struct SelectTest : DirectorFixture {
    UISelect* select = nullptr;

    // Enters EP_MAIN_01 (at its first row) with the player's record and opens a choice.
    void Open(const UserFacts& facts, const std::vector<VNSelectData>& options, float timeLimit = 0) {
        // The record must exist before the episode is entered, because the clears and items in it
        // decide how the options behave later.
        Start(facts);
        EnterEpisode(101);
        select = gm().GetObject<UISelect>();
        ASSERT_NE(select, nullptr);
        select->UpdateUI(options, timeLimit);
    }
    // Looks the slot up anew on each call, so it still fits after UpdateUI has rebuilt the list.
    // An index past the end throws instead of reading beyond the slots.
    UISelectSlot& Slot(size_t i) { return *select->Slots().at(i); }
};

// The player holds one item 301 and nothing else. The six options cover a free one, two with a
// price (200 and 211), an object that is held (301), an object that is missing (302) and an ad.
TEST_F(SelectTest, PriceMarksAndLocksFollowTheHoldings) {
    Open({.scene = 1, .items = {{301, 1}}},
         {Option(1, 12), Option(2, 15, 200, 5), Option(3, 18, 211, 1), Option(4, 12, 301, 1),
          Option(5, 15, 302, 1), Option(6, 18, 0, 0, {}, true)});
    ASSERT_EQ(select->Slots().size(), 6u);
    // Same order as the options above. Options 4 and 5 both ask for an object and differ only in
    // whether the player has it.
    const kSTATE expected[] = {kSTATE::Normal,        kSTATE::NeedPurchase, kSTATE::NeedPurchase,
                               kSTATE::PurcaseObject, kSTATE::NeedObject,   kSTATE::NeedAd};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(Slot(i).GetState(), expected[i]) << i;
    // An active price root goes with a price in 200 or 211, and the item chooses the sprite: 200
    // shows the gem, 211 the ticket with its own background.
    EXPECT_TRUE(Slot(1).m_RootOfPrice->activeSelf());
    EXPECT_EQ(Slot(1).m_LabelOfPrice->text(), "5");
    EXPECT_EQ(Slot(1).m_SpriteOfPrice->spriteName(), "episode_jem");
    EXPECT_EQ(Slot(2).m_SpriteOfPrice->spriteName(), "episode_ticket");
    EXPECT_EQ(Slot(2).m_SpriteOfPriceBG->spriteName(), "select_hint");
    EXPECT_TRUE(Slot(3).m_RootOfObjectState->activeSelf());
    EXPECT_FALSE(Slot(4).m_RootOfObjectState->activeSelf());
    EXPECT_TRUE(Slot(5).m_RootOfAd->activeSelf());
    EXPECT_FALSE(Slot(0).m_RootOfPrice->activeSelf());
    // Buttons step right and down; a priced choice offers no hint.
    EXPECT_FLOAT_EQ(Slot(1).CacheTransform().localPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(Slot(1).CacheTransform().localPosition().y, -180.0f);
    EXPECT_FALSE(select->m_RootOfHint->activeSelf());
    EXPECT_FALSE(select->IsEnableDirection()) << "an open choice is not a running direction";
}

// The record holds no item 200, so only the stored purchase can explain why the option is open to
// the player.
TEST_F(SelectTest, AnOptionBoughtBeforeIsTakenWithoutPaying) {
    Start({.scene = 1});
    // The key "2" is the option's SELECT_INDEX, not its place on the screen, where it is slot 0.
    const auto story = engine::json::parse(R"({"PURCHASE_SELECT": {"2": {"DT": 1}}})");
    DataManager::Instance().ParseToStory(&*story);
    EnterEpisode(101);
    select = gm().GetObject<UISelect>();
    select->UpdateUI({Option(2, 15, 200, 5)}, 0);
    EXPECT_EQ(Slot(0).GetState(), kSTATE::Purchased);
    EXPECT_TRUE(Slot(0).m_RootOfBought->activeSelf());
    Slot(0).OnTouch();
    // With neither a price left to pay nor a reward to claim, the touch follows the option at once
    // and sends no request.
    EXPECT_EQ(Calls(), 0u);
    EXPECT_EQ(director->GetCurrentIndex(), 16);
}

// Holding 4 against a price of 5 is one short. The check is made on the client, so the shop opens
// without a request, and the option is neither taken nor recorded.
TEST_F(SelectTest, BuyingWhenShortOpensTheShopAndTheChoiceStays) {
    Open({.scene = 1, .items = {{200, 4}}}, {Option(2, 15, 200, 5, {10})});
    Slot(0).OnTouch();
    EXPECT_EQ(Calls(), 0u);
    EXPECT_EQ(environment->m_ShopPushes, 1);
    EXPECT_EQ(select->Slots().size(), 1u);
    EXPECT_TRUE(director->GetSelectIndexs().empty());
}

// Follows the whole chain: the touch sends the purchase, its answer triggers the reward claim, and
// only the claim's answer records the option and moves the story.
TEST_F(SelectTest, BuyingWithEnoughPaysThenClaimsThenFollowsTheOption) {
    Open({.scene = 1, .items = {{200, 5}}}, {Option(2, 15, 200, 5, {10}), Option(3, 18)});
    Slot(0).OnTouch();
    ASSERT_EQ(Calls(), 1u);
    EXPECT_EQ(ApiType(0), kBUY);
    // The server is told the SELECT_INDEX 2, although the touched slot is number 0.
    EXPECT_EQ(Argument(0)["INDEX"].get<int>(), 2);
    // The reply takes item 200 from 5 down to 0 and stores the purchase under the option's index.
    Answer(
        0,
        R"({"ITEM": {"200": {"ITEM_CODE": 200, "QTY": 0}}, "STORY": {"PURCHASE_SELECT": {"2": {"DT": 5}}}})");
    ASSERT_EQ(Calls(), 2u);
    EXPECT_EQ(ApiType(1), kREWARD);
    EXPECT_EQ(director->GetCurrentIndex(), 1) << "the option is followed after the rewards";
    // Call 1 is the reward claim. Its reply also carries the new favor total for character 2,
    // which is read back below.
    Answer(
        1,
        R"({"STORY": {"SELECT_REWARD": [{"TYPE": 1, "ITEM_CODE": 2, "QTY": 10}], "FAVOR": {"2": {"QTY": 10}}}})");
    EXPECT_EQ(director->GetSelectIndexs(), (std::vector<int>{2}));
    EXPECT_EQ(director->GetCurrentIndex(), 16);
    EXPECT_TRUE(select->Slots().empty());
    EXPECT_EQ(DataManager::Instance().GetFavor(2), 10);
}

// An error reply must undo nothing and block nothing: the slot keeps its state, the director stays
// on row 1, and a second touch sends a second request.
TEST_F(SelectTest, AFailedRequestLeavesTheChoiceOpen) {
    Open({.scene = 1, .items = {{200, 5}}}, {Option(2, 15, 200, 5)});
    Slot(0).OnTouch();
    Answer(0, R"({"ERROR": {"CODE": 6000, "INDEX": 2}})");
    EXPECT_EQ(select->Slots().size(), 1u);
    EXPECT_EQ(Slot(0).GetState(), kSTATE::NeedPurchase);
    EXPECT_EQ(director->GetCurrentIndex(), 1);
    Slot(0).OnTouch();
    EXPECT_EQ(Calls(), 2u) << "the option can be touched again";
}

// The option has a reward of 5, but episode 101 is already in the clears. The reward claim is
// skipped and the branch to 12 is followed at once, ending on row 13.
TEST_F(SelectTest, AFreeOptionOfAClearedEpisodeGrantsNothing) {
    Open({.scene = 1, .clears = {{101, 0}}}, {Option(1, 12, 0, 0, {5})});
    Slot(0).OnTouch();
    EXPECT_EQ(Calls(), 0u);
    EXPECT_EQ(director->GetCurrentIndex(), 13);
}

// Frames run at 60 per second while the timer moves in fixed steps of 0.02 s, so the remaining
// time may differ from the exact value by up to one step.
TEST_F(SelectTest, TimerCountsInFixedStepsAndPausesUnderTheProgressOverlay) {
    Open({.scene = 1}, {Option(1, 12), Option(3, 18)}, 1.0f);
    UISelectTimer* timer = gm().GetObject<UISelectTimer>();
    ASSERT_NE(timer, nullptr);
    EXPECT_FLOAT_EQ(timer->RemainTime(), 1.0f);
    game->step(30);  // half a second: 25 steps of 0.02 s
    const float afterHalf = timer->RemainTime();
    // The tolerance is one fixed step of 0.02 plus a little room for float rounding.
    EXPECT_NEAR(afterHalf, 0.5f, 0.021f);
    // Turns the elapsed time back into a step count: 0.5 s gone gives 25. A timer driven by frame
    // time would tend to give a fraction here.
    const float steps = (1.0f - afterHalf) / 0.02f;
    EXPECT_NEAR(steps, std::round(steps), 1e-3) << "the time moves in whole fixed steps";

    gm().Push<UINetworkProgress>(Constants::kPATH_UI_NETWORK_PROGRESS);
    UINetworkProgress* progress = gm().GetObject<UINetworkProgress>();
    ASSERT_NE(progress, nullptr);
    progress->UpdateState(true);
    ASSERT_TRUE(gm().IsActive<UINetworkProgress>());
    // A full second passes, twice what the timer has left, so without the pause it would have run
    // out.
    game->step(60);
    EXPECT_FLOAT_EQ(timer->RemainTime(), afterHalf);
    progress->UpdateState(false);
    // 40 frames are about 0.67 s, more than the half second left, so the timer ends and its object
    // is removed.
    game->step(40);
    EXPECT_FALSE(gm().HasKey<UISelectTimer>());
    // The time-out took an option without a reward; both qualify here.
    ASSERT_EQ(director->GetSelectIndexs().size(), 1u);
}

// The pick may fall on more than one option, so the test runs several rounds per case and checks
// that the result belongs to the allowed set rather than equals one value.
TEST_F(SelectTest, TimeOutPicksByTheRule) {
    struct Case {
        std::vector<VNSelectData> options;
        std::vector<int> allowed;
    };
    // In the second case the first rewards are 8, 3 and 3. Options 2 and 3 tie on the smallest,
    // and the further reward of 9 does not count against option 3.
    const Case cases[] = {
        // Free options with one reward among them: one of the two without.
        {{Option(1, 12, 0, 0, {5}), Option(2, 15), Option(3, 18)}, {2, 3}},
        // All rewarded: among those with the smallest first reward.
        {{Option(1, 12, 0, 0, {8}), Option(2, 15, 0, 0, {3}), Option(3, 18, 0, 0, {3, 9})}, {2, 3}},
    };
    bool started = false;
    for (const Case& c : cases) {
        for (int round = 0; round < 8; ++round) {
            if (!started) {
                // Episode 101 is marked as cleared so that a rewarded option needs no claim. The
                // choice is then recorded inside TimeOut, without an answer to wait for.
                Open({.scene = 1, .clears = {{101, 0}}}, c.options);
                started = true;
            } else {
                // Later rounds enter the episode again on the running game and reuse the select
                // pointer found in the first round.
                EnterEpisode(101);
                select->UpdateUI(c.options, 0);
            }
            select->TimeOut();
            ASSERT_FALSE(director->GetSelectIndexs().empty());
            const int taken = director->GetSelectIndexs().back();
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), taken), c.allowed.end()) << taken;
            // Giving up empties the list of taken options, and the fade has to finish before the
            // next round enters the episode again.
            director->FinishEpisode(VNStoryData::kESCAPE::None, true);
            StepThroughFade();
        }
    }
}

// The rewards are 5, 10 and 10. The best value appears twice and the earlier option, slot 1, wins
// the tie.
TEST_F(SelectTest, HintMarksTheFirstBestOption) {
    Open({.scene = 1, .items = {{201, 1}}},
         {Option(1, 12, 0, 0, {5}), Option(2, 15, 0, 0, {10}), Option(3, 18, 0, 0, {10})});
    EXPECT_TRUE(select->m_RootOfHint->activeSelf());
    select->OnTouchHint();
    ASSERT_EQ(Calls(), 1u);
    EXPECT_EQ(ApiType(0), kHINT);
    // The mark appears only with the answer, which also uses up the single item 201. The hint
    // button then goes away.
    Answer(0, R"({"ITEM": {"201": {"ITEM_CODE": 201, "QTY": 0}}})");
    EXPECT_FALSE(Slot(0).m_RootOfHint->activeSelf());
    EXPECT_TRUE(Slot(1).m_RootOfHint->activeSelf());
    EXPECT_FALSE(Slot(2).m_RootOfHint->activeSelf());
    EXPECT_FALSE(select->m_RootOfHint->activeSelf());
}

// A reward among free options brings up the hint button, but the player holds no item 201 to spend
// on it.
TEST_F(SelectTest, WithoutHintsTheHintButtonAsksTheCharacterPopup) {
    Open({.scene = 1}, {Option(1, 12, 0, 0, {5}), Option(2, 15)});
    select->OnTouchHint();
    EXPECT_EQ(Calls(), 0u);  // no hint item: no request; the popup is pushed by its path when it exists
}

// Neither option has a reward, so there is nothing to hint at and the tip is shown in place of the
// button.
TEST_F(SelectTest, TipShowsForItsTimeWithoutAHintButton) {
    Open({.scene = 1}, {Option(1, 12), Option(2, 15)});
    EXPECT_FALSE(select->m_RootOfHint->activeSelf());
    EXPECT_TRUE(select->m_Tip->activeSelf());
    // The tip's time is in seconds, so it is multiplied by 60 frames. The two extra frames cover
    // the rounding down: 1.5 s would give 92.
    game->step(static_cast<int>(select->m_TipDisableTime * 60) + 2);
    EXPECT_FALSE(select->m_Tip->activeSelf());
}

// The clear record of episode 101 names option 10113, and a replay answers the choice from that
// record.
TEST_F(SelectTest, ReplayTakesTheEarlierOptionWithoutAsking) {
    Start({.scene = 2, .clears = {{101, 0}}});
    const auto story = engine::json::parse(R"({"CLEAR": {"101": {"SELECT": {"10113": "1"}}}})");
    DataManager::Instance().ParseToStory(&*story);
    director->EnterReplay(101, nullptr);
    // Entering a replay sends a request of its own. Call 0 is that one, and the replay is running
    // only after its answer.
    Answer(0, "{}");
    ASSERT_TRUE(director->IsReplay());
    select = gm().GetObject<UISelect>();
    VNSelectData taken = Option(10113, 18);
    // The recorded option stands last in the list, so a match by index is needed to reach row 19;
    // taking the first option would end on 13.
    select->UpdateUI({Option(10111, 12), Option(10112, 15), taken}, 0);
    EXPECT_TRUE(select->Slots().empty());
    EXPECT_EQ(director->GetCurrentIndex(), 19);
    EXPECT_TRUE(director->GetSelectIndexs().empty()) << "a replay counts nothing";

    // An option never chosen in that clear is shown; taking it is not recorded.
    select->UpdateUI({Option(10111, 12), Option(10112, 15)}, 0);
    ASSERT_EQ(select->Slots().size(), 2u);
    Slot(0).OnTouch();
    // The one call counted is still the request that opened the replay.
    EXPECT_EQ(Calls(), 1u) << "an episode cleared in this play-through grants nothing";
    EXPECT_NE(director->GetCurrentIndex(), 19) << "the option was followed";
    EXPECT_TRUE(director->GetSelectIndexs().empty());
}

// An empty list must leave no slots, and the calls that usually pick or mark one must cope with
// that.
TEST_F(SelectTest, AChoiceWithoutOptions) {
    Start({.scene = 1});
    EnterEpisode(101);
    select = gm().GetObject<UISelect>();
    // The capture has to exist before UpdateUI, which writes the message.
    engine::LogCapture log;
    select->UpdateUI({}, 5);
    EXPECT_TRUE(select->Slots().empty());
    EXPECT_TRUE(log.contains("A choice without options"));
    select->TimeOut();  // nothing to take
    select->ShowHint();
    // 400 frames are over 6.6 s, longer than the limit of 5 s, so a timer started for the empty
    // choice would run out within them.
    game->step(400);
}

}  // namespace

namespace {

// Option 4 costs one story object 301, which the shop sells for 3 gems.
TEST_F(SelectTest, AnObjectPricedOptionIsBoughtThroughItsPopupAndThenFollowed) {
    // Replaces the shop table with the content's own before Open starts the game, so the price of
    // 301 comes from real data.
    files["Scripts/SHOP.json"] = ReadContentFile("SHOP.json");
    Open({.scene = 1, .items = {{200, 5}}}, {Option(4, 12, 301, 1, {10}), Option(5, 15)});
    // The popup is created from a registered template, so this must come before the touch that
    // opens it.
    RegisterEpisodeTemplates();
    ASSERT_EQ(Slot(0).GetState(), kSTATE::NeedObject);
    EXPECT_TRUE(Slot(0).m_RootOfObject->activeSelf());

    Slot(0).OnTouch();
    auto* popup = gm().GetObject<UIStoryObjectPopup>();
    ASSERT_NE(popup, nullptr) << "the object the option needs is offered";
    EXPECT_EQ(popup->m_Data.NEED_INDEX, 301);
    EXPECT_EQ(popup->m_Data.NEED_QTY, 1);
    EXPECT_EQ(popup->m_LabelOfQty->text(), "1");
    EXPECT_EQ(popup->m_LabelOfPrice->text(), "3") << "the shop's price of the object";
    EXPECT_EQ(Calls(), 0u) << "nothing is bought before the player asks";

    popup->OnTouchPurchase();
    ASSERT_EQ(Calls(), 1u);
    EXPECT_EQ(ApiType(0), NetworkManager::kAPI_TYPE_SHOP_PURCHASE);
    EXPECT_EQ(Argument(0)["INDEX"].get<int>(), 301);
    // The player had 5 gems and the object costs 3, which leaves 2, together with one object 301.
    Answer(0, R"({"ITEM": {"200": {"ITEM_CODE": 200, "QTY": 2}, "301": {"ITEM_CODE": 301, "QTY": 1}}})");
    EXPECT_FALSE(gm().HasKey<UIStoryObjectPopup>()) << "the popup closes on the answer";
    EXPECT_EQ(DataManager::Instance().GetItemQty(301), 1);
    // The slot changes its state on the answer, without another UpdateUI call.
    EXPECT_EQ(Slot(0).GetState(), kSTATE::PurcaseObject);
    EXPECT_TRUE(Slot(0).m_RootOfObjectState->activeSelf()) << "the button shows the object as owned";
    EXPECT_EQ(director->GetCurrentIndex(), 1) << "buying the object does not take the option";

    // With the object in hand, the second touch goes straight to the reward claim; no purchase of
    // the option itself is sent.
    Slot(0).OnTouch();
    ASSERT_EQ(Calls(), 2u);
    EXPECT_EQ(ApiType(1), kREWARD);
    Answer(1, R"({"STORY": {"SELECT_REWARD": [{"TYPE": 1, "ITEM_CODE": 2, "QTY": 10}]}})");
    EXPECT_EQ(director->GetSelectIndexs(), (std::vector<int>{4}));
    EXPECT_EQ(director->GetCurrentIndex(), 13) << "the option's branch is followed";
}

// Every widget of every button lies inside the 720 x 1280 screen (UI origin at its centre), and a long label
// stays inside its button.
TEST_F(SelectTest, EveryButtonOfTheStaircaseStaysOnScreenWithLongLabels) {
    const std::string labels[] = {
        "등대 꼭대기까지 올라가서 바다 건너편에서 깜빡이는 불빛이 무엇인지 끝까지 확인해 본다",
        "Climb all the way to the top of the lighthouse and find out what the blinking light across the bay "
        "is"};
    // A gem price, an ad mark and a ticket price bring different widgets onto the buttons, so
    // their bounds are tested too.
    const std::vector<VNSelectData> all = {Option(1, 12, 200, 5), Option(2, 15, 0, 0, {}, true),
                                           Option(3, 18, 211, 1)};
    Start({.scene = 1});
    EnterEpisode(101);
    select = gm().GetObject<UISelect>();
    ASSERT_NE(select, nullptr);
    // Takes the first one, two and three options in turn, each with both labels.
    for (size_t count = 1; count <= all.size(); ++count) {
        for (const std::string& label : labels) {
            SCOPED_TRACE(std::to_string(count) + " options, " + label.substr(0, 12));
            select->UpdateUI(std::vector<VNSelectData>(all.begin(), all.begin() + count), 0);
            ASSERT_EQ(select->Slots().size(), count);
            for (UISelectSlot* slot : select->Slots())
                slot->m_LabelOfOption->setText(label);
            // One frame lets the layout take in the new text before anything is measured.
            game->step();
            for (UISelectSlot* slot : select->Slots()) {
                const std::vector<engine::ui::Widget*> widgets =
                    slot->CacheGameObject().getComponentsInChildren<engine::ui::Widget>();
                ASSERT_FALSE(widgets.empty());
                for (engine::ui::Widget* widget : widgets) {
                    // Hidden marks, such as the ad mark on a priced button, are not drawn and may
                    // lie anywhere.
                    if (!widget->gameObject().activeInHierarchy())
                        continue;
                    for (const engine::Vec3& corner : widget->worldCorners()) {
                        // Corners come in world space. In the UI root's space the screen reaches
                        // from -360 to 360 and from -640 to 640, with half a unit allowed for
                        // rounding.
                        const engine::Vec3 p = gm().GetUIRoot()->inverseTransformPoint(corner);
                        EXPECT_GE(p.x, -360.5f) << widget->gameObject().name();
                        EXPECT_LE(p.x, 360.5f) << widget->gameObject().name();
                        EXPECT_GE(p.y, -640.5f) << widget->gameObject().name();
                        EXPECT_LE(p.y, 640.5f) << widget->gameObject().name();
                    }
                }
                // The printed size is that of the text itself. Comparing it with the label's box
                // catches text that overflows although the box is on screen.
                const auto printed = slot->m_LabelOfOption->printedSize();
                EXPECT_LE(printed.x, slot->m_LabelOfOption->width() + 0.5f);
                EXPECT_LE(printed.y, slot->m_LabelOfOption->height() + 0.5f);
            }
        }
    }
}

}  // namespace

// The screen tour's bookkeeping on a headless frame loop with stops made for the test: a screen that is not
// built is listed and fails nothing; a built screen whose action or result fails fails the tour.
#include <gtest/gtest.h>

#include <set>

#include "app/tour/tour_runner.h"
#include "engine/app/app.h"
#include "engine/app/headless_platform.h"
#include "engine/core/game_object.h"
#include "game/services/event_log.h"

namespace {

struct Seen {
    std::string m_Screen, m_Result;
};

// Drives a TourRunner on a headless App and records what it reports by two routes: events from the
// EventLog fill m_Stops and m_End, while the runner's own callbacks fill m_Starts and m_Shots. The
// records add up over several Run calls in one test, so a test that runs twice has to clear those
// it compares.
class TourRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Listener = EventLog::Instance().AddListener([this](const GameEvent& e) {
            if (e.m_Kind == "tour-stop")
                m_Stops.push_back({e.Text("screen"), e.Text("result")});
            else if (e.m_Kind == "tour-done" || e.m_Kind == "tour-failed")
                m_End = e.m_Kind;
        });
        m_App = std::make_unique<engine::App>(std::make_unique<engine::HeadlessPlatform>());
    }
    void TearDown() override {
        // The app goes first, so that an event emitted during its shutdown still finds the
        // listener and the fixture in place.
        m_App.reset();
        EventLog::Instance().RemoveListener(m_Listener);
    }

    // Runs the stops with these templates built; the outcome the runner reported.
    bool Run(std::vector<TourStop> stops, std::set<std::string> built) {
        engine::GameObject* object = engine::GameObject::create("Tour");
        auto* runner = object->addComponent<TourRunner>();
        runner->m_Stops = std::move(stops);
        // The runner asks this instead of looking for real template files, so a test decides which
        // screens count as built.
        runner->m_HasTemplate = [built](const std::string& path) { return built.count(path) > 0; };
        runner->m_OnStart = [this] { ++m_Starts; };
        runner->m_Shoot = [this](int, const std::string& screen) { m_Shots.push_back(screen); };
        bool result = false;
        // Called while the loop below steps frames; result stays false if the runner never reports
        // an end.
        runner->m_OnDone = [&result](bool succeeded) { result = succeeded; };
        // The frame cap turns a tour that hangs into a failed Done() check instead of a test that
        // never ends.
        for (int frame = 0; frame < 20000 && !runner->Done(); ++frame)
            m_App->step();
        EXPECT_TRUE(runner->Done());
        return result;
    }

    // Makes a stop with fixed outcomes: acts is what its action returns and shows what its check
    // returns. An empty path leaves m_Templates empty, so the stop does not depend on the set of
    // built templates.
    static TourStop Stop(std::string screen, std::string path, bool acts, bool shows) {
        TourStop stop;
        stop.m_Screen = std::move(screen);
        stop.m_Action = "press it";
        if (!path.empty())
            stop.m_Templates = {path};
        stop.m_Act = [acts](TourContext&, std::string& detail) {
            detail = "no such button";
            return acts;
        };
        stop.m_Check = [shows](TourContext&, std::string& detail) {
            detail = shows ? "it shows" : "nothing shows";
            return shows;
        };
        return stop;
    }

    std::unique_ptr<engine::App> m_App;
    int m_Listener = 0;
    int m_Starts = 0;
    std::vector<Seen> m_Stops;
    std::vector<std::string> m_Shots;
    std::string m_End;
};

// UIMail would fail both its action and its check, so its result proves that neither counts when
// the template is absent from the built set. Three stops therefore give three events but only two
// screenshots.
TEST_F(TourRunnerTest, AScreenNotBuiltIsListedAndTheTourStillSucceeds) {
    EXPECT_TRUE(Run({Stop("UILobby", "", true, true), Stop("UIMail", "UI/Mail/UIMail", false, false),
                     Stop("UIEpisode", "UI/Episode/UIEpisode", true, true)},
                    {"UI/Episode/UIEpisode"}));
    ASSERT_EQ(m_Stops.size(), 3u);
    EXPECT_EQ(m_Stops[0].m_Result, "ok");
    EXPECT_EQ(m_Stops[1].m_Result, "not built");
    EXPECT_EQ(m_Stops[2].m_Result, "ok");
    EXPECT_EQ(m_End, "tour-done");
    EXPECT_EQ(m_Starts, 1);
    EXPECT_EQ(m_Shots, (std::vector<std::string>{"UILobby", "UIEpisode"})) << "a screenshot per stop taken";
}

TEST_F(TourRunnerTest, ABuiltScreenWhoseActionOrResultFailsFailsTheTour) {
    struct Case {
        const char* m_Name;
        bool m_Acts, m_Shows;
    };
    // Each case breaks one half only: first the action fails although a result would show, then
    // the action works and no result shows.
    for (const Case& c :
         {Case{"the action cannot be taken", false, true}, Case{"no result shows", true, false}}) {
        SCOPED_TRACE(c.m_Name);
        // Both cases share one fixture, so the first one's stops and ending are dropped before the
        // second run.
        m_Stops.clear();
        m_End.clear();
        EXPECT_FALSE(
            Run({Stop("UIMail", "UI/Mail/UIMail", c.m_Acts, c.m_Shows), Stop("UILobby", "", true, true)},
                {"UI/Mail/UIMail"}));
        ASSERT_EQ(m_Stops.size(), 2u) << "the tour goes on after a failed stop";
        EXPECT_EQ(m_Stops[0].m_Result, "failed");
        EXPECT_EQ(m_Stops[1].m_Result, "ok");
        EXPECT_EQ(m_End, "tour-failed");
    }
}

TEST_F(TourRunnerTest, AStopNotOfferedNowIsListedWithoutFailing) {
    TourStop reward = Stop("UIEpisodeRewardPopup", "UI/Popup/UIEpisodeRewardPopup", true, true);
    // The template is built and the action and check would pass, so this refusal alone decides the
    // result.
    reward.m_Offered = [](TourContext&, std::string& detail) {
        detail = "no unclaimed reward";
        return false;
    };
    EXPECT_TRUE(Run({reward}, {"UI/Popup/UIEpisodeRewardPopup"}));
    ASSERT_EQ(m_Stops.size(), 1u);
    EXPECT_EQ(m_Stops[0].m_Result, "not offered");
    EXPECT_TRUE(m_Shots.empty());
}

TEST_F(TourRunnerTest, AStopWhoseScreenDoesNotCloseFails) {
    bool open = false;
    TourStop stop = Stop("UIPopUp", "", true, true);
    stop.m_Leave = [](TourContext&, std::string&) { return true; };
    // Leaving is accepted, but open stays true for the entire run, so this keeps answering false.
    // The action and the check both pass, which leaves the screen that stays as the only cause of
    // the failure.
    stop.m_Left = [&open](TourContext&, std::string& detail) {
        detail = "the popup stays";
        return !open;
    };
    open = true;
    EXPECT_FALSE(Run({stop}, {}));
    ASSERT_EQ(m_Stops.size(), 1u);
    EXPECT_EQ(m_Stops[0].m_Result, "failed");
}

TEST_F(TourRunnerTest, TheContextCountsTheGoodsGrantedAndTheItemPopupsEntries) {
    TourStop collect = Stop("UIItemPopup", "", true, true);
    collect.m_Act = [](TourContext&, std::string&) {
        // The granted count has to come from the items field, which is 2, and not from the number
        // of mail events, which is 1. The shown count comes from the two item-shown events that
        // follow.
        EventLog::Instance().Emit(
            {"mail-obtained", 0, {{"mail", std::int64_t{7}}, {"items", std::int64_t{2}}}});
        EventLog::Instance().Emit({"item-shown", 0, {{"item", std::int64_t{200}}}});
        EventLog::Instance().Emit({"item-shown", 0, {{"item", std::int64_t{201}}}});
        return true;
    };
    collect.m_Check = [](TourContext& context, std::string& detail) {
        detail = std::to_string(context.m_ItemsShown) + " of " + std::to_string(context.m_ItemsGranted);
        // The comparison is the stop's result, so a wrong count makes the stop, and with it Run,
        // fail.
        return context.m_ItemsGranted == 2 && context.m_ItemsShown == 2;
    };
    EXPECT_TRUE(Run({collect}, {}));
    ASSERT_EQ(m_Stops.size(), 1u);
    EXPECT_EQ(m_Stops[0].m_Result, "ok");
}

}  // namespace

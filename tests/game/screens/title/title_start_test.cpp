// The title's touch to start (the reminder start and the activity heartbeat before the lobby, nothing of it
// over a live lobby) and the ending rule its character pictures follow.
#include <gtest/gtest.h>

#include <string>

#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_writer.h"
#include "game/screens/title/ui_title.h"
#include "game/tables/asset_bundle_setting.h"
#include "game/tables/resource_manager.h"
#include "tests/game/environment/environment_fixture.h"

// Stands in for the lobby screen, which the title knows only by its class name.
class UILobby : public SLayer {
    ENGINE_COMPONENT(UILobby, SLayer)
public:
    void DisposeObject() override { SLayer::DisposeObject(); }
};

namespace {

constexpr std::int64_t kNOW = 10'000'000;

// Counts what OnTouchStart sets off: the two static hooks bump counters, and the heartbeat is read
// from the recorded server calls. SetUp's player was last active at 1000 with the clock at
// 10,000,000, far more than a minute ago, so a heartbeat is due unless a test signs in again.
class TitleStartTest : public EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        m_Title = engine::GameObject::create("UITitle")->addComponent<UITitle>();
        UITitle::s_StartPush = [this] { ++m_PushStarts; };
        UITitle::s_EnterLobby = [this] { ++m_LobbyEntries; };
        SetStatus(kNOW);
        SignIn(R"({"ACTIVE_DT": 1000})");
    }
    void TearDown() override {
        // The hooks are static and capture this fixture, so they are cleared before it goes away.
        UITitle::s_StartPush = nullptr;
        UITitle::s_EnterLobby = nullptr;
        EnvironmentTest::TearDown();
    }
    int Heartbeats() const {
        int count = 0;
        for (const auto& call : m_Functions.m_Calls)
            count += call.m_Name == "onUpdateActiveDT";
        return count;
    }

    UITitle* m_Title = nullptr;
    int m_PushStarts = 0;
    int m_LobbyEntries = 0;
};

TEST_F(TitleStartTest, StartingFromTheTitleStartsRemindersAndChecksTheHeartbeatOnce) {
    m_Title->OnTouchStart();
    EXPECT_EQ(m_PushStarts, 1);
    EXPECT_EQ(Heartbeats(), 1) << "a minute has passed since ACTIVE_DT";
    EXPECT_EQ(m_LobbyEntries, 1);
}

TEST_F(TitleStartTest, ARecentHeartbeatIsNotSentAgain) {
    // 59,999 is one millisecond short of the minute, so the heartbeat is not yet due; reminders
    // and the lobby entry go ahead regardless.
    SignIn(R"({"ACTIVE_DT": )" + std::to_string(kNOW - 59'999) + "}");
    m_Title->OnTouchStart();
    EXPECT_EQ(m_PushStarts, 1);
    EXPECT_EQ(Heartbeats(), 0);
    EXPECT_EQ(m_LobbyEntries, 1);
}

TEST_F(TitleStartTest, OverALiveLobbyTheTitleOnlyGivesWayToIt) {
    // Push makes the screen from the template registered under its path, so the path has to be
    // known before the push.
    engine::Resources::registerTemplate("Test/UILobby", [](engine::GameObject* parent) {
        engine::GameObject* root = engine::GameObject::create("UILobby", parent);
        root->addComponent<UILobby>();
        return root;
    });
    GameManager::Instance()->Push<UILobby>("Test/UILobby");
    // Guards the test: if the title's class name did not find the pushed lobby, the touch would
    // take the ordinary start path and the counts below would mislead.
    ASSERT_TRUE(GameManager::Instance()->FindByName(UITitle::kLOBBY_CLASS));
    m_Title->OnTouchStart();
    EXPECT_EQ(m_PushStarts, 0);
    EXPECT_EQ(Heartbeats(), 0);
    EXPECT_EQ(m_LobbyEntries, 1);
}

// Endings: 120 (no condition, the normal one), 122 to 125 one per character by favor, 126 hidden (two
// conditions). The record cleared 122 in this round, 123 in an earlier round and 125's hidden cousin only.
class TitleEndingTest : public EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        // The temporary stream is flushed and closed at the end of this statement, so Reload reads
        // the complete file.
        std::ofstream(m_Package.m_Root / "Settings/AssetBundleSetting.json")
            << R"({"m_BundleType": 1, "m_BundleResourcePath": "P/"})";
        AssetBundleSetting::Reload();
        const std::string directions = R"([
          {"INDEX": 120, "TYPE": 4},
          {"INDEX": 122, "TYPE": 4, "IF": [{"NEED_TYPE": 1, "NEED_INDEX": 2, "NEED_QTY": 10}]},
          {"INDEX": 123, "TYPE": 4, "IF": [{"NEED_TYPE": 1, "NEED_INDEX": 3, "NEED_QTY": 10}]},
          {"INDEX": 124, "TYPE": 4, "IF": [{"NEED_TYPE": 1, "NEED_INDEX": 4, "NEED_QTY": 10}]},
          {"INDEX": 125, "TYPE": 4, "IF": [{"NEED_TYPE": 1, "NEED_INDEX": 5, "NEED_QTY": 10}]},
          {"INDEX": 126, "TYPE": 7, "IF": [{"NEED_TYPE": 1, "NEED_INDEX": 5, "NEED_QTY": 10},
                                           {"NEED_TYPE": 1, "NEED_INDEX": 4, "NEED_QTY": 10}]}])";
        auto file = m_Package.m_Root / "scripts.bundle";
        ASSERT_TRUE(engine::bundle::writeBundle(
            file, {{"P/Scripts/DIRECTION_SEQ.json",
                    std::vector<std::uint8_t>(directions.begin(), directions.end())}}));
        m_Scripts = engine::bundle::Bundle::openFile(file, "scripts");
        // "scripts" is the one bundle name answered; other names get null. The lambda captures
        // this, so TearDown has to drop it before m_Scripts goes away.
        ResourceManager::SetBundleSource(
            [this](std::string_view name) { return name == "scripts" ? m_Scripts : nullptr; });
        TableManager::Instance()->LoadDefaultBundles();
        SignIn(
            R"({"STORY": {"ROUND": 2, "CLEAR": {"122": {"ROUND": 2}, "123": {"ROUND": 1}, "126": {"ROUND": 2}}}})");
    }
    void TearDown() override {
        ResourceManager::SetBundleSource(nullptr);
        AssetBundleSetting::Reload();
        EnvironmentTest::TearDown();
    }
    std::shared_ptr<engine::bundle::Bundle> m_Scripts;
};

TEST_F(TitleEndingTest, ACharactersPictureShowsOnceTheirOwnEndingWasClearedInAnyRound) {
    // Six rows prove the bundle was loaded; with an empty table the false cases would pass for the
    // wrong reason.
    ASSERT_EQ(TableManager::Instance()->GetDirectionData().size(), 6u);
    struct Case {
        int m_Character;
        bool m_Cleared;
    };
    // Character 2 has ending 122, cleared in the current round 2, and 3 has 123, cleared in round
    // 1. Characters 4 and 5 appear in the conditions of the cleared 126, yet that row has two
    // conditions and TYPE 7 and does not count for them; their own 124 and 125 have no clear. No
    // row names 7.
    const Case cases[] = {{2, true}, {3, true}, {4, false}, {5, false}, {7, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(UITitle::IsEndingCleared(c.m_Character), c.m_Cleared) << "character " << c.m_Character;
        EXPECT_EQ(UITitle::s_IsEndingCleared(c.m_Character), c.m_Cleared)
            << "the title's pictures use the rule";
    }
}

TEST_F(TitleEndingTest, NoRecordMeansNoPictures) {
    // Drops the player data SignIn set up, leaving the rule no clear record to look in.
    DataManager::Dispose();
    for (int character : UITitle::kTITLE_CHARACTERS)
        EXPECT_FALSE(UITitle::IsEndingCleared(character));
}

}  // namespace

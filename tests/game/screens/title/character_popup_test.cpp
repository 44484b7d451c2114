// The character popup over the lobby and the episode list: the critical notice by the position of its
// scene, its one button, the wardrobe move, the back key, and the guest question and hint offer. (The
// fixture has no audio output: the sounds are not seen here.)
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/screens/episode/ui_story_progress.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/lobby/ui_lobby_nav.h"
#include "game/screens/title/network_account.h"
#include "game/screens/title/title_templates.h"
#include "game/screens/title/ui_character_popup.h"
#include "game/screens/title/ui_custom_button.h"
#include "tests/game/screens/lobby/screen_fixture.h"

namespace {

using kBUTTON = UICharacterPopup::kBUTTON;

// The demo story's critical scenes are 3 (one episode) and 6 (two episodes); a third one at scene 9 is
// added, so that every position of the notice can be reached.
struct CharacterPopupTest : ScreenFixture {
    void SetUp() override {
        ScreenFixture::SetUp();
        std::map<std::string, std::string> scripts;
        const std::filesystem::path dir =
            std::filesystem::path(STORY_TEST_SOURCE_DIR) / "content/bundles/scripts/Scripts";
        for (const auto& file : std::filesystem::directory_iterator(dir))
            if (file.path().extension() == ".json")
                scripts["Scripts/" + file.path().filename().string()] = ReadSourceFile(file.path());
        // The table is parsed from the files read above, so a missing DIRECTION_SEQ.json gives an
        // empty string here and the parse throws.
        auto directions = nlohmann::ordered_json::parse(scripts["Scripts/DIRECTION_SEQ.json"]);
        directions.push_back(
            {{"INDEX", 190}, {"TYPE", 2}, {"CHAPTER", 99}, {"SCENE_NUMBER", {{"CURRENT", 9}, {"NEXT", 10}}}});
        // The changed table goes back into the map before the bundle is made, and the bundle is
        // made before the tables load. In another order the tables would not know scene 9, and its
        // two cases would find no notice.
        scripts["Scripts/DIRECTION_SEQ.json"] = directions.dump();
        MakeScriptsBundle(scripts);
        TableManager::Instance()->LoadDefaultBundles();
        RegisterTitleTemplates();
        SetPlayer(PlayerFacts{});
    }

    UICharacterPopup* Popup() { return gm().GetObject<UICharacterPopup>(); }
    // Looks through the log lines captured since the last clear and stops at the first error. It
    // also records that line's text as a failure, so the report shows what went wrong and not just
    // a false result.
    bool AnyError() const {
        for (const auto& line : capture.lines())
            if (line.m_Level == engine::LogLevel::Error) {
                ADD_FAILURE() << line.m_Text;
                return true;
            }
        return false;
    }
    // What one button is expected to show. The flag picks the table its caption comes from: the
    // bundle's texts when true, the local texts when false, so a text code means nothing without
    // it.
    struct Shown {
        kBUTTON m_Look;
        int m_Text;
        bool m_IsBundle;
    };
    // The buttons in the column, top to bottom, each with its look, caption and height.
    static void ExpectButtons(UICharacterPopup* popup, const std::vector<Shown>& expected, int height) {
        // Stops the helper here when the counts differ, because the loop indexes both lists with
        // the same i. The calling test still goes on.
        ASSERT_EQ(popup->Buttons().size(), expected.size());
        TextManager* texts = TextManager::Instance();
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            UICustomButton* button = popup->Buttons()[i];
            EXPECT_TRUE(button->CacheGameObject().activeInHierarchy());
            if (i == 0) {
                EXPECT_EQ(button->CacheGameObject().name(), "YesButton") << "the name unattended runs press";
            }
            EXPECT_EQ(button->ButtonType(), expected[i].m_Look);
            EXPECT_EQ(button->TextCode(), expected[i].m_Text);
            EXPECT_EQ(button->m_LabelOfText->text(), expected[i].m_IsBundle
                                                         ? texts->GetBundleText(expected[i].m_Text)
                                                         : texts->GetLocalText(expected[i].m_Text));
            EXPECT_EQ(button->m_SpriteOfButton->height(), height);
            // Two sprites cover the looks: purple has its own, and any other look is expected on
            // the gray one.
            const bool purple = expected[i].m_Look == kBUTTON::Purple;
            EXPECT_EQ(button->m_SpriteOfButton->spriteName(), purple ? "bt_purple" : "bt_gray");
            if (i > 0) {
                // A smaller local y is lower on the screen, so each button's y must be below that
                // of the one before.
                EXPECT_LT(button->CacheTransform().localPosition().y,
                          popup->Buttons()[i - 1]->CacheTransform().localPosition().y)
                    << "the column goes down";
            }
        }
    }

    engine::LogCapture capture;
};

TEST_F(CharacterPopupTest, CriticalNoticeShowsTheLineAndCharacterOfItsScenesPosition) {
    struct Case {
        int m_Scene;
        bool m_WithClothe;
        int m_Line;  // 0: an empty line
        int m_Body;  // 0: no picture
    };
    // With clothes the lines run 1516, 1517, 1518 for the first, second and third critical scene,
    // and without them 1548, 1549, 1550. Scene 42 is not a critical scene: the popup still opens
    // with its button, but with an empty line and no picture.
    const Case cases[] = {{3, true, 1516, 3}, {3, false, 1548, 3}, {6, true, 1517, 2}, {6, false, 1549, 2},
                          {9, true, 1518, 5}, {9, false, 1550, 5}, {42, true, 0, 0},   {42, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m_Scene) + (c.m_WithClothe ? " with clothes" : " without"));
        // No action is given, as this test never presses the button; it closes the popup itself.
        UICharacterPopup::PushCriticalPopup(c.m_Scene, c.m_WithClothe, nullptr);
        UICharacterPopup* popup = Popup();
        ASSERT_NE(popup, nullptr);
        game->step(1);
        EXPECT_EQ(popup->m_LabelOfText->text(),
                  c.m_Line ? TextManager::Instance()->GetBundleText(c.m_Line) : std::string());
        EXPECT_EQ(popup->BodyNumber(), c.m_Body);
        if (c.m_WithClothe)
            ExpectButtons(popup, {{kBUTTON::Purple, UICharacterPopup::kTEXT_GO_TO_WARDROBE, true}},
                          UICharacterPopup::kCRITICAL_BUTTON_HEIGHT);
        else
            ExpectButtons(popup, {{kBUTTON::BigDisable, UICharacterPopup::kTEXT_CRITICAL_CONFIRM, true}},
                          UICharacterPopup::kCRITICAL_BUTTON_HEIGHT);
        // The popup has to be gone before the next case, or Popup() could return the old one with
        // the last case's line.
        popup->Close();
        game->step(1);
    }
}

TEST_F(CharacterPopupTest, CriticalConfirmClosesThePopupThenGoesOnOnce) {
    int confirms = 0;
    // Starts as true, so the check below also fails if the action never runs.
    bool openAtConfirm = true;
    UICharacterPopup::PushCriticalPopup(3, false, [&] {
        ++confirms;
        openAtConfirm = gm().HasKey<UICharacterPopup>();
    });
    ASSERT_NE(Popup(), nullptr);
    game->step(1);
    // The pointer is kept past the popup's closing. That works because the button goes back to its
    // pool and is not destroyed.
    UICustomButton* button = Popup()->Buttons().at(0);
    // Counted while the popup still holds its button, so the return adds exactly one.
    const size_t idle = PoolManager::Instance()->IdleCount<UICustomButton>();
    button->m_Button->click();
    game->step(1);
    EXPECT_EQ(confirms, 1);
    EXPECT_FALSE(openAtConfirm) << "the popup closes before the episode goes on";
    EXPECT_FALSE(gm().HasKey<UICharacterPopup>());
    EXPECT_EQ(PoolManager::Instance()->IdleCount<UICustomButton>(), idle + 1) << "the button is back";
    // A button that kept its old action would run the confirm a second time here, and so would the
    // next popup that takes it from the pool.
    button->OnTouch();  // the pooled button holds no action any more
    EXPECT_EQ(confirms, 1);
}

TEST_F(CharacterPopupTest, WardrobeButtonClosesTheEpisodeScreensAndMovesTheLobbyToTheWardrobe) {
    gm().Push<UILobby>(Constants::kPATH_UI_LOBBY);
    // Opens the episode list through the lobby's own link, so the screens are stacked over the
    // lobby as in play and the move has something to close.
    LobbyLinks::Get().m_OpenEpisodeList();
    game->step(1);
    ASSERT_TRUE(gm().HasKey<UIStoryProgress>());
    int confirms = 0;
    UICharacterPopup::PushCriticalPopup(6, true, [&] { ++confirms; });
    game->step(1);
    // Drops the lines logged while the screens were opened, so AnyError below judges the move
    // alone.
    capture.clear();
    Popup()->Buttons().at(0)->m_Button->click();
    game->step(2);
    EXPECT_EQ(confirms, 0) << "the episode does not start";
    EXPECT_FALSE(gm().HasKey<UICharacterPopup>());
    EXPECT_FALSE(gm().FindByName("UIEpisode"));
    EXPECT_FALSE(gm().HasKey<UIStoryProgress>());
    EXPECT_TRUE(gm().IsActive<UILobby>());
    ASSERT_NE(gm().GetObject<UILobbyNav>(), nullptr);
    EXPECT_EQ(gm().GetObject<UILobbyNav>()->STATE(), UILobbyNav::kSTATE::Wardrobe);
    EXPECT_FALSE(AnyError());
}

TEST_F(CharacterPopupTest, BackKeyClosesAndReturnsTheButtons) {
    // Asks for the pool before counting, since no button may have been made yet; that counts as 0
    // idle.
    const size_t idleBefore = [] {
        PoolManager* pools = PoolManager::Instance();
        return pools->HasKey<UICustomButton>() ? pools->IdleCount<UICustomButton>() : 0;
    }();
    gm().Push<UICharacterPopup>(ActionOf<UICharacterPopup*>([](UICharacterPopup* p) {
                                    p->Notify(UICharacterPopup::kNOTIFY::GuestSignIn);
                                }),
                                Constants::kPATH_UI_CHARACTER_POPUP);
    game->step(1);
    ASSERT_EQ(Popup()->Buttons().size(), 2u);
    // The two shown buttons are out of the pool at this point. With a pool that began empty this
    // is 0, and closing makes it 2.
    const size_t idleShown = PoolManager::Instance()->IdleCount<UICustomButton>();
    // The back key must act as a plain close, not as either answer, so the login type is kept for
    // comparison.
    const auto login = NetworkAccount::LoginType();
    game->pressBack();
    game->step(1);
    EXPECT_FALSE(gm().HasKey<UICharacterPopup>());
    EXPECT_EQ(PoolManager::Instance()->IdleCount<UICustomButton>(), idleShown + 2);
    EXPECT_GE(idleShown + 2, idleBefore);
    EXPECT_EQ(NetworkAccount::LoginType(), login) << "no sign-in";
}

TEST_F(CharacterPopupTest, GuestQuestionSignsInAsAGuestOrOnlyCloses) {
    // The "no" round comes first on purpose: "yes" leaves the login type as Guest, and after that
    // a wrong sign-in by the "no" button would change nothing and go unseen.
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        // Read again in each round, because the rounds share one fixture and the login type
        // carries over.
        const auto before = NetworkAccount::LoginType();
        gm().Push<UICharacterPopup>(ActionOf<UICharacterPopup*>([](UICharacterPopup* p) {
                                        p->Notify(UICharacterPopup::kNOTIFY::GuestSignIn);
                                    }),
                                    Constants::kPATH_UI_CHARACTER_POPUP);
        UICharacterPopup* popup = Popup();
        ASSERT_NE(popup, nullptr);
        game->step(1);
        EXPECT_EQ(popup->m_LabelOfText->text(),
                  TextManager::Instance()->GetBundleText(UICharacterPopup::kTEXT_GUEST_QUESTION));
        EXPECT_EQ(popup->BodyNumber(), UICharacterPopup::kGUEST_BODY);
        ExpectButtons(popup,
                      {{kBUTTON::Purple, UICharacterPopup::kTEXT_GUEST_YES, true},
                       {kBUTTON::BigDisable, UICharacterPopup::kTEXT_GUEST_NO, true}},
                      UICharacterPopup::kBUTTON_HEIGHT);
        // Button 0 is yes and button 1 is no, in the column order checked just above.
        popup->Buttons().at(yes ? 0 : 1)->m_Button->click();
        game->step(1);
        EXPECT_FALSE(gm().HasKey<UICharacterPopup>());
        EXPECT_EQ(NetworkAccount::LoginType(), yes ? SettingData::kLOGIN_TYPE::Guest : before);
    }
}

TEST_F(CharacterPopupTest, HintOfferHasTheAdvertisementTheShopAndCancel) {
    gm().Push<UICharacterPopup>(
        ActionOf<UICharacterPopup*>([](UICharacterPopup* p) { p->Notify(UICharacterPopup::kNOTIFY::Hint); }),
        Constants::kPATH_UI_CHARACTER_POPUP);
    UICharacterPopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    game->step(1);
    EXPECT_EQ(popup->m_LabelOfText->text(),
              TextManager::Instance()->GetBundleText(UICharacterPopup::kTEXT_HINT_QUESTION));
    EXPECT_EQ(popup->BodyNumber(), UICharacterPopup::kHINT_BODY);
    // The first two captions come from the bundle's texts, while cancel uses the popup manager's
    // common text code, which is looked up in the local texts.
    ExpectButtons(popup,
                  {{kBUTTON::Purple, UICharacterPopup::kTEXT_HINT_AD, true},
                   {kBUTTON::Purple, UICharacterPopup::kTEXT_HINT_SHOP, true},
                   {kBUTTON::BigDisable, PopupManager::Instance()->GetBtnCancelTextCode(), false}},
                  UICharacterPopup::kBUTTON_HEIGHT);
    // Presses cancel, the last in the column; the advertisement and shop buttons are checked for
    // look and caption only.
    popup->Buttons().at(2)->m_Button->click();
    game->step(1);
    EXPECT_FALSE(gm().HasKey<UICharacterPopup>());
}

TEST_F(CharacterPopupTest, TheReviewQuestionRecordsTheReviewOnlyOnceThePlayerIsBack) {
    // The server data, with the store URL in it, has to be set before the confirm button is
    // pressed. The parse result is used unchecked, so the text must stay valid JSON.
    DataManager::Instance().SetServerData(*engine::json::parse(
        R"({"DT": 1000000, "URL": "http://127.0.0.1:1/store", "PLATFORM": {"AOS": {"VERSION": {"1": {"VERSION_CODE": 8, "SERVER_VERSION": 3}}}}})"));
    gm().Push<UICharacterPopup>(ActionOf<UICharacterPopup*>([](UICharacterPopup* p) {
                                    p->Notify(UICharacterPopup::kNOTIFY::Review);
                                }),
                                Constants::kPATH_UI_CHARACTER_POPUP);
    UICharacterPopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    game->step(1);
    EXPECT_EQ(popup->m_LabelOfText->text(),
              TextManager::Instance()->GetBundleText(UICharacterPopup::kTEXT_REVIEW_QUESTION));
    ExpectButtons(popup,
                  {{kBUTTON::Purple, PopupManager::Instance()->GetBtnConfirmTextCode(), false},
                   {kBUTTON::BigDisable, UICharacterPopup::kTEXT_REVIEW_LATER, true}},
                  UICharacterPopup::kBUTTON_HEIGHT);
    // Confirming sends the player to the store page and leaves the popup open: neither the request
    // nor the close may happen yet.
    popup->Buttons().at(0)->m_Button->click();
    game->step(1);
    EXPECT_TRUE(functions.m_Calls.empty()) << "the player is still at the store page";
    EXPECT_TRUE(gm().HasKey<UICharacterPopup>());
    // Stands for the player coming back to the game. Regaining the focus is what sends the one
    // request and closes the popup.
    GameManager::OnApplicationFocusEvent.raise(true);
    game->step(1);
    // Stops the test if no call was made, since LastRequest below needs one to read.
    ASSERT_EQ(functions.m_Calls.size(), 1u);
    EXPECT_EQ(LastRequest()["API_TYPE"], NetworkManager::kAPI_TYPE_USER_REVIEW);
    EXPECT_FALSE(gm().HasKey<UICharacterPopup>());
}

}  // namespace

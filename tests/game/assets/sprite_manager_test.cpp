// The picture resolver's lookups over a small downloaded content: an atlas, illustrations, lobby pictures
// and the tables the lookups read, with a player record for the critical-result flag.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "asset_test_support.h"
#include "engine/core/game_object.h"
#include "engine/json/json.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture_widget.h"
#include "game/assets/sprite_manager.h"
#include "game/tables/localization_settings.h"
#include "game/tables/table_manager.h"
#include "game/user/data_manager.h"

namespace {

const std::string kPREFIX = "Assets/Editor Default Resources/BundleResources/";

// The picture has no drawn content, as the tests look only at names and sizes. An encoding failure
// gives an empty string.
std::string Png(int width, int height) {
    auto bytes = engine::gfx::Texture::create(width, height)->encodePng();
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Lays the sprites side by side from x = 0 in one row, so the matching picture must be as wide as
// all of them together and as high as the tallest: for Item that is 200 + 60 = 260 by 50. Names go
// into the JSON unescaped and must not contain quotes or backslashes.
std::string Atlas(const std::string& texture, const std::vector<std::tuple<std::string, int, int>>& sprites) {
    std::string json = "{\"texture\": \"" + texture + "\", \"sprites\": [";
    int x = 0;
    for (const auto& [name, w, h] : sprites) {
        // x doubles as the "not the first" test, which holds as long as the first sprite has a
        // width above 0.
        if (x > 0)
            json += ",";
        json += "{\"name\": \"" + name + "\", \"x\": " + std::to_string(x) +
                ", \"y\": 0, \"w\": " + std::to_string(w) + ", \"h\": " + std::to_string(h) + "}";
        x += w;
    }
    return json + "]}";
}

// Critical scene 5 holds 103 and 104 (104 cleared and won), scene 9 holds 200 (not played), scene 12 holds
// 300 (cleared, lost). 105 is the main episode after scene 5.
constexpr const char* kDIRECTIONS = R"([
  {"INDEX": 103, "TYPE": 2, "SCENE_NUMBER": {"CURRENT": 5, "NEXT": 6}},
  {"INDEX": 104, "TYPE": 2, "SCENE_NUMBER": {"CURRENT": 5, "NEXT": 6}},
  {"INDEX": 105, "TYPE": 1, "SCENE_NUMBER": {"CURRENT": 6, "NEXT": 7}},
  {"INDEX": 200, "TYPE": 2, "SCENE_NUMBER": {"CURRENT": 9, "NEXT": 10}},
  {"INDEX": 300, "TYPE": 2, "SCENE_NUMBER": {"CURRENT": 12, "NEXT": 13}}
])";
// "ill_gone" is listed here but no bundle holds a picture for it, which gives the case of an entry
// with a missing file. Character 3 exists with an empty list.
constexpr const char* kCHARACTERS = R"([
  {"INDEX": 2, "REPLAY": [{"IMAGE_NAME": "ill_a"}, {"IMAGE_NAME": "ill_b"}, {"IMAGE_NAME": "ill_gone"}]},
  {"INDEX": 3, "REPLAY": []}
])";
// The current round is 1. The clear of 105 carries round 0 and so belongs to an earlier
// play-through; 200 appears in neither list.
constexpr const char* kRECORD = R"({"STORY": {"ROUND": 1,
  "CLEAR": {"104": {"ROUND": 1}, "300": {"ROUND": 1}, "105": {"ROUND": 0}},
  "CRITICAL": {"104": true, "300": false}}})";

// Serves four small bundles, loads them along with the tables and the player record, and offers
// one sprite and one texture widget for the lookups to fill.
class SpriteManagerTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        m_Fixture.add("atlas",
                      {{kPREFIX + "Atlas/Common32.asset",
                        Atlas("Common32", {{"flag_what", 8, 8}, {"flag_check", 8, 8}, {"flag_x", 8, 8}})},
                       {kPREFIX + "Atlas/Common32.png", Png(24, 8)},
                       {kPREFIX + "Atlas/Item.asset", Atlas("Item", {{"200", 200, 50}, {"201", 60, 40}})},
                       {kPREFIX + "Atlas/Item.png", Png(260, 50)}});
        m_Fixture.add("illust", {{kPREFIX + "Textures/Illust/ill_a.png", Png(30, 20)},
                                 {kPREFIX + "Textures/Illust/ill_b.png", Png(40, 10)},
                                 {kPREFIX + "Textures/Illust/Puzzle.png", Png(16, 12)}});
        m_Fixture.add("lobbycharacter", {{kPREFIX + "Textures/LobbyCharacter/2/1idle.png", Png(12, 24)}});
        m_Fixture.add("scripts", {{kPREFIX + "Scripts/DIRECTION_SEQ.json", kDIRECTIONS},
                                  {kPREFIX + "Scripts/CHARACTER.json", kCHARACTERS}});
        // The order from here on matters: the bundles are written before they are served, and the
        // table JSON lies in the scripts bundle, so the tables can load only once the bundles
        // have.
        m_Fixture.write();
        Serve();
        // A failure here leaves SetUp at once and googletest skips the test body, so no test runs
        // with the widget pointers still null.
        ASSERT_TRUE(LoadEverything());
        TableManager::Instance()->LoadDefaultBundles();
        DataManager::Instance().SetUserData(*engine::json::parse(kRECORD), SettingData::kLOGIN_TYPE::Guest);
        m_Object = engine::GameObject::create("Widgets");
        m_Sprite = m_Object->addComponent<engine::ui::Sprite>();
        m_Texture =
            engine::GameObject::create("Picture", m_Object)->addComponent<engine::ui::TextureWidget>();
    }
    void TearDown() override {
        // Both managers are shared between tests, so the atlases and the player record are dropped
        // here, before the base fixture takes its own parts down.
        SpriteManager::Instance()->Clear();
        DataManager::Dispose();
        AssetTest::TearDown();
    }

    // Goes through the manager's three stages: read the bundle list, download, load. The list must
    // answer NeedToAll, meaning nothing is cached yet. The result is true only if as many bundles
    // are loaded as the fixture holds, so one that failed to download or load is noticed.
    bool LoadEverything() {
        using R = BundleManager::kRESULT_TYPE;
        BundleManager* manager = BundleManager::Instance();
        // Must stay alive through the download too, because the manager reports the end of the
        // download through the callback given to ReqBundleData.
        std::vector<R> results;
        manager->Initialization(m_Fixture.m_Version, true, m_Server->baseUrl());
        manager->ReqBundleData("BundleData.json", false, [&](R r) { results.push_back(r); });
        if (!Pump([&] { return !results.empty(); }) || results.front() != R::NeedToAll)
            return false;
        manager->ReqBundleDownload(nullptr);
        Settle();
        manager->ReqBundleLoad(nullptr);
        Settle();
        return manager->LoadedBundleNames().size() == m_Fixture.m_Bundles.size();
    }

    SpriteManager* Sprites() { return SpriteManager::Instance(); }
    // Gives an empty string when the widget has no texture, so a comparison with a name fails
    // instead of crashing.
    std::string TextureName() const { return m_Texture->texture() ? m_Texture->texture()->name() : ""; }

    engine::GameObject* m_Object = nullptr;
    engine::ui::Sprite* m_Sprite = nullptr;
    engine::ui::TextureWidget* m_Texture = nullptr;
};

TEST_F(SpriteManagerTest, CriticalResultFollowsTheClearsOfTheWholeCriticalScene) {
    struct Case {
        int m_Index;
        const char* m_Expected;
    };
    const Case cases[] = {
        {103, "flag_check"},                      // not played itself, but 104 of the same scene was won
        {104, "flag_check"}, {200, "flag_what"},  // nothing of scene 9 cleared
        {300, "flag_x"},                          // cleared and lost
        {999, "flag_what"},                       // no such entry
    };
    for (const Case& c : cases) {
        // Each entry starts from the same flag, so a result left by the entry before cannot pass
        // for the new one.
        Sprites()->UpdateCommon(m_Sprite, "flag_x");  // the template's atlas, a stale flag
        Sprites()->UpdateCriticalResult(m_Sprite, c.m_Index);
        EXPECT_EQ(m_Sprite->spriteName(), c.m_Expected) << "entry " << c.m_Index;
        // The three flags are all 8 wide in the atlas, so this holds whichever one is chosen.
        EXPECT_EQ(m_Sprite->width(), 8) << "entry " << c.m_Index;
    }
}

TEST_F(SpriteManagerTest, CriticalResultLooksAtThisPlayThroughOnly) {
    // 105 was cleared in an earlier round only; it is no critical entry, so its own scene counts alone.
    Sprites()->UpdateCommon(m_Sprite, "flag_check");
    // The clear's round 0 differs from the current round 1, so it does not count and the stale
    // check mark must give way to "flag_what".
    Sprites()->UpdateCriticalResult(m_Sprite, 105);
    EXPECT_EQ(m_Sprite->spriteName(), "flag_what");
}

TEST_F(SpriteManagerTest, IllustrationTexturesComeFromTheCharactersReplayEntries) {
    struct Case {
        const char* m_What;
        int m_Character;
        // Otherwise a zero-based index into the character's REPLAY list: 1 is "ill_b", 2 is
        // "ill_gone", and 5 lies past its three entries.
        int m_Special;           // -1: UpdateIllustTexture
        const char* m_Expected;  // "" = the widget keeps its previous picture and turn
        int m_Width, m_Height;
    };
    const Case cases[] = {
        {"first replay entry", 2, -1, "ill_a", 30, 20},
        {"character not in the table", 9, -1, "", 0, 0},
        {"character without replay entries", 3, -1, "", 0, 0},
        {"special entry 1", 2, 1, "ill_b", 40, 10},
        {"special entry whose picture is missing", 2, 2, "", 0, 0},
        {"special entry past the list", 2, 5, "", 0, 0},
    };
    for (const Case& c : cases) {
        // Gives the widget a known picture and a quarter turn, so that a lookup that finds nothing
        // can be told from one that replaces the picture and resets the turn.
        Sprites()->UpdatePuzzleIllustTexture(m_Texture);  // the previous picture, turned
        ASSERT_EQ(TextureName(), "Puzzle");
        if (c.m_Special < 0)
            Sprites()->UpdateIllustTexture(m_Texture, c.m_Character);
        else
            Sprites()->UpdateSpecialIllustTexture(m_Texture, c.m_Character, c.m_Special);
        const float turn = m_Texture->gameObject().transform().localEulerAngles().z;
        if (*c.m_Expected == '\0') {
            EXPECT_EQ(TextureName(), "Puzzle") << c.m_What;
            // Brings the angle into 0 to 360 first, so -90 and 270 count as the same turn: -90 +
            // 360 = 270, and 270 + 360 = 630, which leaves 270.
            EXPECT_NEAR(std::fmod(turn + 360.0f, 360.0f), 270.0f, 0.01f) << c.m_What;
            // The sizes in these rows are only fillers and must not be compared.
            continue;
        }
        EXPECT_EQ(TextureName(), c.m_Expected) << c.m_What;
        EXPECT_EQ(m_Texture->width(), c.m_Width) << c.m_What;
        EXPECT_EQ(m_Texture->height(), c.m_Height) << c.m_What;
        EXPECT_NEAR(turn, 0.0f, 0.01f) << c.m_What << ": the turn is reset";
    }
}

TEST_F(SpriteManagerTest, ItemIconsFitTheirBoxKeepingTheAspect) {
    struct Case {
        int m_Item;
        int m_Size;
        int m_Width, m_Height;
    };
    // Item 200 is 200 by 50: in a box of 100 it is halved to 100 by 25. Item 201 is 60 by 40,
    // already fits and is not enlarged. A size of 0 means no box, so the sprite keeps its size
    // from the atlas.
    const Case cases[] = {{200, 100, 100, 25}, {201, 100, 60, 40}, {200, 0, 200, 50}};
    for (const Case& c : cases) {
        Sprites()->UpdateItem(m_Sprite, c.m_Item, true, c.m_Size);
        EXPECT_EQ(m_Sprite->spriteName(), std::to_string(c.m_Item));
        EXPECT_EQ(m_Sprite->width(), c.m_Width) << c.m_Item << " in " << c.m_Size;
        EXPECT_EQ(m_Sprite->height(), c.m_Height) << c.m_Item << " in " << c.m_Size;
    }
}

TEST_F(SpriteManagerTest, AskingForTheSameAtlasTwiceKeepsTheLoadedOne) {
    Sprites()->UpdateItem(m_Sprite, 200);
    auto first = m_Sprite->atlas();
    // Without this check two missing atlases would compare equal below and the test would pass
    // with nothing loaded.
    ASSERT_TRUE(first);
    Sprites()->UpdateItem(m_Sprite, 201);
    // Both icons lie in the Item atlas, so the second request must give back the very same object,
    // not a second copy.
    EXPECT_EQ(m_Sprite->atlas(), first);
}

TEST_F(SpriteManagerTest, CostumeTextureKeepsThePreviousPictureWhenMissing) {
    // Character 2 selects the folder, and the number and the pose are joined into the file name: 1
    // and "idle" give "1idle".
    Sprites()->UpdateCostumeTexture(m_Texture, 2, 1, "idle");
    EXPECT_EQ(TextureName(), "1idle");
    // The bundle has no "7idle", so the lookup fails and the widget must not be emptied.
    Sprites()->UpdateCostumeTexture(m_Texture, 2, 7, "idle");
    EXPECT_EQ(TextureName(), "1idle");
}

TEST_F(SpriteManagerTest, NamedSpritesFollowTheirNamingRules) {
    // Tab numbers are padded to two digits, so 3 becomes "03" while 12 stays as it is. None of the
    // names in this test is in the fixture's atlases; only the name given to the sprite is
    // checked, not a picture.
    Sprites()->UpdateWardrobeTab(m_Sprite, 3, true);
    EXPECT_EQ(m_Sprite->spriteName(), "WARDROBE_TAB_03_ON");
    Sprites()->UpdateDiaryTab(m_Sprite, 12, false);
    EXPECT_EQ(m_Sprite->spriteName(), "DIARY_TAB_12_OFF");
    Sprites()->UpdateScriptLog(m_Sprite, 0);
    EXPECT_EQ(m_Sprite->spriteName(), "log_box_2");
    Sprites()->UpdateButton(m_Sprite, SpriteManager::kBUTTON::BigDisable);
    EXPECT_EQ(m_Sprite->spriteName(), "bt_gray");
}

TEST_F(SpriteManagerTest, WithoutServerBundlesNothingIsFound) {
    AssetBundleSetting::Instance()->m_BundleType = AssetBundleSetting::kBUNDLE_TYPE::Local;
    // Drops what the lookups of this manager have kept, so that nothing can be answered from an
    // earlier load.
    Sprites()->Clear();
    Sprites()->UpdateIllustTexture(m_Texture, 2);
    EXPECT_FALSE(m_Texture->texture());
    Sprites()->UpdateItem(m_Sprite, 200);
    EXPECT_FALSE(m_Sprite->atlas());
    // The bundle type was changed on the shared settings object; reloading keeps the Local value
    // from reaching the next test.
    AssetBundleSetting::Reload();
}

}  // namespace

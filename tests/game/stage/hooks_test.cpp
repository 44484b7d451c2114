// The stage's hooks plugged into the game: pictures and atlases from content bundles through the resource
// manager, scripts from the Scripts bundle, texts from the text tables, the user's names and the Korean
// postpositions.
#include <nlohmann/json.hpp>

#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_writer.h"
#include "engine/gfx/atlas.h"
#include "engine/gfx/texture.h"
#include "game/stage/hooks/story_stage_hooks.h"
#include "game/stage/script/ui_script.h"
#include "game/stage/script/vn_stage_text.h"
#include "game/stage/vn_stage_resources.h"
#include "game/story/vn_story_parse.h"
#include "game/story/vn_tools.h"
#include "game/tables/localization_settings.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"
#include "tests/game/tables/package_fixture.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// If encoding fails the result is an empty file, which shows up later as a picture that does not
// load.
std::vector<std::uint8_t> Png(int w, int h, engine::gfx::Color32 color) {
    auto texture = engine::gfx::Texture::create(w, h);
    texture->fill(color);
    return texture->encodePng().value_or(std::vector<std::uint8_t>{});
}

// Serves bundles written to disk by each test through the installed stage hooks. The hooks, user
// data, prologue name and text tables are global and outlive a test, so TearDown clears them
// before the package fixture goes. SetUp sets Korean each time because a test may leave another
// language behind.
struct HooksTest : PackageFixture {
    void SetUp() override {
        PackageFixture::SetUp();
        VNTools::Initialization();
        StoryStageHooks::Install();
        LocalizationSettings::Instance()->SetLanguage("Korean");
    }
    void TearDown() override {
        StoryStageHooks::Uninstall();
        DataManager::Instance().ClearUserData();
        DataManager::Instance().PrologueName.clear();
        TextManager::Instance()->DisposeObject();
        PackageFixture::TearDown();
    }
    // A bundle of files by asset path, served under `name`.
    void MakeBundle(const std::string& name, std::map<std::string, std::vector<std::uint8_t>> files) {
        std::vector<engine::bundle::BundleEntry> entries;
        // The map is taken by value and walked by non-const reference, so the file contents can be
        // moved out instead of copied.
        for (auto& [path, bytes] : files)
            entries.push_back({kTEST_PREFIX + path, std::move(bytes)});
        auto file = root / (name + ".bundle");
        // A failed ASSERT leaves only this helper, not the test that called it; the test then goes
        // on without the bundle.
        ASSERT_TRUE(engine::bundle::writeBundle(file, entries));
        bundles[name] = engine::bundle::Bundle::openFile(file, name);
        ASSERT_NE(bundles[name], nullptr);
    }
};

TEST_F(HooksTest, PicturesAndAtlasesComeFromTheirBundles) {
    MakeBundle("bg", {{"Textures/BG/bg_room.png", Png(8, 4, {10, 20, 30, 255})}});
    // The asset file names its texture without folder or extension, and "FaceChip" resolves to
    // Atlas/FaceChip.png beside it. The two 8-wide sprites share the 16-wide picture.
    MakeBundle("atlas", {{"Atlas/FaceChip.png", Png(16, 8, {200, 0, 0, 255})},
                         {"Atlas/FaceChip.asset", Bytes(R"({"texture": "FaceChip", "width": 16, "height": 8,
                                     "sprites": [{"name": "2", "x": 0, "y": 0, "w": 8, "h": 8},
                                                 {"name": "3", "x": 8, "y": 0, "w": 8, "h": 8}]})")}});
    auto texture = VNStageResources::LoadTexture("BG", "Textures/BG/bg_room");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->name(), "bg_room");
    EXPECT_EQ(texture->width(), 8);
    EXPECT_EQ(texture->pixel(0, 0), (engine::gfx::Color32{10, 20, 30, 255}));
    // Comparing the pointers shows that the second request returns the same texture object, not an
    // equal copy.
    EXPECT_EQ(VNStageResources::LoadTexture("BG", "Textures/BG/bg_room"), texture) << "loaded once";

    auto atlas = VNStageResources::LoadAtlas("FaceChip");
    ASSERT_NE(atlas, nullptr);
    ASSERT_NE(atlas->texture(), nullptr);
    EXPECT_EQ(atlas->texture()->width(), 16);
    EXPECT_EQ(atlas->spriteNames(), (std::vector<std::string>{"2", "3"}));

    struct Missing {
        const char* m_Bundle;
        const char* m_Path;
    };
    // The first path is absent from a bundle that exists; the second asks for a bundle that was
    // never made. Both must give null.
    for (const Missing& m : {Missing{"BG", "Textures/BG/bg_none"}, Missing{"Illust", "Textures/Illust/a"}})
        EXPECT_EQ(VNStageResources::LoadTexture(m.m_Bundle, m.m_Path), nullptr) << m.m_Path;
    EXPECT_EQ(VNStageResources::LoadAtlas("Emotion"), nullptr);
}

TEST_F(HooksTest, AnAtlasWhoseTextureIsMissingOrBrokenLoadsAsNothing) {
    // A has no picture file, B has one that cannot be decoded, and C has an asset file that is not
    // complete JSON. Each must give null rather than an atlas without a texture.
    MakeBundle("atlas", {{"Atlas/A.asset", Bytes(R"({"texture": "A", "sprites": []})")},
                         {"Atlas/B.asset", Bytes(R"({"texture": "B", "sprites": []})")},
                         {"Atlas/B.png", Bytes("not a picture")},
                         {"Atlas/C.asset", Bytes("{")}});
    for (const char* name : {"A", "B", "C"})
        EXPECT_EQ(VNStageResources::LoadAtlas(name), nullptr) << name;
}

TEST_F(HooksTest, ScriptsAreReadFromTheScriptsBundle) {
    MakeScriptsBundle({{"Scripts/Story/EP_1.json", R"([{"INDEX": 1, "SCRIPT": {"KOREAN": "안녕"}}])"},
                       {"Scripts/Story/EP_BAD.json", "not json"}});
    // The path is given without its extension, though the file in the bundle ends in .json. A file
    // that does not parse and one that does not exist both give an empty optional.
    auto rows = VNStoryParse::ParseToBundleJson("Scripts/Story/EP_1");
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0].SCRIPT.KOREAN, "안녕");
    EXPECT_FALSE(VNStoryParse::ParseToBundleJson("Scripts/Story/EP_BAD").has_value());
    EXPECT_FALSE(VNStoryParse::ParseToBundleJson("Scripts/Story/EP_NONE").has_value());
}

TEST_F(HooksTest, LinesTakeTheUserNameWithFittingPostpositionsAndNamesComeFromTheTables) {
    MakeScriptsBundle({{"Scripts/STRING_SERVER.json",
                        R"([{"INDEX": 2, "SCRIPT": {"KOREAN": "유진", "ENGLISH": "Yujin"}}])"}});
    TextManager::Instance()->LoadBundleTextFile(kBUNDLE::Scripts, TextManager::kPATH_STRING_SERVER, ".json",
                                                true);
    EXPECT_EQ(VNStageText::Get().BundleText(2), "유진");

    struct Case {
        const char* m_Name;
        bool m_Bundle;
        const char* m_Line;
        const char* m_Shown;
    };
    // The choice depends on whether the name's last syllable ends in a consonant. 하늘 does, so (이)가
    // becomes 이가, while 나래 does not and keeps only 가. The other pairs keep one side: 민준 takes 은
    // and 을, and 보라 takes 와. Every {0} in a line is replaced, as the third case shows.
    const Case cases[] = {
        {"하늘", true, "{0}(이)가 웃었다.", "하늘이가 웃었다."},
        {"나래", true, "{0}(이)가 웃었다.", "나래가 웃었다."},
        {"민준", true, "{0}(은)는 {0}(을)를 믿는다.", "민준은 민준을 믿는다."},
        // In the local prologue the name is the one typed before sign-in.
        {"보라", false, "{0}(와)과 함께.", "보라와 함께."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Line);
        VNTools::ResourcePath =
            c.m_Bundle ? VNTools::kRESOURCE_PATH::AseetBundle : VNTools::kRESOURCE_PATH::ResourcesFolder;
        if (c.m_Bundle) {
            DataManager::Instance().SetUserData(nlohmann::ordered_json{{"NAME", c.m_Name}},
                                                SettingData::kLOGIN_TYPE::Guest);
            // A decoy: if the line took the prologue name while the content comes from bundles,
            // "wrong" would appear in it.
            DataManager::Instance().PrologueName = "wrong";
        } else {
            // With no user data left, the name can only come from PrologueName.
            DataManager::Instance().ClearUserData();
            DataManager::Instance().PrologueName = c.m_Name;
        }
        VNScriptData data{.KOREAN = c.m_Line};
        // The texts are rewritten in place, so data is made afresh for each case.
        UIScript::CheckUserName(data);
        EXPECT_EQ(data.KOREAN, c.m_Shown);
    }
    VNTools::Initialization();

    // Another language reads the other text of a line and of the tables.
    LocalizationSettings::Instance()->SetLanguage("English");
    // The file is loaded again after the switch, so index 2 is now read from the ENGLISH column
    // and gives Yujin where it gave 유진 before.
    TextManager::Instance()->LoadBundleTextFile(kBUNDLE::Scripts, TextManager::kPATH_STRING_SERVER, ".json",
                                                true);
    EXPECT_FALSE(VNStageText::Get().IsKorean());
    EXPECT_EQ(VNStageText::Get().BundleText(2), "Yujin");
}

}  // namespace

/*
 * Builds atlases from JSON and checks which sprites are kept, which are dropped and what is
 * logged. Most cases call Atlas::parse with a stub texture loader, so they need no image; the last
 * one writes a PNG and JSON files to a temporary directory and goes through Atlas::load. The tests
 * share one JSON text, whose coordinates are meant for a 256 x 128 texture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/gfx/atlas.h"

using namespace engine::gfx;

namespace {

// The lambda copies its captures and so may outlive this call, but askedFor is still a pointer:
// the string behind it must live as long as the loader is used.
Atlas::TextureLoader fixedTexture(int w, int h, std::string* askedFor = nullptr) {
    return [=](std::string_view path) {
        if (askedFor) {
            *askedFor = std::string(path);
        }
        return Texture::create(w, h, "whatever");
    };
}

// On a 256-pixel-wide texture too_wide ends at 200 + 100 = 300 and falls outside, while icon ends
// at 152 and fits.
constexpr const char* kATLAS = R"({
  "texture": "Common32.png",
  "sprites": [
    {"name": "bt_red", "x": 0, "y": 0, "w": 120, "h": 60, "left": 20, "right": 21, "top": 16, "bottom": 15},
    {"name": "icon", "x": 120, "y": 4, "w": 32, "h": 32, "pivotX": 0.5, "pivotY": 0},
    {"name": "too_wide", "x": 200, "y": 0, "w": 100, "h": 10},
    {"x": 0, "y": 0, "w": 1, "h": 1},
    {"name": "extra", "x": 0, "y": 100, "w": 8, "h": 8, "padding": 3}
  ]
})";

}  // namespace

TEST(Atlas, ParsesSpritesAndNamesTheTextureLikeTheAtlas) {
    std::string asked;
    engine::LogCapture log;
    auto atlas = Atlas::parse(kATLAS, "Common32", fixedTexture(256, 128, &asked));
    ASSERT_TRUE(atlas);
    EXPECT_EQ(asked, "Common32.png");
    EXPECT_EQ(atlas->name(), "Common32");
    // The stub named its texture "whatever", so this name can only have been given after loading.
    EXPECT_EQ(atlas->texture()->name(), "Common32");

    const SpriteRect* red = atlas->find("bt_red");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->m_Width, 120);
    EXPECT_EQ(red->m_Height, 60);
    EXPECT_EQ(red->m_Left, 20);
    EXPECT_EQ(red->m_Right, 21);
    EXPECT_EQ(red->m_Top, 16);
    EXPECT_EQ(red->m_Bottom, 15);
    EXPECT_TRUE(red->hasBorders());
    // A pivot is optional: absent here, while the icon's pivotY of 0 below counts as given.
    EXPECT_FALSE(red->m_PivotX);

    const SpriteRect* icon = atlas->find("icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->m_Y, 4);
    EXPECT_FALSE(icon->hasBorders());
    EXPECT_FLOAT_EQ(*icon->m_PivotX, 0.5f);
    EXPECT_FLOAT_EQ(*icon->m_PivotY, 0.0f);

    EXPECT_TRUE(atlas->contains("extra"));  // unknown keys are ignored
    // Sprites outside the texture or without a name are dropped, each with a log line.
    EXPECT_FALSE(atlas->contains("too_wide"));
    EXPECT_TRUE(log.contains("too_wide"));
    EXPECT_TRUE(log.contains("without a name"));
    // Five entries, less the one that is too wide and the one without a name.
    EXPECT_EQ(atlas->spriteNames().size(), 3u);
}

TEST(Atlas, UnknownSpriteNameGivesNothingAndOneLogLine) {
    auto atlas = Atlas::parse(kATLAS, "Common32", fixedTexture(256, 128));
    ASSERT_TRUE(atlas);
    // The capture starts after parsing, so the lines about dropped sprites don't count towards the
    // single line expected below.
    engine::LogCapture log;
    EXPECT_EQ(atlas->find("bt_purple"), nullptr);
    EXPECT_EQ(atlas->find("bt_purple"), nullptr);
    EXPECT_FALSE(atlas->contains("bt_purple"));
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].m_Text.find("bt_purple"), std::string::npos);
    EXPECT_NE(lines[0].m_Text.find("Common32"), std::string::npos);
}

TEST(Atlas, BadFilesGiveNoAtlas) {
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"malformed", "{\"texture\": "},
        {"not an object", "[1, 2]"},
        {"no texture", "{\"sprites\": []}"},
        {"texture not a string", "{\"texture\": 5}"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        EXPECT_FALSE(Atlas::parse(c.text, "Broken", fixedTexture(8, 8))) << c.what;
        EXPECT_FALSE(log.lines().empty()) << c.what;
    }
    engine::LogCapture log;
    // The JSON is valid here; a loader that returns null is enough to lose the whole atlas.
    EXPECT_FALSE(Atlas::parse(kATLAS, "Item", [](std::string_view) { return TexturePtr{}; }));
    EXPECT_TRUE(log.contains("does not load"));
}

TEST(Atlas, LoadsFromAFileWithTheTextureBesideIt) {
    // The process id keeps test runs at the same time out of each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("gfx_atlas_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Atlas");
    auto tex = Texture::create(256, 128);
    ASSERT_TRUE(tex->savePng((dir / "Atlas" / "Common32.png").string()));
    // The temporary stream closes at the end of the statement, so the text is on disk before load
    // reads it.
    std::ofstream((dir / "Atlas" / "Common32.asset").string()) << kATLAS;

    engine::LogCapture log;
    auto atlas = Atlas::load((dir / "Atlas" / "Common32.asset").string());
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->name(), "Common32");
    EXPECT_EQ(atlas->texture()->width(), 256);
    EXPECT_TRUE(atlas->contains("icon"));

    // As the content compiler writes it: the texture named like the atlas, without its extension.
    std::string packed = kATLAS;
    // 12 is the length of "Common32.png"; the closing quote after it stays, which keeps the JSON
    // valid.
    packed.replace(packed.find("Common32.png"), 12, "Common32");
    std::ofstream((dir / "Atlas" / "Packed.asset").string()) << packed;
    auto fromPack = Atlas::load((dir / "Atlas" / "Packed.asset").string());
    ASSERT_TRUE(fromPack);
    EXPECT_EQ(fromPack->texture()->width(), 256);

    EXPECT_FALSE(Atlas::load((dir / "Atlas" / "Missing.asset").string()));
    EXPECT_TRUE(log.contains("Missing.asset"));
    std::filesystem::remove_all(dir);
}

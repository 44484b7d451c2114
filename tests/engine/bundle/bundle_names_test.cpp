/*
 * Pins down which entry paths, bundle names and hash strings are accepted, and how extensions are
 * cut from paths. The tests share no state, and several run a table of inputs through one
 * function.
 */
#include <gtest/gtest.h>

#include "engine/bundle/asset_path.h"
#include "engine/bundle/hash128.h"

using namespace engine::bundle;

TEST(EntryPath, RefusesPathsThatLeaveTheBundle) {
    struct Case {
        const char* path;
        bool safe;
    };
    // Dots are judged by whole segments: a..b is an ordinary name, but a segment that is just . or
    // .. is refused. So are the empty segments made by a leading, doubled or trailing slash.
    const Case cases[] = {
        {"Assets/Editor Default Resources/BundleResources/Scripts/ITEM.json", true},
        {"a.png", true},
        {"a..b/c.png", true},
        {"", false},
        {"/etc/passwd", false},
        {"../up.png", false},
        {"a/../../up.png", false},
        {"a/./b.png", false},
        {"a//b.png", false},
        {"a/b/", false},
        {"C:/windows.png", false},
        {"a\\..\\b.png", false},
        {"a/\x01.png", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSafeEntryPath(c.path), c.safe) << c.path;
}

TEST(BundleName, OnlyPlainFileNames) {
    EXPECT_TRUE(isSafeBundleName("screeneffect"));
    EXPECT_TRUE(isSafeBundleName("AOS"));
    for (const char* bad : {"", ".", "..", "a/b", "../x", "a b", "x\n"})
        EXPECT_FALSE(isSafeBundleName(bad)) << bad;
}

TEST(Stem, DropsOnlyTheLastExtension) {
    EXPECT_EQ(stemOf("Sounds/SFX/BELL.wav"), "Sounds/SFX/BELL");
    EXPECT_EQ(stemOf("Sounds/SFX/BELL"), "Sounds/SFX/BELL");
    // This dot belongs to the folder, so the search for an extension must stop at the last slash.
    EXPECT_EQ(stemOf("a.b/c"), "a.b/c");
    EXPECT_EQ(stemOf("x/file.tar.gz"), "x/file.tar");
    EXPECT_EQ(fileStem("Textures/BG/harbor.png"), "harbor");
    EXPECT_FALSE(hasExtension("Textures/BG/harbor"));
}

TEST(Hash128, HexRoundTripAndRefusals) {
    Hash128 h = hashText("lighthouse");
    std::string hex = h.toHex();
    ASSERT_EQ(hex.size(), 32u);
    for (char c : hex)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    EXPECT_EQ(Hash128::fromHex(hex), h);
    // Parsing takes upper-case digits too, although toHex writes only lower-case ones.
    std::string upper = hex;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(Hash128::fromHex(upper), h);
    // Lengths of 0, 4 and 33 are refused, and so is a text of the right length whose last
    // character is not a hex digit.
    for (const char* bad :
         {"", "0123", "0123456789abcdef0123456789abcdeg", "0123456789abcdef0123456789abcdef0"}) {
        EXPECT_FALSE(Hash128::fromHex(bad)) << bad;
    }
    EXPECT_NE(hashText("a"), hashText("b"));
}

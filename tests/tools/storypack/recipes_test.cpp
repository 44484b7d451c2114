/*
 * Checks how sound and video recipes are read from JSON text, and how note names become
 * frequencies. Good recipes show which values are filled in when a key is left out. Bad recipes
 * run through tables that pair a text with a piece of the message it must produce, so the rest of
 * the wording may change without breaking a test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tools/storypack/recipes.h"

using namespace storypack;

// The expected values are equal temperament around A4 = 440 Hz. C4 lies 9 semitones below, so 440
// * 2^(-9/12) = 261.6256; Bb5 lies 13 above, so 440 * 2^(13/12) = 932.3275.
TEST(SoundRecipe, NoteNames) {
    EXPECT_NEAR(*noteFrequency("A4"), 440.0, 1e-9);
    EXPECT_NEAR(*noteFrequency("C4"), 261.6256, 1e-3);
    EXPECT_NEAR(*noteFrequency("F#3"), 184.9972, 1e-3);
    EXPECT_NEAR(*noteFrequency("Bb5"), 932.3275, 1e-3);
    // These fail in turn for an empty name, an unknown letter, no octave, a two-digit octave, a
    // lower-case letter, and a sharp without an octave.
    for (const char* bad : {"", "H4", "A", "A10", "a4", "C#"})
        EXPECT_FALSE(noteFrequency(bad)) << bad;
}

TEST(SoundRecipe, DefaultsAndRepeats) {
    std::string error;
    auto r = parseSoundRecipe(
        R"({"format":"ogg","tracks":[{"repeat":3,"notes":[{"wave":"pluck","chord":["C4","E4"],"dur":0.5},{"rest":0.25}]}]})",
        error);
    ASSERT_TRUE(r) << error;
    // The recipe names neither channels nor rate, so these are defaults. The channel default
    // depends on the format: 2 for ogg here, 1 for wav below.
    EXPECT_EQ(r->m_Channels, 2);
    EXPECT_EQ(r->m_Rate, 44100);
    EXPECT_EQ(r->m_Tracks[0].m_Repeat, 3);
    // A chord stays one note that holds several pitches.
    EXPECT_EQ(r->m_Tracks[0].m_Notes[0].m_Pitches.size(), 2u);
    EXPECT_TRUE(r->m_Tracks[0].m_Notes[1].m_Rest);
    auto wav =
        parseSoundRecipe(R"({"format":"wav","tracks":[{"notes":[{"wave":"noise","dur":0.1}]}]})", error);
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->m_Channels, 1);
}

// The messages must lead the writer of a recipe to the faulty key, with the index of the track
// where there is one, as in tracks[0].notes.
TEST(SoundRecipe, ErrorsNameTheKey) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"[]", "is not a JSON object"},
        {R"({"tracks":[]})", "format must be"},
        {R"({"format":"mp3","tracks":[]})", "format must be"},
        {R"({"format":"wav","tracks":[]})", "tracks must be a list of 1..16 tracks"},
        {R"({"format":"wav","rate":100,"tracks":[{"notes":[{"rest":1}]}]})",
         "rate must be between 8000 and 96000"},
        {R"({"format":"wav","tracks":[{"notes":[]}]})", "tracks[0].notes must be a list"},
        {R"({"format":"wav","tracks":[{"notes":[{"wave":"organ","dur":1,"freq":3}]}]})",
         "unknown wave 'organ'"},
        {R"({"format":"wav","tracks":[{"notes":[{"wave":"sine","freq":440}]}]})", "dur is required"},
        {R"({"format":"wav","tracks":[{"notes":[{"wave":"sine","dur":1}]}]})", "exactly one of"},
        {R"({"format":"wav","tracks":[{"notes":[{"wave":"noise","dur":1,"freq":2}]}]})",
         "noise takes no pitch"},
        {R"({"format":"wav","tracks":[{"notes":[{"wave":"sine","dur":1,"chord":[1,2],"to":3}]}]})",
         "glides a single pitch"},
        {R"({"format":"wav","tracks":[{"notes":[{"wave":"sine","dur":1,"freq":99999}]}]})", "1..20000 Hz"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case keeps the message of an earlier case from satisfying this
        // one.
        std::string error;
        EXPECT_FALSE(parseSoundRecipe(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(VideoRecipe, ErrorsNameTheKey) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The rejected sway gives x without a period; the accepted recipe further down gives both.
    const Case cases[] = {
        {R"({"height":10,"duration":1})", "width is required"},
        {R"({"width":17,"height":16,"duration":1})", "must be even"},
        {R"({"width":16,"height":16,"duration":0})", "duration must be between"},
        {R"({"width":16,"height":16,"duration":1,"background":"red"})", "background must be a colour"},
        {R"({"width":16,"height":16,"duration":1,"layers":[{"x":1}]})", "layers[0] needs \"image\""},
        {R"({"width":16,"height":16,"duration":1,"layers":[{"image":"a.svg","sway":{"x":1}}]})",
         "sway must be"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseVideoRecipe(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
    std::string error;
    auto ok = parseVideoRecipe(
        R"({"width":720,"height":1280,"duration":8,"background":"#10304f","layers":[{"image":"_w/a.svg","sway":{"x":4,"period":2}}]})",
        error);
    ASSERT_TRUE(ok) << error;
    // The colour is kept without its leading '#'. The frame rate below is a default, since the
    // recipe has no key for it.
    EXPECT_EQ(ok->m_Background, "10304f");
    EXPECT_EQ(ok->m_Fps, 24);
}

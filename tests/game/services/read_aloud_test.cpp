/*
 * Checks the parts that turn a line of dialogue into speech: decoding WAV bytes into samples,
 * removing colour and style markup, keeping the reader's settings, and running a speech program.
 * The settings tests share two singletons, so the preference file is opened first and the settings
 * are reloaded from it afterwards. The speech tests either use the installed program and skip
 * without it, or write a small script that records what it was given.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "game/frame/preference_manager.h"
#include "game/services/read_aloud/read_aloud.h"
#include "game/services/read_aloud/reading_settings.h"
#include "game/services/read_aloud/speech_voice.h"
#include "game/services/read_aloud/wav_samples.h"
#include "tests/engine/audio/wav_fixture.h"

namespace {

namespace fs = std::filesystem;

// A tenth of a second at 22050 Hz is 2205 samples. Each damaged variant changes only a few bytes
// of that same tone, so a refusal can come only from the change.
TEST(WavSamplesTest, ReadsPcmAndRefusesOtherData) {
    std::vector<std::uint8_t> tone = engine::testing::makeWav(0.1, 22050);
    std::vector<std::uint8_t> streamed = tone;  // a pipe's placeholder data size
    // Bytes 40 to 43 hold the data size, low byte first, here 0x7FFFF0F0. That is far beyond the
    // bytes present, so the reader has to stop at the end of the buffer and still return 2205
    // samples.
    streamed[40] = streamed[41] = 0xF0;
    streamed[42] = 0xFF;
    streamed[43] = 0x7F;
    std::vector<std::uint8_t> floating = tone;  // format 3: IEEE float
    // Byte 20 is the low byte of the format code in the header.
    floating[20] = 3;
    // Thirty bytes end inside the format chunk, whose content runs from byte 20 to byte 35.
    std::vector<std::uint8_t> truncated(tone.begin(), tone.begin() + 30);
    struct Case {
        const char* m_Name;
        std::vector<std::uint8_t> m_Bytes;
        std::size_t m_Samples;  // 0: refused
    };
    const Case cases[] = {
        {"tone", tone, 2205},
        {"placeholder size", streamed, 2205},
        {"float samples", floating, 0},
        {"header cut off", truncated, 0},
        {"not a wave", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, 0},
    };
    for (const Case& c : cases) {
        std::optional<WavSamples> wav = ReadWavSamples(c.m_Bytes);
        if (c.m_Samples == 0) {
            EXPECT_FALSE(wav) << c.m_Name;
            continue;
        }
        // Stops the test here on failure, because the next lines dereference the optional.
        ASSERT_TRUE(wav) << c.m_Name;
        EXPECT_EQ(wav->m_Samples.size(), c.m_Samples) << c.m_Name;
        EXPECT_EQ(wav->m_Frequency, 22050) << c.m_Name;
        EXPECT_EQ(wav->m_Channels, 1) << c.m_Name;
    }
}

TEST(ReadAloudTest, SpeaksTheLineWithoutItsMarkup) {
    // Only known codes go: a six-digit colour, its end mark and style tags with their closing
    // forms. Ordinary words in brackets such as [note] are part of the text and are spoken.
    const std::pair<const char*, const char*> cases[] = {
        {"[FF9A3C]Glad to hear it.[-] The path", "Glad to hear it. The path"},
        {"[b]The light…![/b] That's impossible!", "The light…! That's impossible!"},
        {"a [note] stays", "a [note] stays"},
        {"[FFFFFF]가[c]나[/c]", "가나"},
    };
    for (const auto& [line, spoken] : cases)
        EXPECT_EQ(ReadAloud::PlainText(line), spoken) << line;
}

class ReadingSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_File =
            fs::temp_directory_path() / ("reading_prefs_" + std::to_string(std::random_device{}()) + ".json");
        // Open must come before Reload, since the settings singleton still holds the values of the
        // test before until it reads the newly opened file.
        PreferenceManager::Instance()->Open(m_File);
        ReadingSettings::Instance().Reload();
    }
    void TearDown() override {
        fs::remove(m_File);
        ReadingSettings::Instance().Reload();
    }
    fs::path m_File;
};

TEST_F(ReadingSettingsTest, DefaultsAreOffAndNormalAndChangesAreStored) {
    ReadingSettings& settings = ReadingSettings::Instance();
    EXPECT_FALSE(settings.IsReadAloud());
    EXPECT_EQ(settings.Speed(), ReadingSettings::kSPEED::Normal);
    EXPECT_EQ(settings.Size(), ReadingSettings::kSIZE::Normal);
    EXPECT_EQ(settings.SpeedFactor(), 1.0f);
    EXPECT_EQ(settings.SizeScale(), 1.0f);

    settings.SetReadAloud(true);
    settings.SetSpeed(ReadingSettings::kSPEED::Fast);
    settings.SetSize(ReadingSettings::kSIZE::Large);
    // Without reopening and reloading, the checks below would only read back what the setters left
    // in memory.
    PreferenceManager::Instance()->Open(m_File);  // a new start reads the file again
    settings.Reload();
    EXPECT_TRUE(settings.IsReadAloud());
    EXPECT_EQ(settings.Speed(), ReadingSettings::kSPEED::Fast);
    EXPECT_EQ(settings.Size(), ReadingSettings::kSIZE::Large);
}

TEST_F(ReadingSettingsTest, AStoredValueOutOfRangeIsTheDefault) {
    // Written past the setters, straight into the preferences, with one number above the valid
    // range and one below it. Both have to fall back to Normal and not be cast to an enumerator
    // that does not exist.
    PreferenceManager::Instance()->SaveInt(ReadingSettings::kPREF_TEXT_SPEED, 7);
    PreferenceManager::Instance()->SaveInt(ReadingSettings::kPREF_TEXT_SIZE, -1);
    ReadingSettings::Instance().Reload();
    EXPECT_EQ(ReadingSettings::Instance().Speed(), ReadingSettings::kSPEED::Normal);
    EXPECT_EQ(ReadingSettings::Instance().Size(), ReadingSettings::kSIZE::Normal);
}

TEST(SpeechVoiceTest, SynthesisesKoreanAndEnglishLines) {
    SpeechVoice voice;
    if (!voice.IsAvailable())
        GTEST_SKIP() << "espeak-ng is not installed";
    for (const auto& [line, language] :
         {std::pair{"안녕하세요, 등대지기입니다.", SpeechVoice::kVOICE_KOREAN},
          std::pair{"The light goes out tonight.", SpeechVoice::kVOICE_ENGLISH}}) {
        SpeechResult result = SpeechVoice::Synthesize(SpeechVoice::kPROGRAM, line, language);
        EXPECT_TRUE(result.m_Ok) << line << ": " << result.m_Error;
        // A bare success flag could come with empty or nearly empty audio, so the amount of sound
        // is checked too.
        EXPECT_GT(result.m_Samples.size(), 1000u) << line;
        EXPECT_GT(result.m_Frequency, 0) << line;
    }
}

// Runs a script in place of the speech program and compares what reached its standard input and
// its argument count with the line that was sent.
TEST(SpeechVoiceTest, TheLineReachesTheProgramAsTextNeverThroughAShell) {
    // A stand-in program that keeps its standard input and its arguments, then fails.
    const fs::path dir = fs::temp_directory_path() / ("speech_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const fs::path program = dir / "speaker";
    const fs::path marker = dir / "pwned";
    // The script saves its input with cat, writes its argument count and exits with 3 to force the
    // failure path. The stream is a temporary that closes at the end of the statement; a script
    // still open for writing could not be started.
    std::ofstream(program) << "#!/bin/sh\ncat > \"" << (dir / "stdin").string() << "\"\necho \"$#\" > \""
                           << (dir / "argc").string() << "\"\nexit 3\n";
    fs::permissions(program, fs::perms::owner_all);
    // Holds both forms of command substitution plus both kinds of quotes. If a shell interpreted
    // any of it, touch would create the marker file.
    const std::string line =
        "$(touch " + marker.string() + "); `touch " + marker.string() + "` 'quoted' \"x\"";

    SpeechResult result = SpeechVoice::Synthesize(program.string(), line, "en");
    EXPECT_FALSE(result.m_Ok);
    EXPECT_NE(result.m_Error.find("failed"), std::string::npos) << result.m_Error;
    std::ifstream in(dir / "stdin");
    std::string received{std::istreambuf_iterator<char>(in), {}};
    // The text arrives unchanged, with a single newline added at its end.
    EXPECT_EQ(received, line + "\n");
    EXPECT_FALSE(fs::exists(marker));
    std::ifstream argc(dir / "argc");
    int count = 0;
    argc >> count;
    EXPECT_EQ(count, 5);  // --stdout -v en -b 1: the line is not among them
    fs::remove_all(dir);
}

TEST(SpeechVoiceTest, AMissingProgramIsUnavailableAndDoesNotStart) {
    // A bare name is looked up by the constructor, while Synthesize below is given a full path;
    // both have to report the absence without throwing.
    SpeechVoice voice("no-such-speech-program");
    EXPECT_FALSE(voice.IsAvailable());
    SpeechResult result = SpeechVoice::Synthesize("/nonexistent/no-such-speech-program", "hello", "en");
    EXPECT_FALSE(result.m_Ok);
}

}  // namespace

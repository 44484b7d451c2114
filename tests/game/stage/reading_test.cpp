// The reading settings on the text box: read-aloud events per line, the tap that stops the voice, the text
// speed's typing time and the text size kept inside the talk box.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/ui/label.h"
#include "game/frame/preference_manager.h"
#include "game/services/event_log.h"
#include "game/services/read_aloud/read_aloud.h"
#include "game/services/read_aloud/reading_settings.h"
#include "game/stage/script/ui_script.h"
#include "tests/game/stage/stage_fixture.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own preference file and a running text box. The listener keeps just the
// events whose kind starts with "spoken-line", so finished and stopped lines land in one list, in
// the order they were logged.
struct ReadingTest : StageFixture {
    UIScript* layer = nullptr;
    std::vector<GameEvent> events;
    int listener = 0;
    fs::path prefs;

    // Opened once for the suite rather than per test; SetUp and TearDown leave the audio system
    // open between tests.
    static void SetUpTestSuite() { engine::AudioSystem::open(engine::AudioOutput::Silent); }
    static void TearDownTestSuite() { engine::AudioSystem::close(); }

    void SetUp() override {
        StageFixture::SetUp();
        // The random number keeps test processes running at the same time from sharing one
        // preference file.
        prefs =
            fs::temp_directory_path() / ("reading_stage_" + std::to_string(std::random_device{}()) + ".json");
        PreferenceManager::Instance()->Open(prefs);
        // The settings are a single instance that outlives a test, so they are reloaded once the
        // new file is open. ReadAloudOffSpeaksNothing relies on read-aloud being off from here.
        ReadingSettings::Instance().Reload();
        listener = EventLog::Instance().AddListener([this](const GameEvent& e) {
            // A search backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (e.m_Kind.rfind("spoken-line", 0) == 0)
                events.push_back(e);
        });
        gm().Push<UIScript>(StoryTemplates::kSCRIPT);
        layer = gm().GetObject<UIScript>();
        // Without the pause after the last token, the callback marks the end of typing itself,
        // which TypingFrames counts.
        layer->SetEndTypingDelay(false);
        game.step();
    }
    void TearDown() override {
        ReadAloud::Instance().Stop();
        // The listener captures this fixture, so it must be removed before the fixture is
        // destroyed.
        EventLog::Instance().RemoveListener(listener);
        fs::remove(prefs);
        ReadingSettings::Instance().Reload();
        StageFixture::TearDown();
    }

    // Synthesis runs on another thread: frames go on until it has answered (or a generous while passes).
    bool StepUntilAnswered(const std::function<bool()>& reached) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The condition is checked before the clock and before any step, so one that already holds
        // returns true without moving the game on.
        while (!reached()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            game.step();
            // A step advances game time at once, but synthesis needs real time; the sleep gives
            // the other thread some and keeps the loop from spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    int Count(const char* kind) const {
        int n = 0;
        // The comparison adds 1 on an exact match, so counting "spoken-line" leaves out
        // "spoken-line-stopped".
        for (const GameEvent& e : events)
            n += e.m_Kind == kind;
        return n;
    }
    // Frames from the line's start until the text box has typed it all.
    int TypingFrames(const std::string& line) {
        int callbacks = 0;
        layer->UpdateUI({.KOREAN = line}, false, [&] { ++callbacks; });
        int frames = 0;
        // The limit makes a line that never completes return 2000 instead of hanging the test; one
        // that completes inside UpdateUI returns 0.
        while (callbacks == 0 && frames < 2000) {
            game.step();
            ++frames;
        }
        return frames;
    }
    static bool HasVoice() { return ReadAloud::Instance().IsAvailable(); }
};

const char* const kLINES[] = {"바닷바람이 우체국 간판을 흔들었다.",
                              "[FF9A3C]다행이다.[-] 길이 가파르니까 조심해.", "등대는 안이 둥글었다."};

TEST_F(ReadingTest, ReadAloudOnSpeaksEveryTypedLineOnce) {
    if (!HasVoice())
        GTEST_SKIP() << "espeak-ng is not installed";
    ReadingSettings::Instance().SetReadAloud(true);
    for (const char* line : kLINES) {
        TypingFrames(line);
        layer->FinishDirection();
    }
    ASSERT_TRUE(StepUntilAnswered([&] { return Count("spoken-line") == 3; }));
    // Thirty more frames give a second event for the same line the chance to show up before the
    // count is checked again.
    game.step(30);
    EXPECT_EQ(Count("spoken-line"), 3);
    for (const GameEvent& e : events) {
        EXPECT_GT(e.Int("samples"), 1000) << e.ToJson();
        EXPECT_EQ(e.Text("voice"), "ko") << e.ToJson();
    }
    // The taps above came after each line was fully typed, so none of them may count as cutting a
    // voice.
    EXPECT_EQ(Count("spoken-line-stopped"), 0);
}

TEST_F(ReadingTest, ReadAloudOffSpeaksNothing) {
    // The test changes no setting, so it also pins read-aloud as off by default. It needs no voice
    // check because nothing is to be spoken.
    ASSERT_FALSE(ReadingSettings::Instance().IsReadAloud());
    for (const char* line : kLINES) {
        TypingFrames(line);
        layer->FinishDirection();  // taps after the line is typed
    }
    layer->UpdateUI({.KOREAN = kLINES[0]}, false, [] {});
    game.step(2);
    layer->FinishDirection();  // and one mid-line
    game.step(120);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ReadAloud::Instance().IsSpeaking());
}

TEST_F(ReadingTest, ATapMidLineStopsTheVoice) {
    if (!HasVoice())
        GTEST_SKIP() << "espeak-ng is not installed";
    ReadingSettings::Instance().SetReadAloud(true);
    // The first line is typed to its end and its voice sounds.
    layer->UpdateUI({.KOREAN = "등대의 불빛이 바다를 천천히 쓸고 지나갔다. 한 번, 두 번, 그리고 자정."},
                    false, [] {});
    ASSERT_TRUE(StepUntilAnswered([&] { return ReadAloud::Instance().IsSpeaking(); }));
    // The next line starts the next voice; a tap while it types cuts it.
    layer->UpdateUI({.KOREAN = "딸깍. 불이 꺼졌다. 말도 안 돼! 예비 램프가 필요해!"}, false, [] {});
    // The new line silences the old voice inside UpdateUI, with no step in between.
    EXPECT_FALSE(ReadAloud::Instance().IsSpeaking());
    game.step(2);
    // Guards the test's premise: if typing had already ended, the tap below would not be a tap in
    // mid-line.
    ASSERT_TRUE(layer->GetIsScriptDirection());
    layer->FinishDirection();
    // Exactly one: replacing the first line's voice with the second adds no stopped event, only
    // the tap does.
    ASSERT_EQ(Count("spoken-line-stopped"), 1);
    EXPECT_EQ(events.back().Text("by"), "tap");
    // The second line's event is still due after the tap. Its synthesis may answer late, and that
    // answer must not start the voice again.
    ASSERT_TRUE(StepUntilAnswered([&] { return Count("spoken-line") == 2; }));
    game.step(10);
    EXPECT_FALSE(ReadAloud::Instance().IsSpeaking());
}

TEST_F(ReadingTest, TextSpeedChangesTheTypingTime) {
    const std::string line = "가나다라마바사아자차카타파하";
    std::map<ReadingSettings::kSPEED, int> frames;
    for (auto speed :
         {ReadingSettings::kSPEED::Slow, ReadingSettings::kSPEED::Normal, ReadingSettings::kSPEED::Fast}) {
        ReadingSettings::Instance().SetSpeed(speed);
        frames[speed] = TypingFrames(line);
    }
    // 15 tokens (the default colour tag and 14 characters) at 0.025 s each, in frames of 1/60 s; a token at
    // most per frame.
    const int tokens = 15;
    EXPECT_EQ(frames[ReadingSettings::kSPEED::Fast], tokens) << "one token every frame";
    // At normal speed 0.025 s is 1.5 frames, so 15 tokens take about 22.5 frames; Slow is expected
    // at 3 frames a token, 45 in all. The margin of 1.5 absorbs rounding to whole frames.
    EXPECT_NEAR(frames[ReadingSettings::kSPEED::Normal], tokens * 1.5, 1.5);
    EXPECT_NEAR(frames[ReadingSettings::kSPEED::Slow], tokens * 3.0, 1.5);
}

TEST_F(ReadingTest, TextSizeScalesTheLabelAndKeepsTheLineInsideTheTalkBox) {
    const std::string shortLine = "짧은 줄.";
    const std::string longLine =
        "바닷바람이 우체국 간판을 흔들었다. 여기가 할머니가 평생 사신 마을이구나. 왼쪽은 빵집, 오른쪽은 "
        "도서관, "
        "그리고 언덕 위에는 등대가 있다. 편지가 맞다면 오늘 밤 불이 꺼진다.";
    engine::ui::Label* label = layer->m_LabelOfTalkBox;
    std::map<ReadingSettings::kSIZE, int> fonts;
    for (auto size :
         {ReadingSettings::kSIZE::Small, ReadingSettings::kSIZE::Normal, ReadingSettings::kSIZE::Large}) {
        ReadingSettings::Instance().SetSize(size);
        layer->UpdateUI({.KOREAN = shortLine}, false, [] {});
        // Finishing puts the whole line in the label at once, so the measurements do not depend on
        // typing progress.
        layer->FinishDirection();
        // Read on the short line, so that any fitting of the long line to the box cannot blur the
        // comparison between sizes.
        fonts[size] = label->fontSize();

        layer->UpdateUI({.KOREAN = longLine}, false, [] {});
        layer->FinishDirection();
        // The label is taken to hang from its top edge with y growing upward, so its y less the
        // printed height is the bottom of the text. A value at or above the limit is inside the
        // box.
        const float bottom = label->transform().localPosition().y - label->printedSize().y;
        EXPECT_GE(bottom, layer->kTALK_BOX_TEXT_BOTTOM) << static_cast<int>(size);
    }
    EXPECT_EQ(fonts[ReadingSettings::kSIZE::Normal], 30);  // the template's own size
    EXPECT_LT(fonts[ReadingSettings::kSIZE::Small], fonts[ReadingSettings::kSIZE::Normal]);
    EXPECT_GT(fonts[ReadingSettings::kSIZE::Large], fonts[ReadingSettings::kSIZE::Normal]);
}

}  // namespace

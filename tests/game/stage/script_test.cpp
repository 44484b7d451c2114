/*
 * Checks how a script line becomes typed text. SplitText cuts a line into tokens, the text box
 * adds them to its label one by one as frames pass, and a callback reports that the line is
 * complete. FinishDirection skips the rest. Names, language and particles come from hooks in
 * VNStageText that a test can replace, and UILog, tested apart from the stage, keeps one entry per
 * row.
 */
#include <deque>
#include <string>
#include <vector>

#include "engine/ui/label.h"
#include "game/stage/script/script_tokens.h"
#include "game/stage/script/ui_script.h"
#include "tests/game/stage/stage_fixture.h"

namespace {

using Tokens = std::deque<std::string>;

// Text starts in the default colour unless the line opens with its own colour tag. A colour tag
// inside default text first closes the default with [-], and a closing [-] brings it back, so
// "a[FF0000]bc[-]d" yields nine tokens. Bold tags leave the colour alone, and an empty line gives
// no tokens, not even the default colour.
TEST(ScriptTokensTest, TagsAreWholeTokensAndTheDefaultColourComesBack) {
    struct Case {
        const char* m_Text;
        Tokens m_Tokens;
    };
    const Case cases[] = {
        {"가나", {"[FFFFFF]", "가", "나"}},
        {"a[FF0000]bc[-]d", {"[FFFFFF]", "a", "[-]", "[FF0000]", "b", "c", "[-]", "[FFFFFF]", "d"}},
        {"[00FF00]hi[-]", {"[00FF00]", "h", "i", "[-]", "[FFFFFF]"}},
        {"a[b]b[/b]c", {"[FFFFFF]", "a", "[b]", "b", "[/b]", "c"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptTokens::SplitText(c.m_Text), c.m_Tokens) << c.m_Text;
}

struct ScriptTest : StageFixture {
    UIScript* layer = nullptr;
    int callbacks = 0;
    void SetUp() override {
        StageFixture::SetUp();
        gm().Push<UIScript>(StoryTemplates::kSCRIPT);
        layer = gm().GetObject<UIScript>();
        // Off here so that completion follows the last token directly; tests of the pause turn it
        // on again.
        layer->SetEndTypingDelay(false);
        game.step();
    }
    std::string Shown() { return layer->m_LabelOfTalkBox->text(); }
};

// Frames after the call at which each token appears, by the same float accumulation as the text box.
std::vector<int> TokenFrames(size_t tokens, float speed) {
    std::vector<int> frames;
    float elapsed = 0;
    for (int frame = 0; frames.size() < tokens; ++frame) {
        elapsed += (1.0f / 60.0f) * speed;
        // An if rather than a loop, so a frame yields at most one token and the surplus carries
        // over. At speed 1 a frame adds about 0.0167: frame 0 gives none, frame 1 reaches 0.0333
        // and gives one. Frame 2 lands almost exactly on 0.025, where float rounding decides,
        // hence the same arithmetic as the text box. At speed 3 every frame gives one.
        if (elapsed >= 0.025f) {
            frames.push_back(frame);
            elapsed -= 0.025f;
        }
    }
    return frames;
}

TEST_F(ScriptTest, TypingAddsATokenPer25MillisecondsAtMostOneAFrame) {
    for (float speed : {1.0f, 3.0f}) {
        SCOPED_TRACE(speed);
        callbacks = 0;
        layer->UpdateUI({.SPEED = speed, .KOREAN = "하[FF0000]나[-]"}, false, [&] { ++callbacks; });
        // Seven tokens for two letters: tags take typing time just as letters do.
        const Tokens tokens = ScriptTokens::SplitText("하[FF0000]나[-]");
        const std::vector<int> expected = TokenFrames(tokens.size(), speed);
        std::vector<int> seen;
        size_t shownTokens = 0;
        std::string built;
        for (int frame = 0; frame < 60 && shownTokens < tokens.size(); ++frame) {
            // Frame 0 is the UpdateUI call itself, which may already show a token, so it is
            // checked without a step.
            if (frame > 0)
                game.step();
            // Only the next single token is accepted. Two tokens in one frame would never match
            // again, and seen would come out too short.
            std::string next = built + tokens[shownTokens];
            if (Shown() == next) {
                seen.push_back(frame);
                built = next;
                ++shownTokens;
            }
        }
        EXPECT_EQ(seen, expected);
        EXPECT_TRUE(layer->GetIsScriptDirection() || callbacks == 0);
        // Completion comes one frame after the last token, and the callback runs once.
        game.step();
        EXPECT_EQ(callbacks, 1);
        EXPECT_FALSE(layer->GetIsScriptDirection());
    }
}

TEST_F(ScriptTest, ATapShowsTheWholeLineAndCompletesWithoutThePause) {
    layer->SetEndTypingDelay(true);
    layer->UpdateUI({.KOREAN = "[b]가나다라[/b]"}, false, [&] { ++callbacks; });
    game.step(3);
    layer->FinishDirection();
    // The callback runs inside FinishDirection, although the pause is switched on and most of the
    // line is untyped.
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(Shown(), "[FFFFFF][b]가나다라[/b]");
    EXPECT_FALSE(layer->IsEnableDirection());
}

TEST_F(ScriptTest, AutoPlayPausesAQuarterSecondAfterTheLastToken) {
    layer->SetEndTypingDelay(true);
    layer->UpdateUI({.KOREAN = "가"}, false, [&] { ++callbacks; });
    // The typing flag falls at the last token while the callback still waits, so the frames
    // counted below are the pause alone: 0.25 s is 15 frames, give or take one.
    ASSERT_TRUE(game.stepUntil([&] { return !layer->GetIsScriptDirection(); }, 30));
    int frames = 0;
    while (callbacks == 0 && frames < 60) {
        game.step();
        ++frames;
    }
    EXPECT_GE(frames, 14);
    EXPECT_LE(frames, 16);
}

TEST_F(ScriptTest, NameLanguageAndPlayerNameFollowTheRecord) {
    VNStageText::Get().UserName = [] { return std::string("지민"); };
    VNStageText::Get().BundleText = [](int code) { return "이름" + std::to_string(code); };
    VNStageText::Get().ReplaceJosa = [](const std::string& text) {
        std::string out = text;
        if (auto at = out.find("지민은(는)"); at != std::string::npos)
            out.replace(at, std::string("지민은(는)").size(), "지민은");
        return out;
    };
    layer->UpdateUI({.NAME_CODE = 1, .KOREAN = "{0}은(는) 웃었다."}, false, [&] { ++callbacks; });
    layer->FinishDirection();
    EXPECT_EQ(Shown(), "[FFFFFF]지민은 웃었다.");
    // Name code 1 shows the player's name, not the bundle text, which would have been "이름1".
    EXPECT_EQ(layer->m_LabelOfName->text(), "지민");
    EXPECT_TRUE(layer->m_RootOfName->activeSelf());

    VNStageText::Get().IsKorean = [] { return false; };
    layer->UpdateUI({.NAME_CODE = 3, .KOREAN = "가", .ENGLISH = ""}, false, [&] { ++callbacks; });
    // One call from the line before and one from this line, made inside UpdateUI without a tap or
    // a step.
    EXPECT_EQ(callbacks, 2) << "an empty line in the current language shows no box and completes";
    EXPECT_FALSE(layer->CacheGameObject().activeSelf());
    layer->UpdateUI({.NAME_CODE = 3, .ENGLISH = "Hi"}, false, [&] { ++callbacks; });
    EXPECT_EQ(layer->m_LabelOfName->text(), "이름3");
}

TEST_F(ScriptTest, BoxPositionsFollowTheTypeAndCharacter6) {
    layer->UpdateUI({.KOREAN = "가", .TYPE = VNScriptData::kTYPE::CenterTalkBox}, false, nullptr);
    EXPECT_EQ(layer->m_RootOfTalkBox->transform().localPosition().y, 0.0f);
    // The same bottom box sits at 300 when the name code is 6.
    layer->UpdateUI({.NAME_CODE = 6, .KOREAN = "가", .TYPE = VNScriptData::kTYPE::BottomTalkBox}, false,
                    nullptr);
    EXPECT_EQ(layer->m_RootOfTalkBox->transform().localPosition().y, 300.0f);
    // Without a box the text goes to a separate label, and the box's root is hidden.
    layer->UpdateUI({.KOREAN = "가", .TYPE = VNScriptData::kTYPE::NoneTalkBox}, false, nullptr);
    EXPECT_FALSE(layer->m_RootOfTalkBox->activeSelf());
    EXPECT_TRUE(layer->m_LabelOfNoneTalkBoxScript->enabled());
    layer->FinishDirection();
    EXPECT_EQ(layer->m_LabelOfNoneTalkBoxScript->text(), "[FFFFFF]가");
}

TEST(UILogTest, TheFirstEntryOfARowWins) {
    // The log is static and shared by the whole process, so it is emptied before and after the
    // test.
    UILog::Clear();
    UILog::AddLog(3, {.KOREAN = "first"});
    UILog::AddLog(1, {});
    UILog::AddLog(3, {.KOREAN = "second"});
    ASSERT_EQ(UILog::Entries().size(), 2u);
    EXPECT_EQ(UILog::Entries().find(3)->KOREAN, "first");
    // Row 3 was added before row 1 and stays in front of it; the entries are not sorted by row.
    EXPECT_EQ(UILog::Entries().begin()->first, 3) << "insertion order";
    UILog::Clear();
}

}  // namespace

// The restore screen against a scripted game server: what it sends for a code and what the player sees for
// each answer. (The flow tests restore a real account on the real server.)
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/frame/popups/ui_popup_button.h"
#include "game/screens/title/ui_account_screens.h"
#include "tests/game/environment/environment_fixture.h"

namespace {

// Feeds codes to UIRestoreAccount::Restore and checks both ends: the recorded server call, and the
// toast or popup that follows the scripted answer. The fixture loads a small English text bundle
// in which a message reads "text " plus its index, so the shown text identifies the index the
// screen chose. One screen serves a whole test, so a case has to clear away its toast or popup
// before the next one starts. The static hooks s_Restart and s_IsStoryPlaying are set to lambdas
// and must be cleared in TearDown.
class RestoreAccountTest : public EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        // Builds a JSON array by hand: the string is just "[" (size 1) before the first entry, so
        // 10101 gets no comma in front and the later entries do.
        std::string texts = "[";
        for (int code : {10101, 10102, 10103, 10106, 10107, 10108})
            texts += std::string(texts.size() > 1 ? "," : "") + R"({"INDEX": )" + std::to_string(code) +
                     R"(, "SCRIPT": {"ENGLISH": "text )" + std::to_string(code) + "\"}}";
        TextManager::Instance()->LoadBundleTextFile(texts + "]");
        m_Screen = engine::GameObject::create("UIRestoreAccount")->addComponent<UIRestoreAccount>();
        UIRestoreAccount::s_Restart = [this] { m_Restarted = true; };
    }
    void TearDown() override {
        // Both hooks are static and outlive the fixture, while their lambdas capture this or a
        // local case; left set, a later call would use a dead object.
        UIRestoreAccount::s_Restart = nullptr;
        UIRestoreAccount::s_IsStoryPlaying = nullptr;
        EnvironmentTest::TearDown();
    }
    // The text of the toast on screen ("" when none), which is then put away.
    static std::string TakeToast() {
        UIToast* toast = engine::GameObject::findFirst<UIToast>(false);
        if (!toast || !toast->m_LabelText)
            return {};
        std::string text = toast->m_LabelText->text();
        // Disposing it keeps the next case from reading the previous case's toast.
        toast->DisposeObject();
        return text;
    }

    UIRestoreAccount* m_Screen = nullptr;
    bool m_Restarted = false;
};

TEST_F(RestoreAccountTest, AValidCodeIsSentTrimmedAndEachAnswerShowsItsText) {
    struct Case {
        const char* m_Answer;
        const char* m_Toast;  // "" = the success popup instead
    };
    const Case cases[] = {
        {R"({"RESULT": 1})", ""},
        {R"({"RESULT": 0})", "text 10106"},
        {R"({"RESULT": 101})", "text 10101"},
        {R"({"RESULT": 102})", "text 10102"},
        {R"({"RESULT": 7})", "text 10106"},
        {R"({"RESULT": "1"})", "text 10106"},
        {R"({})", "text 10106"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Answer);
        m_Restarted = false;
        // The call list grows over the cases, so the index of the coming call is its size before
        // Restore.
        std::size_t call = m_Functions.m_Calls.size();
        m_Screen->Restore(" \tAbC123xyz09  ");
        ASSERT_EQ(m_Functions.m_Calls.size(), call + 1);
        EXPECT_EQ(m_Functions.m_Calls[call].m_Name, "onRestoreAccountData");
        auto sent = engine::json::parse(m_Functions.m_Calls[call].m_Argument);
        ASSERT_TRUE(sent && sent->is_object());
        EXPECT_EQ(sent->value("TARGET_UUID", ""), "AbC123xyz09");
        EXPECT_EQ(sent->value("API_TYPE", -1), 1);

        Answer(call, c.m_Answer);
        EXPECT_EQ(TakeToast(), c.m_Toast);
        UIPopUp* popup = OpenPopup();
        // A non-empty toast text marks a refusal: the number 1 is the success answer, while the
        // string "1", the unknown 7 and a missing RESULT fall to 10106.
        if (*c.m_Toast) {
            EXPECT_EQ(popup, nullptr);
            EXPECT_FALSE(m_Restarted);
            continue;
        }
        // Success: the popup says so and its confirmation restarts the game.
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->m_LabelText->text(), "text 10103");
        EXPECT_FALSE(m_Restarted);
        ASSERT_FALSE(popup->m_ButtonList.empty());
        popup->m_ButtonList.back()->m_Button->click();
        m_Game.step(2);
        EXPECT_TRUE(m_Restarted);
        EXPECT_EQ(OpenPopup(), nullptr);
    }
}

TEST_F(RestoreAccountTest, AnInvalidCodeOrARunningStorySendsNothing) {
    struct Case {
        const char* m_Code;
        bool m_StoryPlaying;
        const char* m_Toast;
    };
    const Case cases[] = {
        {"abc-123", false, "text 10107"},
        {"  ", false, "text 10107"},
        {"AbC123", true, "text 10108"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Code);
        UIRestoreAccount::s_IsStoryPlaying = [&c] { return c.m_StoryPlaying; };
        m_Screen->Restore(c.m_Code);
        m_Game.step(2);
        EXPECT_EQ(TakeToast(), c.m_Toast);
        EXPECT_TRUE(m_Functions.m_Calls.empty());
        EXPECT_EQ(OpenPopup(), nullptr);
    }
}

}  // namespace

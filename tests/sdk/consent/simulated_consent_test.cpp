/*
 * Drives the simulated consent service through its two steps, the update and then the form, and
 * checks whether ads may be requested afterwards. Answers arrive through callbacks while tick() is
 * called, so each step is started and then ticked. Most checks use the form answer from the
 * settings; the last test attaches its own form to control when the player answers and to check
 * that a new service object reads the kept answer.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "sdk/consent/consent_service.h"

namespace {

using sdk::ConsentRequest;
using sdk::SimulatedConsent;

// Runs update + form like the game's privacy flow and answers can-request-ads.
std::optional<bool> runFlow(SimulatedConsent& consent, const ConsentRequest& request,
                            std::string* error = nullptr) {
    // An empty optional means no answer yet, while an empty string means success, so the two cases
    // stay apart.
    std::optional<std::string> updated, shown;
    consent.update(request, [&](std::string e) { updated = e; });
    for (int i = 0; i < 5 && !updated; ++i) {
        consent.tick();
    }
    // A failed or unanswered update ends the flow before the form. The error is passed on only if
    // there was an answer.
    if (!updated || !updated->empty()) {
        if (error && updated) {
            *error = *updated;
        }
        return std::nullopt;
    }
    consent.loadAndShowFormIfRequired([&](std::string e) { shown = e; });
    for (int i = 0; i < 5 && !shown; ++i) {
        consent.tick();
    }
    if (!shown) {
        return std::nullopt;
    }
    if (error) {
        *error = *shown;
    }
    // A form error does not end in nullopt: the text goes to error and the current permission is
    // still returned.
    return consent.canRequestAds();
}

TEST(SimulatedConsentTest, OutcomesFollowSettingsAndGeography) {
    struct Case {
        const char* m_Settings;
        bool m_Eea;
        bool m_CanRequestAds;
    };
    const Case cases[] = {
        {"{}", false, true},
        {R"({"required":true,"formAnswer":"consent"})", false, true},
        {R"({"required":true,"formAnswer":"decline"})", false, false},
        {R"({"formAnswer":"decline"})", true, false},  // the debug geography makes the form required
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Settings);
        SimulatedConsent::Settings settings;
        SimulatedConsent::applySettings(settings, c.m_Settings);
        SimulatedConsent consent(settings);
        ConsentRequest request;
        request.m_DebugGeographyEea = c.m_Eea;
        // An empty optional equals neither true nor false, so a flow that does not finish fails
        // here as well.
        EXPECT_EQ(runFlow(consent, request), c.m_CanRequestAds);
    }
}

TEST(SimulatedConsentTest, FailuresReachTheCaller) {
    // The first text fails in the update, the second in the form; runFlow reports both through
    // error.
    for (const char* settingsText :
         {R"({"updateError":"offline"})", R"({"required":true,"formError":"no form"})"}) {
        SCOPED_TRACE(settingsText);
        SimulatedConsent::Settings settings;
        SimulatedConsent::applySettings(settings, settingsText);
        SimulatedConsent consent(settings);
        std::string error;
        runFlow(consent, {}, &error);
        EXPECT_FALSE(error.empty());
    }
}

// Counts how often it is shown and holds the callback, so the test can answer at a moment of its
// choice.
class ScriptedForm : public sdk::ConsentForm {
public:
    void show(std::function<void(bool)> answered) override {
        ++m_Shown;
        m_Answer = std::move(answered);
    }
    int m_Shown = 0;
    std::function<void(bool)> m_Answer;
};

TEST(SimulatedConsentTest, AttachedFormAsksOnceAndTheAnswerIsKept) {
    const auto file =
        std::filesystem::temp_directory_path() / ("sdk_consent_" + std::to_string(::getpid()) + ".json");
    // An answer left from an earlier run would keep the form from being shown.
    std::filesystem::remove(file);
    SimulatedConsent::Settings settings;
    settings.m_File = file;
    settings.m_Required = true;
    {
        SimulatedConsent consent(settings);
        ScriptedForm form;
        consent.setForm(&form);
        std::optional<std::string> updated, shown;
        consent.update({}, [&](std::string e) { updated = e; });
        consent.tick();
        consent.tick();
        consent.loadAndShowFormIfRequired([&](std::string e) { shown = e; });
        consent.tick();
        consent.tick();
        // Must stop the test on failure: without show(), m_Answer is empty and calling it would
        // throw.
        ASSERT_EQ(form.m_Shown, 1);
        EXPECT_FALSE(shown.has_value());  // waits for the player
        form.m_Answer(false);
        form.m_Answer(true);  // a second answer is ignored
        consent.tick();
        ASSERT_TRUE(shown.has_value());
        EXPECT_FALSE(consent.canRequestAds());
    }
    SimulatedConsent next(settings);
    ScriptedForm form;
    next.setForm(&form);
    // Expecting false, not nullopt, shows that the flow finished with the kept refusal.
    EXPECT_EQ(runFlow(next, {}), false);
    EXPECT_EQ(form.m_Shown, 0);  // the kept answer needs no form
    next.reset();
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace

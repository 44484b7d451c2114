// The simulated consent service asking through its toolkit card in a real headless frame loop.
#include "sdk/ad_overlay/toolkit_consent_form.h"

#include <gtest/gtest.h>

#include "tests/sdk/ad_overlay/card_fixture.h"

#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/testing/headless_game.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/label.h"
#include "engine/ui/scene_renderer.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"
#include "sdk/consent/consent_service.h"

namespace {

using engine::GameObject;

// Each test makes its own consent service and passes it to ask and frames, while the form and its
// scene are shared by the whole test.
class ConsentFormTest : public CardFixture {
protected:
    ConsentFormTest() { m_Form.emplace(m_Root); }
    // Asks a consent service that requires consent, through the card; the service's answer text lands in
    // m_Done once the player has answered.
    void ask(sdk::SimulatedConsent& consent) {
        // Forgets an earlier answer, so that m_Done tells only about this question.
        m_Done.reset();
        consent.loadAndShowFormIfRequired([this](std::string error) { m_Done = error; });
        frames(consent, 5);
    }
    void frames(sdk::SimulatedConsent& consent, int count) {
        for (int i = 0; i < count; ++i) {
            m_Game.step();
            consent.tick();
        }
    }

    std::optional<sdk::ToolkitConsentForm> m_Form;
    // Empty until the player has answered; an empty text means answered without an error.
    std::optional<std::string> m_Done;
};

// With consent required, ask brings up the card.
sdk::SimulatedConsent::Settings required() {
    sdk::SimulatedConsent::Settings settings;
    settings.m_Required = true;
    return settings;
}

TEST_F(ConsentFormTest, ThePlayersTapIsTheAnswer) {
    struct Case {
        const char* m_Button;
        bool m_Consents;
    };
    // A new service for each button keeps the first answer from deciding the second case. The form
    // is reused, which also shows that it can open again after closing.
    for (const Case& c : {Case{"AgreeButton", true}, Case{"DisagreeButton", false}}) {
        sdk::SimulatedConsent consent(required());
        consent.setForm(&*m_Form);
        // The update goes first and gets three frames to finish before the player is asked.
        consent.update({}, [](std::string) {});
        frames(consent, 3);
        ask(consent);
        EXPECT_FALSE(m_Done) << "the service waits for the player";
        ASSERT_NE(m_Form->card(), nullptr) << c.m_Button;
        ASSERT_TRUE(m_Game.tapObject(std::string("ConsentForm/") + c.m_Button)) << c.m_Button;
        frames(consent, 3);
        EXPECT_EQ(m_Form->card(), nullptr) << c.m_Button;
        // Declining is an answer, not a failure, so the error text is empty for both buttons.
        EXPECT_EQ(m_Done, std::optional<std::string>("")) << c.m_Button;
        // A refusal is stored as false, which differs from having no stored answer.
        EXPECT_EQ(consent.storedAnswer(), std::optional<bool>(c.m_Consents)) << c.m_Button;
        EXPECT_EQ(consent.canRequestAds(), c.m_Consents) << c.m_Button;
    }
}

TEST_F(ConsentFormTest, TheCardTakesEveryTouchUntilAnswered) {
    sdk::SimulatedConsent consent(required());
    consent.setForm(&*m_Form);
    consent.update({}, [](std::string) {});
    frames(consent, 3);
    ask(consent);
    ASSERT_NE(m_Form->card(), nullptr);
    m_Game.tap({20, 20});  // a corner, on the backdrop
    frames(consent, 2);
    EXPECT_NE(m_Form->card(), nullptr);
    // A tap on the backdrop does not count as a refusal: nothing is stored and the card stays.
    EXPECT_FALSE(consent.storedAnswer());
}

TEST(ConsentFormWithoutRoot, AnswersNoConsentAtOnce) {
    // There is no CardFixture here, so the test makes the scene for its own object.
    engine::Scene scene;
    std::optional<bool> answered;
    GameObject* root = GameObject::create("Root");
    sdk::ToolkitConsentForm form(root);
    // The root goes away after the form was built on it, so the form has to notice this when it is
    // shown.
    GameObject::destroyImmediate(root);
    form.show([&](bool consents) { answered = consents; });
    // The answer arrives inside show, without a single frame, so a caller is not left waiting.
    EXPECT_EQ(answered, std::optional<bool>(false));
}

}  // namespace

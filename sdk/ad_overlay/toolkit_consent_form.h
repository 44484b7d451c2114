#pragma once
// The simulated consent form as a full-screen toolkit card with "Agree" and "Disagree".
#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "sdk/consent/consent_service.h"

namespace engine {
class GameObject;
}

namespace sdk {

// The form's words: the consent service writes its form in the device's language; the game hands its texts
// over (English when it does not).
struct ConsentFormTexts {
    std::string m_Title = "Your privacy";
    std::string m_Text =
        "We and our partners use your data to show ads that fit you and to measure them. You can change this "
        "later in the settings.";
    std::string m_Disagree = "Disagree";
    std::string m_Agree = "Agree";
};

class ToolkitConsentForm : public ConsentForm {
public:
    static constexpr int kDEPTH = 9100;  // above every screen, popup and the ad card

    // The card is made under `uiRoot` (not owned; the card is gone when the root is).
    explicit ToolkitConsentForm(engine::GameObject* uiRoot, int depth = kDEPTH);
    ~ToolkitConsentForm() override;
    ToolkitConsentForm(const ToolkitConsentForm&) = delete;
    ToolkitConsentForm& operator=(const ToolkitConsentForm&) = delete;

    void show(std::function<void(bool consents)> answered) override;

    // Where each new form takes its words from (asked at every show).
    void setTexts(std::function<ConsentFormTexts()> texts) { m_Texts = std::move(texts); }

    // The live card ("ConsentForm" under the UI root), or null.
    engine::GameObject* card() const { return m_Card.get(); }

private:
    void answer(bool consents);

    engine::Weak<engine::GameObject> m_Root;
    int m_Depth;
    engine::Weak<engine::GameObject> m_Card;
    std::function<void(bool)> m_Answered;
    std::function<ConsentFormTexts()> m_Texts;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

}  // namespace sdk

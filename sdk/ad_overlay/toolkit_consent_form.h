#pragma once
// The simulated consent form as a full-screen toolkit card with "Agree" and "Disagree".
#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "sdk/consent/consent_service.h"

namespace engine {
class GameObject;
}

namespace sdk {

class ToolkitConsentForm : public ConsentForm {
public:
    static constexpr int kDEPTH = 9100;  // above every screen, popup and the ad card

    // The card is made under `uiRoot` (not owned; the card is gone when the root is).
    explicit ToolkitConsentForm(engine::GameObject* uiRoot, int depth = kDEPTH);
    ~ToolkitConsentForm() override;
    ToolkitConsentForm(const ToolkitConsentForm&) = delete;
    ToolkitConsentForm& operator=(const ToolkitConsentForm&) = delete;

    void show(std::function<void(bool consents)> answered) override;

    // The live card ("ConsentForm" under the UI root), or null.
    engine::GameObject* card() const { return m_Card.get(); }

private:
    void answer(bool consents);

    engine::Weak<engine::GameObject> m_Root;
    int m_Depth;
    engine::Weak<engine::GameObject> m_Card;
    std::function<void(bool)> m_Answered;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

}  // namespace sdk

#pragma once
// The simulated offerwall on screen: a full-screen toolkit card listing the offers, each with a button that
// completes it, and a close button that leaves the wall.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "sdk/offerwall/offerwall_service.h"

namespace engine {
class GameObject;
}

namespace sdk {

// The card's words; "{0}" in m_Pays stands for the amount, "{1}" for the currency. The offerwall writes its
// card in the device's language: the game hands its texts over (English when it does not).
struct OfferwallCardTexts {
    std::string m_Title = "FREE COINS";
    std::string m_Hint = "Complete an offer to earn coins.";
    std::string m_Pays = "+{0} {1}";
    std::string m_Complete = "Complete";
    std::string m_Done = "Done";
    std::string m_Close = "Close";
};

class ToolkitOfferwall : public OfferwallWall {
public:
    static constexpr int kDEPTH = 9050;  // above every screen and popup, below the consent form

    // The card is made under `uiRoot` (not owned; the card is gone when the root is).
    explicit ToolkitOfferwall(engine::GameObject* uiRoot, int depth = kDEPTH);
    ~ToolkitOfferwall() override;
    ToolkitOfferwall(const ToolkitOfferwall&) = delete;
    ToolkitOfferwall& operator=(const ToolkitOfferwall&) = delete;

    void show(const std::vector<OfferwallOffer>& offers, const std::string& currency,
              std::function<void(int index)> completed, std::function<void()> closed) override;

    // Where each new card takes its words from (asked at every show, so a language change follows).
    void setTexts(std::function<OfferwallCardTexts()> texts) { m_Texts = std::move(texts); }

    // The live card ("Offerwall" under the UI root; offers "Offer0", "Offer1", ... with a "CompleteButton"
    // each, and "CloseButton"), or null.
    engine::GameObject* card() const { return m_Card.get(); }

private:
    void complete(int index);
    void close();

    engine::Weak<engine::GameObject> m_Root;
    int m_Depth;
    engine::Weak<engine::GameObject> m_Card;
    std::function<void(int)> m_Completed;
    std::function<void()> m_Closed;
    std::function<OfferwallCardTexts()> m_Texts;
    OfferwallCardTexts m_Shown;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

}  // namespace sdk

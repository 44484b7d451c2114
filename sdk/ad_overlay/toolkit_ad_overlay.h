#pragma once
// The simulated ad as a full-screen toolkit card: countdown, then a close button.
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "sdk/ads/ad_network.h"

namespace engine {
class GameObject;
}

namespace sdk {

// The card's words; "{0}" in a countdown line stands for the seconds left. An ad network writes its card in
// the device's language: the game hands its texts over (English when it does not).
struct AdCardTexts {
    std::string m_Title = "ADVERTISEMENT";
    std::string m_RewardIn = "Reward in {0}";
    std::string m_ClosesIn = "Closes in {0}";
    std::string m_RewardEarned = "Reward earned";
    std::string m_Thanks = "Thanks for watching";
    std::string m_Skip = "Skip";
    std::string m_Close = "Close";
};

class ToolkitAdOverlay : public AdOverlay {
public:
    static constexpr int kDEPTH = 9000;  // above every screen and popup

    // The card is made under `uiRoot` (not owned; the card is gone when the root is).
    explicit ToolkitAdOverlay(engine::GameObject* uiRoot, int depth = kDEPTH);
    ~ToolkitAdOverlay() override;
    ToolkitAdOverlay(const ToolkitAdOverlay&) = delete;
    ToolkitAdOverlay& operator=(const ToolkitAdOverlay&) = delete;

    void show(AdKind kind, const std::string& placement, double countdownSeconds,
              std::function<void(bool watchedToEnd)> closed) override;
    void dismiss() override;

    // Where each new card takes its words from (asked at every show, so a language change follows).
    void setTexts(std::function<AdCardTexts()> texts) { m_Texts = std::move(texts); }

    // The live card ("AdOverlay" under the UI root), or null.
    engine::GameObject* card() const { return m_Card.get(); }

private:
    void close(bool watchedToEnd);

    engine::Weak<engine::GameObject> m_Root;
    int m_Depth;
    engine::Weak<engine::GameObject> m_Card;
    std::function<void(bool)> m_Closed;
    std::function<AdCardTexts()> m_Texts;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

}  // namespace sdk

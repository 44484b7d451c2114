#pragma once
// Offerwall stand-in with a balance that visits of the wall raise.
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/common/frame_delays.h"
#include "sdk/offerwall/offerwall_service.h"

namespace sdk {

class SimulatedOfferwall : public OfferwallService {
public:
    struct Settings {
        bool m_Available = true;  // false: connecting and requests fail
        int m_Frames = 10;        // latency of connect, requests and answers
        int m_VisitFrames = 60;   // how long the wall stays open
        long long m_EarnPerVisit = 0;
        std::string m_Currency = "coins";
        bool m_BalanceFails = false;
        // The offers an attached wall lists, per language ("Korean", "English", ...); a language without its
        // own list gets the first one.
        std::vector<std::pair<std::string, std::vector<OfferwallOffer>>> m_OffersByLanguage = defaultOffers();
    };
    // Reads "offerwall" settings: {"available", "frames", "visitFrames", "earnPerVisit", "currency",
    // "balanceFails", "offers": {"<language>": [{"name": text, "amount": n > 0}, ...]}}. A value of the wrong
    // type keeps the default, with a log line; an offer without a name or with an amount of 0 or less is left
    // out.
    static std::vector<std::pair<std::string, std::vector<OfferwallOffer>>> defaultOffers();
    static void applySettings(Settings& settings, std::string_view sectionJson);

    SimulatedOfferwall() = default;
    explicit SimulatedOfferwall(Settings settings) : m_Settings(std::move(settings)) {}

    // Scripting: the next content request fails; offers completed outside a visit.
    void failNextRequest() { m_FailNextRequest = true; }
    void earn(long long amount) { m_Balance += amount; }
    // The balance the next balance answers report instead of the real one (a misbehaving service).
    void reportBalance(std::optional<long long> balance) { m_ReportedBalance = balance; }
    // With a wall attached, a shown placement lists the offers until the player closes it; without one a
    // visit lasts visitFrames and earns earnPerVisit. Not owned.
    void setWall(OfferwallWall* wall) { m_Wall = wall; }
    // The language whose offers the wall lists.
    void setLanguage(std::string language) { m_Language = std::move(language); }
    std::vector<OfferwallOffer> offers() const;
    long long balance() const { return m_Balance; }
    bool userConsent() const { return m_UserConsent; }
    bool belowConsentAge() const { return m_BelowConsentAge; }
    bool isShowing() const { return m_Showing; }

    bool isConnected() const override { return m_Connected; }
    void connect() override;
    void createPlacement(const std::string& name) override { m_Placements.insert(name); }
    bool isContentReady(const std::string& placement) const override { return m_Ready.count(placement) > 0; }
    void requestContent(const std::string& placement) override;
    void showContent(const std::string& placement) override;
    void setListener(std::function<void(const OfferwallEvent&)> listener) override {
        m_Listener = std::move(listener);
    }
    void getBalance(std::function<void(const OfferwallBalance&)> done) override;
    void spend(long long amount, std::function<void(const OfferwallSpend&)> done) override;
    void setUserConsent(bool consent) override { m_UserConsent = consent; }
    void setBelowConsentAge(bool below) override { m_BelowConsentAge = below; }
    void update() override { m_Delays.update(); }

private:
    void close(const std::string& placement);
    void emit(OfferwallEventType type, const std::string& placement, std::string error = {});

    Settings m_Settings;
    FrameDelays m_Delays;
    std::function<void(const OfferwallEvent&)> m_Listener;
    std::set<std::string> m_Placements;
    std::set<std::string> m_Ready;
    bool m_Connected = false;
    bool m_Connecting = false;
    bool m_Showing = false;
    bool m_FailNextRequest = false;
    long long m_Balance = 0;
    std::optional<long long> m_ReportedBalance;
    OfferwallWall* m_Wall = nullptr;
    std::string m_Language;
    std::shared_ptr<int> m_Visit;  // the open wall's visit; a wall answering after it ended is ignored
    bool m_UserConsent = false;
    bool m_BelowConsentAge = false;
};

}  // namespace sdk

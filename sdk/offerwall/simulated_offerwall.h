#pragma once
// Offerwall stand-in with a balance that visits of the wall raise.
#include <set>
#include <string_view>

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
    };
    // Reads "offerwall" settings: {"available", "frames", "visitFrames", "earnPerVisit", "currency",
    // "balanceFails"}.
    static void applySettings(Settings& settings, std::string_view sectionJson);

    SimulatedOfferwall() = default;
    explicit SimulatedOfferwall(Settings settings) : m_Settings(std::move(settings)) {}

    // Scripting: the next content request fails; offers completed outside a visit.
    void failNextRequest() { m_FailNextRequest = true; }
    void earn(long long amount) { m_Balance += amount; }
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
    bool m_UserConsent = false;
    bool m_BelowConsentAge = false;
};

}  // namespace sdk

#pragma once
// The wrapper around the offerwall service: connection, the wall's placement, showing it, and collecting the
// balance once the player has closed the wall. The collected amount goes to the waiting caller only after the
// service has confirmed spending it, so a balance is never handed out twice.
#include <functional>
#include <string>

#include "engine/core/event.h"
#include "game/frame/singleton_game_object.h"

namespace sdk {
class OfferwallService;
struct OfferwallBalance;
struct OfferwallEvent;
}  // namespace sdk

class OfferwallSdkManager : public SingletonGameObject<OfferwallSdkManager> {
    ENGINE_COMPONENT(OfferwallSdkManager, SingletonGameObject<OfferwallSdkManager>)
public:
    // A balance above this is not believed: nothing is spent or handed out.
    static constexpr long long kMAX_BALANCE = 100000;

    // True while the wall is being fetched, false when it shows or fails (the network indicator listens).
    static engine::Event<bool> OnConnect;

    // The service the game was started with; it must outlive the wrapper. nullptr: no offerwall.
    static void SetService(sdk::OfferwallService* service);
    // Runs at every start, before the service is connected (the game attaches its on-screen wall there).
    static inline std::function<void()> s_BeforeStart;

    void initialization();
    bool IsInitialized() const { return m_IsInitialized; }
    // Shows the wall; `rewardCallback` (replacing one still waiting) gets the amount collected after the wall
    // is closed, when there is one.
    void ShowOfferwall(std::function<void(int reward)> rewardCallback);
    void SetPrivacyPolicy(bool isUserConsent, bool IsBelowConsentAge);
    bool IsRewardWaiting() const { return static_cast<bool>(m_RewardCallback); }

    void DisposeObject() override;

private:
    void OnPlacementEvent(const sdk::OfferwallEvent& event);
    void OnBalance(const sdk::OfferwallBalance& balance);

    std::string m_Placement;
    std::function<void(int)> m_RewardCallback;
    bool m_IsShowRequest = false;
    bool m_IsInitialized = false;
    bool m_IsCollecting = false;  // a balance or spend answer is awaited
};

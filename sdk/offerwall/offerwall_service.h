#pragma once
// An offerwall: a third party's list of offers that pay in a currency the offerwall service holds.
#include <functional>
#include <string>
#include <vector>

namespace sdk {

enum class OfferwallEventType {
    RequestSucceeded,
    RequestFailed,
    ContentReady,
    ContentShown,
    ContentDismissed,
    PurchaseRequest,
    RewardRequest,
};

struct OfferwallEvent {
    OfferwallEventType m_Type;
    std::string m_Placement;
    std::string m_Error;
};

struct OfferwallBalance {
    bool m_Ok = false;
    std::string m_Currency;
    long long m_Balance = 0;
    std::string m_Error;
};

struct OfferwallSpend {
    bool m_Ok = false;
    long long m_Spent = 0;
    long long m_Balance = 0;  // left after spending
    std::string m_Error;
};

// One offer of the wall: what the player does and what it pays.
struct OfferwallOffer {
    std::string m_Name;
    long long m_Amount = 0;
};

// The wall on screen: lists the offers; `completed(index)` when the player finishes one, `closed()` once
// when the player leaves the wall.
class OfferwallWall {
public:
    virtual ~OfferwallWall() = default;
    virtual void show(const std::vector<OfferwallOffer>& offers, const std::string& currency,
                      std::function<void(int index)> completed, std::function<void()> closed) = 0;
};

class OfferwallService {
public:
    virtual ~OfferwallService() = default;
    virtual bool isConnected() const = 0;
    virtual void connect() = 0;
    virtual void createPlacement(const std::string& name) = 0;
    virtual bool isContentReady(const std::string& placement) const = 0;
    virtual void requestContent(const std::string& placement) = 0;
    virtual void showContent(const std::string& placement) = 0;
    // One listener for the placement events; empty unsubscribes.
    virtual void setListener(std::function<void(const OfferwallEvent&)> listener) = 0;
    virtual void getBalance(std::function<void(const OfferwallBalance&)> done) = 0;
    virtual void spend(long long amount, std::function<void(const OfferwallSpend&)> done) = 0;
    virtual void setUserConsent(bool consent) = 0;
    virtual void setBelowConsentAge(bool below) = 0;
    virtual void update() = 0;
};

}  // namespace sdk

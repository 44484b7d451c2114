#include "sdk/offerwall/simulated_offerwall.h"

#include "engine/core/log.h"
#include "sdk/common/json_fields.h"

namespace sdk {

void SimulatedOfferwall::applySettings(Settings& settings, std::string_view sectionJson) {
    const auto section = fields::object(sectionJson);
    fields::read(section, "available", settings.m_Available);
    fields::read(section, "frames", settings.m_Frames);
    fields::read(section, "visitFrames", settings.m_VisitFrames);
    fields::read(section, "earnPerVisit", settings.m_EarnPerVisit);
    fields::read(section, "currency", settings.m_Currency);
    fields::read(section, "balanceFails", settings.m_BalanceFails);
}

void SimulatedOfferwall::connect() {
    if (m_Connected || m_Connecting || !m_Settings.m_Available) {
        return;
    }
    m_Connecting = true;
    m_Delays.after(m_Settings.m_Frames, [this] {
        m_Connecting = false;
        m_Connected = true;
    });
}

void SimulatedOfferwall::requestContent(const std::string& placement) {
    m_Delays.after(m_Settings.m_Frames, [this, placement] {
        std::string error;
        if (!m_Settings.m_Available || !m_Connected) {
            error = "not connected";
        } else if (m_Placements.count(placement) == 0) {
            error = "unknown placement";
        } else if (m_FailNextRequest) {
            error = "no content available";
        }
        m_FailNextRequest = false;
        if (!error.empty()) {
            emit(OfferwallEventType::RequestFailed, placement, error);
            return;
        }
        emit(OfferwallEventType::RequestSucceeded, placement);
        m_Ready.insert(placement);
        emit(OfferwallEventType::ContentReady, placement);
    });
}

void SimulatedOfferwall::showContent(const std::string& placement) {
    if (m_Showing || m_Ready.erase(placement) == 0) {
        engine::logWarning("offerwall: show without ready content");
        return;
    }
    m_Showing = true;
    m_Delays.after(0, [this, placement] { emit(OfferwallEventType::ContentShown, placement); });
    m_Delays.after(m_Settings.m_VisitFrames, [this, placement] {
        m_Showing = false;
        m_Balance += m_Settings.m_EarnPerVisit;
        emit(OfferwallEventType::ContentDismissed, placement);
    });
}

void SimulatedOfferwall::getBalance(std::function<void(const OfferwallBalance&)> done) {
    m_Delays.after(m_Settings.m_Frames, [this, done] {
        if (m_Settings.m_BalanceFails || !m_Connected) {
            done({false, {}, 0, "the balance could not be read"});
        } else {
            done({true, m_Settings.m_Currency, m_Balance, {}});
        }
    });
}

void SimulatedOfferwall::spend(long long amount, std::function<void(const OfferwallSpend&)> done) {
    m_Delays.after(m_Settings.m_Frames, [this, amount, done] {
        if (!m_Connected || amount <= 0 || amount > m_Balance) {
            done({false, 0, m_Balance, "cannot spend " + std::to_string(amount)});
            return;
        }
        m_Balance -= amount;
        done({true, amount, m_Balance, {}});
    });
}

void SimulatedOfferwall::emit(OfferwallEventType type, const std::string& placement, std::string error) {
    if (m_Listener) {
        auto listener = m_Listener;
        listener(OfferwallEvent{type, placement, std::move(error)});
    }
}

}  // namespace sdk

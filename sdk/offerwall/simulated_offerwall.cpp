/*
 * Plays the offerwall inside the program: connecting, content requests, balance reads and spends
 * hand their outcome to m_Delays, which update() advances. A placement has to be created and then
 * requested on a live connection before it is ready, and showing it uses that readiness up. A
 * visit ends in close(), reached after a fixed delay when no wall is attached, or once the
 * attached wall reports that the player left. Visits and earn() raise the one balance that spend()
 * lowers.
 */
#include "sdk/offerwall/simulated_offerwall.h"

#include "engine/core/log.h"
#include "sdk/common/json_fields.h"

namespace sdk {

// offers() falls back to the front entry, so English has to stay first for other languages to get
// it. Both lists pay 40, 30 and 10 in the same order.
std::vector<std::pair<std::string, std::vector<OfferwallOffer>>> SimulatedOfferwall::defaultOffers() {
    return {
        {"English",
         {{"Install Harbour Puzzle and reach level 3", 40},
          {"Answer a short survey", 30},
          {"Watch a film trailer", 10}}},
        {"Korean",
         {{"\xED\x95\xAD\xEA\xB5\xAC \xED\x8D\xBC\xEC\xA6\x90\xEC\x9D\x84 "
           "\xEC\x84\xA4\xEC\xB9\x98\xED\x95\x98\xEA\xB3\xA0 3\xEB\xA0\x88\xEB\xB2\xA8 "
           "\xEB\x8B\xAC\xEC\x84\xB1",
           40},
          {"\xEC\xA7\xA7\xEC\x9D\x80 \xEC\x84\xA4\xEB\xAC\xB8\xEC\x97\x90 "
           "\xEB\x8B\xB5\xED\x95\x98\xEA\xB8\xB0",
           30},
          {"\xEC\x98\x81\xED\x99\x94 \xEC\x98\x88\xEA\xB3\xA0\xED\x8E\xB8 \xEB\xB3\xB4\xEA\xB8\xB0", 10}}},
    };
}

namespace {

// The settings' offers: {"<language>": [{"name", "amount"}, ...]}; anything malformed is left out with a
// line.
std::vector<std::pair<std::string, std::vector<OfferwallOffer>>> readOffers(const fields::Value& list) {
    std::vector<std::pair<std::string, std::vector<OfferwallOffer>>> out;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (!it->is_array()) {
            engine::logWarning("offerwall settings: the offers of " + it.key() + " are not a list");
            continue;
        }
        std::vector<OfferwallOffer> offers;
        for (const auto& entry : *it) {
            OfferwallOffer offer;
            // An entry that is not an object leaves the empty name and the amount 0 in place, so
            // the check below rejects it too.
            if (entry.is_object()) {
                fields::read(entry, "name", offer.m_Name);
                fields::read(entry, "amount", offer.m_Amount);
            }
            if (offer.m_Name.empty() || offer.m_Amount <= 0) {
                engine::logWarning("offerwall settings: an offer of " + it.key() +
                                   " without a name or a positive amount is left out");
                continue;
            }
            offers.push_back(std::move(offer));
        }
        // A language whose offers were all rejected gets no entry, so offers() gives it the first
        // list instead of an empty wall.
        if (!offers.empty())
            out.emplace_back(it.key(), std::move(offers));
    }
    return out;
}

}  // namespace

void SimulatedOfferwall::applySettings(Settings& settings, std::string_view sectionJson) {
    const auto section = fields::object(sectionJson);
    fields::readLogged(section, "available", settings.m_Available, "offerwall");
    fields::readLogged(section, "frames", settings.m_Frames, "offerwall");
    fields::readLogged(section, "visitFrames", settings.m_VisitFrames, "offerwall");
    fields::readLogged(section, "earnPerVisit", settings.m_EarnPerVisit, "offerwall");
    fields::readLogged(section, "currency", settings.m_Currency, "offerwall");
    fields::readLogged(section, "balanceFails", settings.m_BalanceFails, "offerwall");
    if (settings.m_Frames < 0) {
        engine::logWarning("offerwall settings: \"frames\" below 0; using 0");
        settings.m_Frames = 0;
    }
    if (settings.m_EarnPerVisit < 0) {
        engine::logWarning("offerwall settings: \"earnPerVisit\" below 0; using 0");
        settings.m_EarnPerVisit = 0;
    }
    auto offers = section.find("offers");
    if (offers != section.end()) {
        if (!offers->is_object()) {
            engine::logWarning("offerwall settings: \"offers\" is not an object; using the built-in offers");
        } else if (auto read = readOffers(*offers); !read.empty()) {
            settings.m_OffersByLanguage = std::move(read);
        }
    }
}

std::vector<OfferwallOffer> SimulatedOfferwall::offers() const {
    const auto& lists = m_Settings.m_OffersByLanguage;
    for (const auto& [language, offers] : lists)
        if (language == m_Language)
            return offers;
    return lists.empty() ? std::vector<OfferwallOffer>{} : lists.front().second;
}

void SimulatedOfferwall::connect() {
    // A call during a pending connect queues nothing more. When the service is unavailable nothing
    // is queued either, so isConnected() stays false.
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
    // The conditions are tested when the delay ends, so a connection or placement made in the
    // meantime still counts.
    m_Delays.after(m_Settings.m_Frames, [this, placement] {
        std::string error;
        if (!m_Settings.m_Available || !m_Connected) {
            error = "not connected";
        } else if (m_Placements.count(placement) == 0) {
            error = "unknown placement";
        } else if (m_FailNextRequest) {
            error = "no content available";
        }
        // Cleared by whichever request is answered next, even one that failed for another reason,
        // such as an unknown placement.
        m_FailNextRequest = false;
        if (!error.empty()) {
            emit(OfferwallEventType::RequestFailed, placement, error);
            return;
        }
        // Sent before the placement enters m_Ready: isContentReady() can still be false during
        // this event, while a listener may call showContent() from ContentReady.
        emit(OfferwallEventType::RequestSucceeded, placement);
        m_Ready.insert(placement);
        emit(OfferwallEventType::ContentReady, placement);
    });
}

void SimulatedOfferwall::showContent(const std::string& placement) {
    // The order matters: while a wall is showing, erase() is not reached and the placement stays
    // ready for later. Otherwise erase() both tests the readiness and consumes it.
    if (m_Showing || m_Ready.erase(placement) == 0) {
        engine::logWarning("offerwall: show without ready content");
        return;
    }
    m_Showing = true;
    m_Delays.after(0, [this, placement] { emit(OfferwallEventType::ContentShown, placement); });
    if (m_Wall == nullptr) {
        // The earning is added before close(), so a listener reading balance() on ContentDismissed
        // sees the new amount.
        m_Delays.after(m_Settings.m_VisitFrames, [this, placement] {
            m_Balance += m_Settings.m_EarnPerVisit;
            close(placement);
        });
        return;
    }
    // Each offer pays once per visit; the wall's answers after the visit ended are ignored.
    auto visit = std::make_shared<int>(0);
    // Once this function returns, m_Visit is the only owner. Resetting it, or destroying the
    // service, expires the weak pointer that both callbacks test before they touch `this`.
    m_Visit = visit;
    // Shared with the completion callback, which runs after this function has returned. Indexes
    // keep referring to the list that was shown, even if setLanguage() is called during the visit.
    auto offers = std::make_shared<std::vector<OfferwallOffer>>(this->offers());
    auto paid = std::make_shared<std::set<int>>();
    std::weak_ptr<int> live = visit;
    m_Wall->show(
        *offers, m_Settings.m_Currency,
        [this, live, offers, paid](int index) {
            // insert() comes last, so only valid indexes are recorded, and it reports false for a
            // repeat. With offers of 40, 30 and 10, the answers 0, 0, 2 and 7 pay 40 + 10 = 50.
            if (live.expired() || index < 0 || index >= static_cast<int>(offers->size()) ||
                !paid->insert(index).second)
                return;
            m_Balance += (*offers)[static_cast<std::size_t>(index)].m_Amount;
        },
        [this, live, placement] {
            if (live.expired())
                return;
            // Ends the visit now, not in the delayed close(), so a completion arriving in between
            // pays nothing.
            m_Visit.reset();
            // Reported on the next frame, as the service's events are.
            m_Delays.after(0, [this, placement] { close(placement); });
        });
}

void SimulatedOfferwall::close(const std::string& placement) {
    // Cleared before the event, so a listener may show another ready placement from
    // ContentDismissed.
    m_Showing = false;
    emit(OfferwallEventType::ContentDismissed, placement);
}

void SimulatedOfferwall::getBalance(std::function<void(const OfferwallBalance&)> done) {
    m_Delays.after(m_Settings.m_Frames, [this, done] {
        if (m_Settings.m_BalanceFails || !m_Connected) {
            done({false, {}, 0, "the balance could not be read"});
        } else {
            // A reported balance changes this answer only; spend() goes on checking and returning
            // m_Balance.
            done({true, m_Settings.m_Currency, m_ReportedBalance.value_or(m_Balance), {}});
        }
    });
}

void SimulatedOfferwall::spend(long long amount, std::function<void(const OfferwallSpend&)> done) {
    // The amount is checked when the answer is due, so queued spends cannot overdraw. With a
    // balance of 50 and two spends of 40, the first leaves 10 and the second fails, reporting 10.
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
        // Calling a copy lets the listener replace or remove itself through setListener() without
        // destroying the function that is running.
        auto listener = m_Listener;
        listener(OfferwallEvent{type, placement, std::move(error)});
    }
}

}  // namespace sdk

/*
 * Imitates an ad network inside the process, with every wait counted in frames and no real ads
 * behind it. A full-screen ad goes through load, which chooses its outcome and fills a slot keyed
 * by kind and placement, then show, which uses that slot up, then finishShow, which reports the
 * end. Delayed steps are queued in m_Delays, which update() drives, and they report to the one
 * listener through emit. A single m_Showing flag covers both full-screen kinds, so an interstitial
 * blocks a rewarded ad and the other way round. initialize() must have finished before loads or
 * banners work.
 */
#include "sdk/ads/simulated_ad_network.h"

#include "engine/core/log.h"
#include "sdk/common/json_fields.h"

namespace sdk {

// The match is exact and case-sensitive: "cancel" is found, "Cancel" is not. On false, out keeps
// its old value, which applySettings relies on.
bool SimulatedAdNetwork::parseOutcome(std::string_view text, AdOutcome& out) {
    struct Name {
        std::string_view m_Text;
        AdOutcome m_Outcome;
    };
    static constexpr Name kNAMES[] = {{"reward", AdOutcome::Reward},
                                      {"cancel", AdOutcome::Cancel},
                                      {"loadFailure", AdOutcome::LoadFailure},
                                      {"displayFailure", AdOutcome::DisplayFailure}};
    for (const auto& name : kNAMES) {
        if (name.m_Text == text) {
            out = name.m_Outcome;
            return true;
        }
    }
    return false;
}

void SimulatedAdNetwork::applySettings(Settings& settings, std::string_view sectionJson) {
    const auto section = fields::object(sectionJson);
    fields::read(section, "available", settings.m_Available);
    fields::read(section, "initFrames", settings.m_InitFrames);
    fields::read(section, "loadFrames", settings.m_LoadFrames);
    fields::read(section, "watchFrames", settings.m_WatchFrames);
    fields::read(section, "countdownSeconds", settings.m_CountdownSeconds);
    for (auto [key, target] :
         {std::pair{"interstitial", &settings.m_Interstitial}, std::pair{"rewarded", &settings.m_Rewarded}}) {
        std::string text;
        fields::read(section, key, text);
        // Text left empty keeps the outcome already in the settings. An unknown word is logged and
        // keeps it too.
        if (!text.empty() && !parseOutcome(text, *target)) {
            engine::logWarning(std::string("ads settings: unknown outcome for ") + key + ": " + text);
        }
    }
}

// The card holds a callback that captures this, so a card still up is dismissed first. The overlay
// is not owned and must therefore still exist here while an ad is showing.
SimulatedAdNetwork::~SimulatedAdNetwork() {
    if (m_Showing && m_Overlay != nullptr) {
        m_Overlay->dismiss();
    }
}

void SimulatedAdNetwork::script(AdKind kind, AdOutcome outcome) {
    m_Script[kind].push_back(outcome);
}

int SimulatedAdNetwork::shownCount(AdKind kind) const {
    // A kind that was never shown has no entry and counts as 0.
    auto found = m_Shown.find(kind);
    return found == m_Shown.end() ? 0 : found->second;
}

void SimulatedAdNetwork::initialize() {
    // A second call during or after the start is ignored, so Initialized is raised at most once.
    if (m_Initialized || m_Initializing) {
        return;
    }
    if (!m_Settings.m_Available) {
        engine::logInfo("ads: the ad service is switched off in the settings");
        return;
    }
    if (m_SdkKey.empty()) {
        engine::logWarning("ads: initializing without an SDK key");
    }
    m_Initializing = true;
    m_Delays.after(m_Settings.m_InitFrames, [this] {
        // Both flags change before the event, so a listener that starts loading from Initialized
        // is not turned away by load.
        m_Initializing = false;
        m_Initialized = true;
        emit(AdEventType::Initialized, AdKind::Banner, {});
    });
}

void SimulatedAdNetwork::createBanner(const std::string& placement) {
    if (!m_Initialized) {
        engine::logWarning("ads: banner created before the service is initialized");
        return;
    }
    m_BannerPlacement = placement;
    m_BannerLoaded = false;
    m_Delays.after(m_Settings.m_LoadFrames, [this, placement] {
        // Another banner was created while this one was loading. Creating "a" and then "b" within
        // the load time makes the callback for "a" stop here, and only "b" reports Loaded.
        if (placement != m_BannerPlacement) {
            return;
        }
        m_BannerLoaded = true;
        emit(AdEventType::Loaded, AdKind::Banner, placement);
    });
}

// May come before the banner has loaded: the wish is kept apart from the load state, and
// isBannerVisible needs both.
void SimulatedAdNetwork::showBanner(const std::string& placement) {
    if (placement == m_BannerPlacement) {
        m_BannerWanted = true;
    }
}

void SimulatedAdNetwork::hideBanner(const std::string& placement) {
    if (placement == m_BannerPlacement) {
        m_BannerWanted = false;
    }
}

bool SimulatedAdNetwork::isInterstitialReady(const std::string& placement) const {
    // A lookup with find, because slot() would add an entry and cannot be called from a const
    // method.
    auto found = m_Slots.find({AdKind::Interstitial, placement});
    return found != m_Slots.end() && found->second.m_Ready;
}

bool SimulatedAdNetwork::isRewardedReady(const std::string& placement) const {
    auto found = m_Slots.find({AdKind::Rewarded, placement});
    return found != m_Slots.end() && found->second.m_Ready;
}

// Scripted outcomes are used up first, one for each load that really starts; then the settings'
// default for the kind applies.
AdOutcome SimulatedAdNetwork::nextOutcome(AdKind kind) {
    auto& queue = m_Script[kind];
    if (!queue.empty()) {
        const AdOutcome outcome = queue.front();
        queue.pop_front();
        return outcome;
    }
    return kind == AdKind::Rewarded ? m_Settings.m_Rewarded : m_Settings.m_Interstitial;
}

void SimulatedAdNetwork::load(AdKind kind, const std::string& placement) {
    if (!m_Initialized) {
        m_Delays.after(0, [this, kind, placement] {
            emit(AdEventType::LoadFailed, kind, placement, "the service is not initialized");
        });
        return;
    }
    Slot& target = slot(kind, placement);
    // A repeated load does nothing, raises no event and takes no scripted outcome.
    if (target.m_Loading || target.m_Ready) {
        return;
    }
    target.m_Loading = true;
    // Chosen when the load starts, so the script follows the order of the load calls. With
    // LoadFailure and Cancel scripted, the first load fails and the next one gives an ad that is
    // closed early.
    const AdOutcome outcome = nextOutcome(kind);
    m_Delays.after(m_Settings.m_LoadFrames, [this, kind, placement, outcome] {
        Slot& loaded = slot(kind, placement);
        loaded.m_Loading = false;
        // m_Ready stays false, so the placement can be loaded again at once.
        if (outcome == AdOutcome::LoadFailure) {
            emit(AdEventType::LoadFailed, kind, placement, "no ad available");
            return;
        }
        loaded.m_Ready = true;
        // DisplayFailure also loads normally; it takes effect only in show.
        loaded.m_Outcome = outcome;
        emit(AdEventType::Loaded, kind, placement);
    });
}

void SimulatedAdNetwork::show(AdKind kind, const std::string& placement) {
    Slot& target = slot(kind, placement);
    if (m_Showing || !target.m_Ready) {
        const char* why = m_Showing ? "another ad is showing" : "no ad is loaded";
        m_Delays.after(
            0, [this, kind, placement, why] { emit(AdEventType::DisplayFailed, kind, placement, why); });
        return;
    }
    // A loaded ad is good for one attempt, even one that fails to display. The next show needs a
    // new load.
    target.m_Ready = false;
    const AdOutcome outcome = target.m_Outcome;
    if (outcome == AdOutcome::DisplayFailure) {
        m_Delays.after(0, [this, kind, placement] {
            emit(AdEventType::DisplayFailed, kind, placement, "the ad could not be shown");
        });
        return;
    }
    // Set here and not in the delayed Displayed step, so a second show right after this one is
    // refused.
    m_Showing = true;
    ++m_Shown[kind];
    m_Delays.after(0, [this, kind, placement] { emit(AdEventType::Displayed, kind, placement); });
    // With an overlay the viewer decides between Reward and Cancel, and the outcome stored in the
    // slot is not used.
    if (m_Overlay != nullptr) {
        m_Overlay->show(
            kind, placement, m_Settings.m_CountdownSeconds, [this, kind, placement](bool watchedToEnd) {
                // Finishing is queued so that finishShow and the listener do not run directly
                // inside the overlay's callback.
                m_Delays.after(0, [this, kind, placement, watchedToEnd] {
                    finishShow(kind, placement, watchedToEnd ? AdOutcome::Reward : AdOutcome::Cancel);
                });
            });
        return;
    }
    m_Delays.after(m_Settings.m_WatchFrames,
                   [this, kind, placement, outcome] { finishShow(kind, placement, outcome); });
}

void SimulatedAdNetwork::finishShow(AdKind kind, const std::string& placement, AdOutcome outcome) {
    // Cleared before the events, so a listener can show the next loaded ad from Hidden.
    m_Showing = false;
    if (kind == AdKind::Rewarded && outcome == AdOutcome::Reward) {
        emit(AdEventType::ReceivedReward, kind, placement);
    }
    emit(AdEventType::Hidden, kind, placement);
}

// Events raised while no listener is set are dropped, not kept for later.
void SimulatedAdNetwork::emit(AdEventType type, AdKind kind, const std::string& placement,
                              std::string error) {
    if (m_Listener) {
        AdListener listener = m_Listener;  // the listener may replace itself
        listener(AdEvent{type, kind, placement, std::move(error)});
    }
}

}  // namespace sdk

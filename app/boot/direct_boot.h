#pragma once
// The warp's start, with no screen of its own: once the frame is up (in place of the title logo), it asks the
// server for its status, reads the bundles (downloading what the cache lacks: a warp has no player to ask),
// loads the tables and the server texts, and signs a new guest in on the embedded server. Each step starts
// as soon as the one before it answers; `m_OnReady` runs once the account is signed in, `m_OnFailed` (with
// the reason) when a step cannot complete. Each step is noted on the launch's timeline.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "game/assets/bundle_sequence.h"

class DirectBoot : public engine::Component {
    ENGINE_COMPONENT(DirectBoot, engine::Component)
public:
    std::function<void()> m_OnReady;
    std::function<void(const std::string&)> m_OnFailed;

    // Called by the boot in place of the title: starts the steps.
    void Begin();
    bool Ready() const { return m_State == kSTATE::Ready; }

protected:
    void onDestroy() override;

private:
    enum class kSTATE { Waiting, ServerData, Bundles, SignIn, Ready, Failed };
    void CheckBundles();
    void OnBundlePhase(BundleSequence::kPHASE phase);
    void LoadTables();
    void SignIn();
    void Fail(const std::string& why);

    kSTATE m_State = kSTATE::Waiting;
    // The same check, download and load phases as the download screen's, with no question to ask.
    BundleSequence m_Sequence;
    BundleSequence::kPHASE m_BundlePhase = BundleSequence::kPHASE::Idle;
    int m_Listener = 0;
};

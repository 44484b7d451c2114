#pragma once
// The one bundle-loading sequence of a start, shared by the download screen and the warp: drop the pending
// lists, check the bundle list of a content version, download what the cache lacks (once the caller agrees),
// load every bundle into memory, then done. The callers only answer the download question and show
// progress. Not copyable; answers that arrive after the sequence is gone are ignored.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/assets/bundle_manager.h"

class BundleSequence {
public:
    enum class kPHASE { Idle, Checking, Asking, Downloading, Loading, Done, Failed };

    // Bundles are missing: the megabytes to download. The answer is ConfirmDownload(); without this callback
    // the download starts at once.
    std::function<void(double megabytes)> m_OnDownloadQuestion;
    // Each phase as it begins (Downloading, Loading, Done, Failed, ...).
    std::function<void(kPHASE)> m_OnPhase;
    // A bundle of the current phase finished and another follows (Index() is the next one).
    std::function<void()> m_OnNext;
    // Progress 0..1 of the bundle at Index() of the current phase.
    std::function<void(float progress)> m_OnProgress;

    BundleSequence();
    ~BundleSequence();
    BundleSequence(const BundleSequence&) = delete;
    BundleSequence& operator=(const BundleSequence&) = delete;

    // Starts over with the bundle list of `bundleVersion` under the content server's `baseUrl`.
    void Start(int bundleVersion, const std::string& baseUrl);
    // The player agreed to the download the question asked about.
    void ConfirmDownload();

    kPHASE Phase() const { return m_Phase; }
    // The bundle of the current phase now under way, and how many the phase has.
    int Index() const { return m_Index; }
    int Count() const { return m_Count; }
    // Bytes of each bundle of the download phase, in order (empty outside it).
    const std::vector<std::int64_t>& DownloadSizes() const { return m_DownloadSizes; }

private:
    void OnResult(BundleManager::kRESULT_TYPE result);
    void StartLoad();
    void Enter(kPHASE phase);
    void Progress(float progress);
    // `member` bound to this sequence for the run under way: a no-op once another run started or the
    // sequence is gone.
    template <class Arg>
    std::function<void(Arg)> ForThisRun(void (BundleSequence::*member)(Arg)) {
        std::weak_ptr<int> life = m_Run;
        return [this, life, run = *m_Run, member](Arg arg) {
            if (auto alive = life.lock(); alive && *alive == run)
                (this->*member)(arg);
        };
    }

    kPHASE m_Phase = kPHASE::Idle;
    int m_Index = 0;
    int m_Count = 0;
    std::vector<std::int64_t> m_DownloadSizes;
    // Bumped by every start and by the destructor: a callback of an older run sees a different value.
    std::shared_ptr<int> m_Run;
};

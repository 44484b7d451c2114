/*
 * Drives BundleManager through one content update as a chain of phases: Checking, then Asking and
 * Downloading when something is missing, then Loading, ending in Done or Failed. Start asks for
 * the bundle list, and OnResult moves the phase on with the results, counting finished packets in
 * m_Index against m_Count.
 */
#include "game/assets/bundle_sequence.h"

namespace {

constexpr const char* kBUNDLE_LIST = "BundleData.json";

}  // namespace

BundleSequence::BundleSequence() : m_Run(std::make_shared<int>(0)) {}

BundleSequence::~BundleSequence() {
    // The counter is shared, so a holder of the pointer can still see that the run ended after
    // this object is gone.
    ++*m_Run;
}

void BundleSequence::Start(int bundleVersion, const std::string& baseUrl) {
    ++*m_Run;
    m_Index = 0;
    m_Count = 0;
    m_DownloadSizes.clear();
    BundleManager* bundles = BundleManager::Instance();
    bundles->ResetDownloadPacket();
    bundles->ResetLoadPacket();
    bundles->Initialization(bundleVersion, true, baseUrl);
    // Entered before the request, as OnResult accepts the outcome of a check only in this phase.
    Enter(kPHASE::Checking);
    bundles->ReqBundleData(kBUNDLE_LIST, false, ForThisRun(&BundleSequence::OnResult));
}

void BundleSequence::Enter(kPHASE phase) {
    m_Phase = phase;
    if (m_OnPhase)
        m_OnPhase(phase);
}

void BundleSequence::Progress(float progress) {
    if (m_OnProgress)
        m_OnProgress(progress);
}

void BundleSequence::OnResult(BundleManager::kRESULT_TYPE result) {
    using R = BundleManager::kRESULT_TYPE;
    BundleManager* bundles = BundleManager::Instance();
    switch (result) {
        case R::NeedToAll:
        case R::NeedToPart:
            if (m_Phase != kPHASE::Checking)
                break;
            // Read while the packets are still pending; ReqBundleDownload empties their list.
            m_DownloadSizes = bundles->GetDownloadSizes();
            // Set before the question is put, so the handler may call ConfirmDownload at once.
            Enter(kPHASE::Asking);
            if (m_OnDownloadQuestion)
                m_OnDownloadQuestion(bundles->GetDownloadSize());
            else
                ConfirmDownload();
            break;
        case R::None:
            if (m_Phase == kPHASE::Checking)
                StartLoad();
            break;
        case R::AlreadyAllExist:
            if (m_Phase == kPHASE::Checking)
                Enter(kPHASE::Done);
            break;
        case R::ProceedToTheNext:
            // With m_Count 3, the first two steps call m_OnNext and the third starts loading or
            // ends the run.
            if (++m_Index < m_Count) {
                if (m_OnNext)
                    m_OnNext();
            } else if (m_Phase == kPHASE::Downloading) {
                StartLoad();
            } else if (m_Phase == kPHASE::Loading) {
                Enter(kPHASE::Done);
            }
            break;
        case R::Error:
            Enter(kPHASE::Failed);
            break;
    }
}

void BundleSequence::ConfirmDownload() {
    // A second confirmation finds another phase and does nothing.
    if (m_Phase != kPHASE::Asking)
        return;
    BundleManager* bundles = BundleManager::Instance();
    m_Index = 0;
    m_Count = bundles->GetDownloadPacketCount();
    Enter(kPHASE::Downloading);
    Progress(0);
    bundles->ReqBundleDownload(ForThisRun(&BundleSequence::Progress));
}

void BundleSequence::StartLoad() {
    BundleManager* bundles = BundleManager::Instance();
    m_DownloadSizes.clear();
    m_Index = 0;
    m_Count = bundles->GetLoadPacketCount();
    // With no packet to load, no ProceedToTheNext would come to end the phase.
    if (m_Count == 0) {
        Enter(kPHASE::Done);
        return;
    }
    Enter(kPHASE::Loading);
    bundles->ReqBundleLoad(ForThisRun(&BundleSequence::Progress));
}

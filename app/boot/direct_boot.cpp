/*
 * Drives the launch as a chain of callbacks: the answer to one step calls the next, and m_State
 * tells which step may act. Begin asks for the server data, its answer starts m_Sequence, the Done
 * phase loads the tables, and the sign-in listener ends the chain in Ready. The callbacks hold a
 * weak reference to the component and give up once it is gone. Fail leaves the state at Failed,
 * from which Begin does not start again.
 */
#include "app/boot/direct_boot.h"

#include "app/boot/launch_clock.h"
#include "game/assets/bundle_manager.h"
#include "game/screens/title/network_account.h"
#include "game/screens/title/ui_bundle.h"
#include "game/server/network_manager.h"
#include "game/services/event_log.h"
#include "game/tables/k_bundle.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

void DirectBoot::onDestroy() {
    // 0 means no listener was added, which is the case when the launch ended before SignIn.
    if (m_Listener)
        EventLog::Instance().RemoveListener(m_Listener);
    m_Listener = 0;
}

void DirectBoot::Begin() {
    if (m_State != kSTATE::Waiting)
        return;
    boot::NoteLaunchStep("frame up");
    NetworkManager* network = NetworkManager::Instance();
    if (!network) {
        Fail("the network is not running");
        return;
    }
    m_State = kSTATE::ServerData;
    engine::Weak<DirectBoot> self(this);
    network->ReqGetServerData([self](bool isError) {
        DirectBoot* boot = self.get();
        if (!boot)
            return;
        // An answer without an error can still leave no server data, and CheckBundles reads the
        // pointer unchecked, so both are tested here.
        if (isError || !DataManager::Instance().GetServerData()) {
            boot->Fail("the server's status did not come");
            return;
        }
        boot::NoteLaunchStep("server status");
        boot->CheckBundles();
    });
}

void DirectBoot::CheckBundles() {
    m_State = kSTATE::Bundles;
    const ServerData* status = DataManager::Instance().GetServerData();
    engine::Weak<DirectBoot> self(this);
    // Set before Start, so that a phase reported from inside Start would reach it too.
    m_Sequence.m_OnPhase = [self](BundleSequence::kPHASE phase) {
        if (DirectBoot* boot = self.get())
            boot->OnBundlePhase(phase);
    };
    m_Sequence.Start(status->VERSION.BUNDLE_VERSION, UIBundle::ContentBaseURL());
}

void DirectBoot::OnBundlePhase(BundleSequence::kPHASE phase) {
    using P = BundleSequence::kPHASE;
    // Steps are noted on leaving a phase, so the old phase is kept before it is overwritten. Going
    // from Checking straight to Loading notes the bundle list but no download.
    const P before = m_BundlePhase;
    m_BundlePhase = phase;
    if (before == P::Checking && phase != P::Failed)
        boot::NoteLaunchStep("bundle list");
    if (before == P::Downloading && phase == P::Loading)
        boot::NoteLaunchStep("bundles downloaded");
    if (phase == P::Done)
        LoadTables();
    else if (phase == P::Failed)
        Fail("the bundles could not be read");
}

void DirectBoot::LoadTables() {
    // A second Done finds the state past Bundles, so the tables are not loaded and the sign-in is
    // not sent twice.
    if (m_State != kSTATE::Bundles)
        return;
    boot::NoteLaunchStep("bundles read");
    EventLog::Instance().BundleComplete(
        static_cast<int>(BundleManager::Instance()->LoadedBundleNames().size()));
    TableManager::Instance()->LoadDefaultBundles();
    TextManager::Instance()->LoadBundleTextFile(kBUNDLE::Scripts, TextManager::kPATH_STRING_SERVER, ".json",
                                                true);
    boot::NoteLaunchStep("tables");
    SignIn();
}

void DirectBoot::SignIn() {
    // The state and the listener are in place before the request goes out, so an answer given at
    // once is not missed.
    m_State = kSTATE::SignIn;
    engine::Weak<DirectBoot> self(this);
    m_Listener = EventLog::Instance().AddListener([self](const GameEvent& event) {
        DirectBoot* boot = self.get();
        if (!boot || boot->m_State != kSTATE::SignIn)
            return;
        if (event.m_Kind == "request-answered" && event.Text("function") == "user") {
            const bool* faulted = std::get_if<bool>(event.Find("faulted"));
            if (event.Int("error") != 0 || (faulted && *faulted))
                boot->Fail("the new guest's record did not come");
            return;
        }
        if (event.m_Kind != "signed-in")
            return;
        // Set before the callback, so Ready() already holds inside m_OnReady, and later events are
        // ignored by the state test above.
        boot->m_State = kSTATE::Ready;
        boot::NoteLaunchStep("signed in");
        if (boot->m_OnReady)
            boot->m_OnReady();
    });
    // The sign-in reports its failure to the title, which a warp does not show: the failed record request
    // ends the warp instead.
    NetworkAccount::ReqSignIn(SettingData::kLOGIN_TYPE::Guest);
}

void DirectBoot::Fail(const std::string& why) {
    m_State = kSTATE::Failed;
    boot::NoteLaunchStep("failed");
    if (m_OnFailed)
        m_OnFailed(why);
}

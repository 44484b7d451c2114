/*
 * Brings the game from the server's status to loaded bundles. Initialization asks for the server
 * data; an outdated client is sent to the update page, any other goes on to CheckBundles, which
 * connects m_Sequence to this screen and starts it. The sequence then reports back through
 * OnPhase, AskDownload and OnProgress. A failure leads through Retry to ReqServerData again, so
 * the version is checked anew each time. Close marks the work as complete, and DisposeObject tells
 * the title.
 */
#include "game/screens/title/ui_bundle.h"

#include "engine/app/app.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/frame/game_manager.h"
#include "game/frame/popups/popup_manager.h"
#include "game/frame/preference_manager.h"
#include "game/frame/util_manager.h"
#include "game/screens/title/title_rules.h"
#include "game/screens/title/ui_title.h"
#include "game/server/network_manager.h"
#include "game/services/event_log.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

// One URL shared by all instances, returned by reference so that it can be set from outside; it
// must be set before CheckBundles reads it.
std::string& UIBundle::ContentBaseURL() {
    static std::string url;
    return url;
}

void UIBundle::Initialization() {
    SLayer::Initialization();
    m_LoadingIndex = DataManager::Instance().GetSettingData().LOADING_INDEX;
    // The bar stays hidden until the sequence reports a download or its next step.
    if (m_RootOfLoading)
        m_RootOfLoading->setActive(false);
    ReqServerData();
}

void UIBundle::ReqServerData() {
    ++m_Attempts;
    NetworkManager* network = NetworkManager::Instance();
    if (!network) {
        // A missing manager is treated like a failed call: the screen waits and asks again, with
        // no limit on the attempts.
        Retry();
        return;
    }
    engine::Weak<UIBundle> self(this);
    network->ReqGetServerData([self](bool isError) {
        UIBundle* screen = self.get();
        if (!screen)
            return;
        const ServerData* status = DataManager::Instance().GetServerData();
        if (isError || !status) {
            screen->Retry();
            return;
        }
        if (title_rules::IsOutdated(status->ESSENTIAL_VERSION)) {
            // Copied, because the popup's answer comes later and must not depend on the status
            // record still being the same.
            std::string url = status->URL;
            PopupManager::Instance()->ShowLocalPopup(kTEXT_UPDATE, true, [self, url] {
                // When OpenURL calls back, the server is asked again, so an outdated client never
                // reaches CheckBundles from here.
                UtilManager::Instance()->OpenURL(url, [self] {
                    if (UIBundle* screen = self.get())
                        screen->ReqServerData();
                });
            });
            return;
        }
        screen->m_IsReviewVersion = title_rules::IsReviewVersion(status->REVIEW_VERSION);
        screen->CheckBundles();
    });
}

void UIBundle::Retry() {
    startRoutine(RetryLater());
}

engine::Routine UIBundle::RetryLater() {
    // The delay keeps a failing server from being asked again at once.
    co_await engine::Wait(kRETRY_DELAY);
    ReqServerData();
}

void UIBundle::CheckBundles() {
    const ServerData* status = DataManager::Instance().GetServerData();
    engine::Weak<UIBundle> self(this);
    // The callbacks are connected before Start, so that even a report made during that call
    // arrives. A retry comes through here again and replaces them.
    m_Sequence.m_OnDownloadQuestion = [self](double megabytes) {
        if (UIBundle* screen = self.get())
            screen->AskDownload(megabytes);
    };
    m_Sequence.m_OnPhase = [self](BundleSequence::kPHASE phase) {
        if (UIBundle* screen = self.get())
            screen->OnPhase(phase);
    };
    m_Sequence.m_OnNext = [self] {
        UIBundle* screen = self.get();
        if (!screen)
            return;
        if (screen->m_RootOfLoading)
            screen->m_RootOfLoading->setActive(true);
        screen->OnProgress(0);
    };
    m_Sequence.m_OnProgress = [self](float progress) {
        if (UIBundle* screen = self.get())
            screen->OnProgress(progress);
    };
    m_Sequence.Start(status ? status->VERSION.BUNDLE_VERSION : 0, ContentBaseURL());
}

void UIBundle::OnPhase(BundleSequence::kPHASE phase) {
    using P = BundleSequence::kPHASE;
    switch (phase) {
        case P::Downloading:
            m_State = kSTATE::Download;
            // No real percentage equals -1, so the first report after this is logged even when it
            // is 0.
            m_LastPercent = -1;
            if (m_RootOfLoading)
                m_RootOfLoading->setActive(true);
            break;
        case P::Loading:
            m_State = kSTATE::Load;
            break;
        case P::Done:
            Close();
            break;
        case P::Failed:
            engine::logWarning("[UIBundle] the bundle check failed; starting over");
            // Any state but Complete keeps DisposeObject from telling the title that the bundles
            // are ready.
            m_State = kSTATE::None;
            Retry();
            break;
        case P::Idle:
        case P::Checking:
        case P::Asking:
            break;
    }
}

void UIBundle::AskDownload(double megabytes) {
    // The same rounded number goes to the event log and into the question, so the two agree.
    int asked = title_rules::DownloadQuestionMegabytes(megabytes);
    EventLog::Instance().BundleQuestion(asked);
    std::string text = engine::format(TextManager::Instance()->GetLocalText(kTEXT_DOWNLOAD_QUESTION), asked);
    engine::Weak<UIBundle> self(this);
    PopupManager::Instance()->ShowLocalYesNoPopup(
        text, true,
        [self] {
            if (UIBundle* screen = self.get())
                screen->m_Sequence.ConfirmDownload();
        },
        [] {
            // Answering no ends the app; the sequence goes on only through ConfirmDownload.
            if (engine::App* app = engine::App::current())
                app->quit();
        });
}

void UIBundle::OnProgress(float progress) {
    const auto& sizes = m_Sequence.DownloadSizes();
    // Without sizes there is no total to measure against, so the bar and label stay as they are.
    if (sizes.empty())
        return;
    // The text is looked up once and then kept; an empty row or a missing text manager leads to
    // the built-in form.
    if (m_ProgressFormat.empty()) {
        TextManager* texts = TextManager::Instance();
        m_ProgressFormat = texts ? texts->GetLocalText(title_rules::kTEXT_DOWNLOADING) : std::string();
        if (m_ProgressFormat.empty())
            m_ProgressFormat = title_rules::kDOWNLOADING_FORMAT;
    }
    auto shown = title_rules::DownloadProgress(sizes, m_Sequence.Index(), progress, m_ProgressFormat);
    if (m_SpriteOfProceed)
        m_SpriteOfProceed->setFillAmount(shown.m_Fill);
    if (m_LabelOfProceed)
        m_LabelOfProceed->setText(shown.m_Label);
    int percent = static_cast<int>(shown.m_Fill * 100);
    // Many reports can fall within one percent: the bar and label follow each of them, the event
    // log only a change of the whole number.
    if (percent != m_LastPercent) {
        m_LastPercent = percent;
        EventLog::Instance().BundleProgress(shown.m_Label, shown.m_Fill);
    }
}

void UIBundle::Close() {
    // A second call must not log the completion or pop the screen again.
    if (m_Closing)
        return;
    m_Closing = true;
    // Must be set before Pop, because DisposeObject reads it to decide whether to notify the
    // title.
    m_State = kSTATE::Complete;
    if (m_RootOfLoading)
        m_RootOfLoading->setActive(false);
    EventLog::Instance().BundleComplete(
        static_cast<int>(BundleManager::Instance()->LoadedBundleNames().size()));
    GameManager::Instance()->Pop(this);
}

void UIBundle::DisposeObject() {
    DataManager& data = DataManager::Instance();
    data.GetSettingData().LOADING_INDEX = m_LoadingIndex;
    data.SaveSettingData();
    m_RootOfLoading = nullptr;
    m_LabelOfProceed = nullptr;
    m_SpriteOfProceed = nullptr;
    // Taken before the base class disposes the layer; the title is notified only afterwards, from
    // the local copy.
    bool completed = m_State == kSTATE::Complete;
    SLayer::DisposeObject();
    if (completed)
        GameManager::Instance()->Notify<UITitle>(UITitle::kNOTIFY::CompleteBundle);
}

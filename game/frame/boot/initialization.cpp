/*
 * Runs the start of the game as a chain of callbacks: onCreate sets up the managers, the consent
 * answer leads to CheckAuthentication, its result to StartGame, and the end of the logo to
 * ShowTitle. ReStart clears the game and joins the chain again at DefaultSetup and StartGame,
 * skipping consent, sign-in check and logo. Callbacks that need the component hold it weakly, so
 * an answer that arrives after its destruction does nothing. Other parts of the game join in
 * through BootSeams, which is read at the moment of use.
 */
#include "game/frame/boot/initialization.h"

#include "engine/core/log.h"
#include "engine/json/record.h"
#include "game/frame/boot/boot_seams.h"
#include "game/frame/game_manager.h"
#include "game/frame/k_tag.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/popup_manager.h"
#include "game/frame/popups/ui_base_network_progress.h"
#include "game/frame/popups/ui_popup.h"
#include "game/frame/popups/ui_toast.h"
#include "game/frame/popups/ui_touch_effect.h"
#include "game/frame/preference_manager.h"
#include "game/services/attribution_manager.h"
#include "game/services/backend_manager.h"
#include "game/services/init_engine_services.h"
#include "game/services/privacy_manager.h"
#include "game/services/sound_manager.h"
#include "game/tables/constants.h"
#include "game/tables/text_manager.h"

namespace {

// The volumes of the stored settings record, for as long as no user-state library loads it.
struct StoredVolumes {
    static constexpr const char* kPREFERENCE_KEY = "SettingData";
    float BGM_VOLUMN = 1;
    float SFX_VOLUMN = 1;
    STORY_RECORD(StoredVolumes, BGM_VOLUMN, SFX_VOLUMN)
};

// An installed loader replaces the reading below altogether. The one from InstallGameEnvironment
// also loads the settings into the DataManager, so calling this has an effect beyond the returned
// volumes.
BootSeams::Volumes LoadSettingData() {
    if (BootSeams::Get().m_LoadSettingData)
        return BootSeams::Get().m_LoadSettingData();
    auto stored = PreferenceManager::Instance()->Load<StoredVolumes>(EncryptManager::kTYPE::None);
    return {stored.BGM_VOLUMN, stored.SFX_VOLUMN};
}

}  // namespace

void Initialization::onCreate() {
    GameManager::Instance()->Initialization(kTAG::UIRoot, kGAME_WIDTH, kGAME_HEIGHT,
                                            ScreenOrientation::Portrait);
    PoolManager::Instance()->Initialization(kTAG::UIRoot);
    InitEngineServices::Instance()->Initialization();
    AttributionManager::Instance()->Initialization();
    // Comes before consent and the sign-in check because CheckAuthentication may have to show a
    // popup, which needs the local texts and the popup pool.
    DefaultSetup();
    PrivacyManager::Instance()->Initialization();
    engine::Weak<Initialization> weak(this);
    PrivacyManager::Instance()->CheckPrivacyConsent([weak] {
        if (Initialization* self = weak.lock("consent callback"))
            self->CheckAuthentication();
    });
}

void Initialization::DefaultSetup() {
    TextManager::Instance()->LoadLocalTextFile(TextManager::kPATH_STRING_LOCAL, true);
    // The volumes are dropped here; what counts is that an installed loader fills the settings
    // record, which a restart has just disposed of. StartGame loads again to get the volumes.
    LoadSettingData();
    GameManager::Instance()->SetTouchEffectType<UITouchEffect>();
    PoolManager* pools = PoolManager::Instance();
    pools->Create<UITouchEffect>(Constants::kPATH_UI_TOUCH_EFFECT, 1);
    pools->Create<UIToast>(Constants::kPATH_UI_TOAST, 1);
    pools->Create<UIPopUp>(Constants::kPATH_UI_POPUP, 1);
    PopupManager::Instance()->SetBtnSFX("CONFIRM", "CANCEL");
    PopupManager::Instance()->SetShowSFX("TOASTSTING");
}

void Initialization::CheckAuthentication() {
    engine::Weak<Initialization> weak(this);
    BackendManager::Instance()->CheckAndFixDependenciesAsync([weak](bool available) {
        Initialization* self = weak.lock("authentication check");
        if (!self)
            return;
        // Boot ends in this branch: the backend is not initialized and StartGame is not called.
        if (!available) {
            engine::logError("The sign-in service cannot start");
            PopupManager::Instance()->ShowLocalPopup(kTEXT_AUTH_FAILED, true, nullptr);
            return;
        }
        BackendManager::Instance()->Initialization();
        self->StartGame(false);
    });
}

void Initialization::StartGame(bool isRestart) {
    BootSeams::Volumes volumes = LoadSettingData();
    // ReStart disposes of the SoundManager, so tags, root paths and volumes are set at every
    // start, not just the first.
    SoundManager* sound = SoundManager::Instance();
    sound->SetAudioSourceForBGMTag(kTAG::AudioSourceForBGM);
    sound->SetAudioSourceForEffectTag(kTAG::AudioSourceForEffect);
    sound->SetAudioSourceForStoryEffectTag(kTAG::AudioSourceForStoryEffect);
    sound->SetBGMRootPath(kBGM_ROOT);
    sound->SetEffectRootPath(kSFX_ROOT);
    sound->SetBGMVolume(volumes.m_Bgm);
    sound->SetEffectVolume(volumes.m_Sfx);
    for (const Action& create : BootSeams::Get().m_CreateGamePools) {
        // Calling an empty std::function throws, so unset entries are skipped.
        if (create)
            create();
    }
    GameManager* game = GameManager::Instance();
    // Pushed before the branches below, so the network overlay is there whichever screen comes
    // next.
    game->Push<UINetworkProgress>(Constants::kPATH_UI_NETWORK_PROGRESS);
    // Tested before m_StartInPlaceOfTitle, so a run that opened on its own screen still lands on
    // the title after a restart.
    if (isRestart) {
        ShowTitle();
        return;
    }
    if (BootSeams::Get().m_StartInPlaceOfTitle) {
        BootSeams::Get().m_StartInPlaceOfTitle();
        return;
    }
    engine::Weak<Initialization> weak(this);
    bool pushed = game->PushLayer(Constants::kPATH_UI_TITLE_LOGO, [weak](SLayer* logo) {
        // The title waits for the logo to be disposed of; nothing here sets a time for it.
        logo->SetDisposeCallback([weak] {
            if (Initialization* self = weak.lock("title logo"))
                self->ShowTitle();
        });
    });
    if (!pushed)
        engine::logWarning("No title logo to show");
}

// The download screen is pushed from the title's callback, so it always follows the title.
void Initialization::ShowTitle() {
    GameManager::Instance()->PushLayer(Constants::kPATH_UI_TITLE, [](SLayer*) {
        GameManager::Instance()->PushLayer(Constants::kPATH_UI_BUNDLE, nullptr);
    });
}

// All teardown runs inside Clear's callback and ahead of the new setup. In the other order, the
// pools made by DefaultSetup would be cleared and the settings it loads would go with the disposed
// record.
void Initialization::ReStart() {
    engine::Weak<Initialization> weak(this);
    GameManager::Instance()->Clear([weak] {
        Initialization* self = weak.lock("restart");
        if (!self)
            return;
        if (SoundManager::HasInstance())
            SoundManager::Instance()->DisposeObject();
        PoolManager::Instance()->Clear();
        for (const Action& dispose : BootSeams::Get().m_RestartDisposers) {
            if (dispose)
                dispose();
        }
        self->DefaultSetup();
        self->StartGame(true);
    });
}

/*
 * Connects the device services given to Install with the managers that use them, mostly through
 * static hooks that run later. The consent form and the offerwall's wall are built in such hooks,
 * because they need the interface root. Hooks look their manager up at the moment of the call, so
 * they hold no pointer to one that a restart has disposed of. Bot runs add two popup actions and a
 * watcher object that presses the buttons of the two cards.
 */
#include "game/screens/privacy/privacy_screens.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/frame/boot/boot_seams.h"
#include "game/frame/game_manager.h"
#include "game/frame/k_tag.h"
#include "game/frame/util_manager.h"
#include "game/screens/privacy/ui_age_popup.h"
#include "game/screens/privacy/ui_privacy_popup.h"
#include "game/screens/setting/ui_setting.h"
#include "game/screens/title/ui_title.h"
#include "game/services/app_review_manager.h"
#include "game/services/init_engine_services.h"
#include "game/services/mobile_notification_manager.h"
#include "game/services/privacy_manager.h"
#include "game/services/push_manager.h"
#include "game/services/vibration_manager.h"
#include "game/shop/offerwall_manager.h"
#include "game/shop/offerwall_sdk_manager.h"
#include "game/tables/localization_settings.h"
#include "game/tables/text_manager.h"
#include "sdk/ad_overlay/toolkit_consent_form.h"
#include "sdk/consent/consent_service.h"
#include "sdk/offerwall/simulated_offerwall.h"
#include "sdk/offerwall/toolkit_offerwall.h"

namespace {

// These own the form and the wall, while the services below receive raw pointers to them. After a
// replacement the new pointer must therefore be handed over again, as both attach functions do.
std::unique_ptr<sdk::ToolkitConsentForm> s_Form;
std::unique_ptr<sdk::ToolkitOfferwall> s_Wall;
sdk::SimulatedConsent* s_Consent = nullptr;
sdk::SimulatedOfferwall* s_Offerwall = nullptr;

// The card texts follow one another from these local text numbers, in the order of the card's record.
constexpr int kTEXT_CONSENT_FORM = 13020;
constexpr int kTEXT_OFFERWALL_CARD = 13030;

// Gives each line the text of the next number: for the form, 13020 is the title, 13021 the text,
// 13022 disagree and 13023 agree. The number advances even when a text is empty, so a gap leaves
// that line's default in place without shifting the lines after it.
void Fill(int code, std::initializer_list<std::string*> lines) {
    TextManager* texts = TextManager::Instance();
    for (std::string* line : lines) {
        std::string text = texts ? texts->GetLocalText(code) : std::string();
        ++code;
        if (!text.empty())
            *line = std::move(text);
    }
}

sdk::ConsentFormTexts FormTexts() {
    sdk::ConsentFormTexts texts;
    Fill(kTEXT_CONSENT_FORM, {&texts.m_Title, &texts.m_Text, &texts.m_Disagree, &texts.m_Agree});
    return texts;
}

sdk::OfferwallCardTexts WallTexts() {
    sdk::OfferwallCardTexts texts;
    Fill(kTEXT_OFFERWALL_CARD,
         {&texts.m_Title, &texts.m_Hint, &texts.m_Pays, &texts.m_Complete, &texts.m_Done, &texts.m_Close});
    return texts;
}

engine::GameObject* UIRoot() {
    return engine::GameObject::findWithTag(engine::enumName(kTAG::UIRoot));
}

// The consent form goes under the interface root, which boot makes just before the consent check.
void AttachForm() {
    engine::GameObject* root = UIRoot();
    if (!s_Consent || !root)
        return;
    // A form that still has its card is kept; otherwise a new one is made under the present root.
    if (!s_Form || !s_Form->card())
        s_Form = std::make_unique<sdk::ToolkitConsentForm>(root);
    // The function is passed rather than its result, which leaves it to the form to fetch the
    // texts.
    s_Form->setTexts(FormTexts);
    s_Consent->setForm(s_Form.get());
}

// The wall is attached when the offerwall starts (after a sign-in), in the language of the run.
void AttachWall() {
    engine::GameObject* root = UIRoot();
    if (!s_Offerwall || !root)
        return;
    if (!s_Wall || !s_Wall->card())
        s_Wall = std::make_unique<sdk::ToolkitOfferwall>(root);
    s_Wall->setTexts(WallTexts);
    s_Offerwall->setWall(s_Wall.get());
    s_Offerwall->setLanguage(LocalizationSettings::Instance()->GetCurrentLanguage());
}

// Follows a path of child names from the card: "Offer0/CompleteButton" finds "Offer0", then
// "CompleteButton" inside it. The result is null when a step is missing or the object found is
// inactive in the hierarchy, so the bot presses only what is showing.
engine::GameObject* Live(engine::GameObject* card, const char* path) {
    if (!card)
        return nullptr;
    engine::GameObject* object = card;
    std::string rest = path;
    while (object && !rest.empty()) {
        const auto slash = rest.find('/');
        object = object->findChild(rest.substr(0, slash));
        rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    }
    return object && object->activeInHierarchy() ? object : nullptr;
}

// True means that a button was found and clicked, not that the click had an effect.
bool Click(engine::GameObject* object) {
    auto* button = object ? object->getComponent<engine::ui::Button>() : nullptr;
    if (!button)
        return false;
    button->click();
    return true;
}

// In bot runs: the consent form is answered, and an open wall has its first offer completed and is closed.
class PrivacyCardBot : public engine::Component {
    ENGINE_COMPONENT(PrivacyCardBot, engine::Component)
public:
    static constexpr int kPATIENCE_FRAMES = 30;
    static constexpr int kWALL_PATIENCE_FRAMES = 90;  // the screen tour takes its own look at the wall first

protected:
    void update() override {
        engine::GameObject* form = s_Form ? s_Form->card() : nullptr;
        engine::GameObject* wall = s_Wall ? s_Wall->card() : nullptr;
        if (!form && !wall) {
            m_Frames = 0;
            return;
        }
        // Counted from zero, a form is answered on the 30th update and a wall handled on the 90th.
        // The count restarts after each attempt, which gives the card time to react before the
        // next one. With both cards up, the form goes first.
        if (++m_Frames < (form ? kPATIENCE_FRAMES : kWALL_PATIENCE_FRAMES))
            return;
        m_Frames = 0;
        if (form) {
            // The bot answers as the services settings' "formAnswer" says (agree by default).
            Click(Live(form, s_Consent && !s_Consent->configuredAnswer() ? "DisagreeButton" : "AgreeButton"));
            return;
        }
        // Closing is tried only when the first offer has no live button to press, so completing
        // and closing fall in separate turns.
        if (!Click(Live(wall, "Offer0/CompleteButton")))
            Click(Live(wall, "CloseButton"));
    }

private:
    int m_Frames = 0;
};

}  // namespace

namespace PrivacyScreens {

// Call this once: every call adds another restart disposer. The two static pointers are set first
// because the attach hooks read them, and a null one turns its hook into a no-op.
void Install(const Services& services) {
    RegisterTemplates();
    s_Consent = services.m_Consent;
    s_Offerwall = services.m_Offerwall;

    PrivacyManager::Services privacy;
    privacy.m_Consent = services.m_Consent;
    // Without a consent service this function stays empty instead of capturing a null pointer.
    if (sdk::SimulatedConsent* consent = services.m_Consent)
        privacy.m_IsConsentRequired = [consent] { return consent->isRequired(); };
    privacy.m_Tracking = services.m_Tracking;
    privacy.m_Ads = services.m_Ads;
    privacy.m_Analytics = services.m_Analytics;
    privacy.m_SetOfferwallPrivacy = [](bool consent, bool belowAge) {
        if (OfferwallSdkManager* wall = OfferwallSdkManager::Instance())
            wall->SetPrivacyPolicy(consent, belowAge);
    };
    privacy.m_BeforeCheck = AttachForm;
    PrivacyManager::SetServices(std::move(privacy));

    OfferwallSdkManager::SetService(services.m_Offerwall);
    OfferwallSdkManager::s_BeforeStart = AttachWall;

    MobileNotificationManager::SetServices(
        {services.m_Notifications, services.m_Device, services.m_Permissions, {}});
    UITitle::s_StartPush = [] {
        if (PushManager* push = PushManager::Instance())
            push->Initialization();
    };
    UISetting::s_AskPushPermission = [](ActionOf<UISetting::kPERMISSION> answer) {
        // Turns one permission value into a callback without arguments, the form the push manager
        // takes for its three outcomes. The answer is captured by copy, so it outlives this call,
        // and an empty one is skipped.
        auto reply = [answer](UISetting::kPERMISSION permission) {
            return [answer, permission] {
                if (answer)
                    answer(permission);
            };
        };
        PushManager* push = PushManager::Instance();
        if (!push) {
            // With no push manager there is nobody to ask, so the caller is answered at once as
            // granted.
            reply(UISetting::kPERMISSION::Granted)();
            return;
        }
        push->RequestPushPermissionAndroid(reply(UISetting::kPERMISSION::Granted),
                                           reply(UISetting::kPERMISSION::Denied),
                                           reply(UISetting::kPERMISSION::DeniedForGood));
    };
    // The settings' personal-ads switch: the choice is kept over later starts and reaches every service.
    UISetting::s_SetHasUserConsent = [](bool consent) {
        if (PrivacyManager* manager = PrivacyManager::Instance())
            manager->OnPersonalAdSwitch(consent);
    };

    AppReviewManager::SetReviewService(services.m_Review);
    InitEngineServices::SetService(services.m_Online);
    VibrationManager::SetService(services.m_Vibration);
    // With a vibration service given, UtilManager must already exist, as its instance is used here
    // directly.
    if (services.m_Vibration)
        UtilManager::Instance()->SetVibrationService([](int milliseconds, int amplitude) {
            if (VibrationManager* vibration = VibrationManager::Instance())
                vibration->Vibrate(milliseconds, amplitude);
        });

    // A restart starts these again from the title.
    BootSeams::Get().m_RestartDisposers.push_back([] {
        // The SDK manager is disposed of from here only when there is no OfferwallManager.
        if (OfferwallManager::HasInstance())
            OfferwallManager::Instance()->DisposeObject();
        else if (OfferwallSdkManager::HasInstance())
            OfferwallSdkManager::Instance()->DisposeObject();
        if (PushManager::HasInstance())
            PushManager::Instance()->DisposeObject();
        if (PrivacyManager::HasInstance())
            PrivacyManager::Instance()->DisposeObject();
    });
}

void AddBotActions(std::map<std::string, std::function<bool(SLayer*)>>& actions) {
    constexpr int kBOT_AGE = 25;
    actions["UIPrivacyPopup"] = [](SLayer*) {
        UIPrivacyPopup* popup = GameManager::Instance()->GetObject<UIPrivacyPopup>();
        if (!popup)
            return false;
        // Each call takes one step and leaves the rest to later calls: first the age, while it is
        // 0 or less, then the personal-ads choice, then continue.
        if (popup->GetAge() <= 0)
            popup->OnTouchAge();
        else if (!popup->m_IsPersonalAd)
            popup->OnTouchPersonalAd();
        else
            popup->OnTouchContinue();
        return true;
    };
    actions["UIAgePopup"] = [](SLayer*) {
        UIAgePopup* picker = GameManager::Instance()->GetObject<UIAgePopup>();
        // The slot for an age stands one place earlier in the list, so 25 is at index 24 and at
        // least 25 slots are needed. Until then the action reports that it did nothing.
        if (!picker || picker->m_ListOfAgeSlot.size() < kBOT_AGE)
            return false;
        picker->m_ListOfAgeSlot[kBOT_AGE - 1]->OnTouch();
        return true;
    };
    engine::GameObject* watcher = engine::GameObject::create("PrivacyCardBot");
    // The cards can appear in different scenes, so the watcher has to outlast a scene change.
    watcher->setSurvivesSceneChange(true);
    watcher->addComponent<PrivacyCardBot>();
}

}  // namespace PrivacyScreens

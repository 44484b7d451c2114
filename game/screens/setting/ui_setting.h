#pragma once
// The settings screen, opened from the title (also before sign-in) and from the lobby's top bar. The default
// tab: music and effect volumes (applied to the sound manager at once, stored when the screen closes), push,
// vibration, language, account link and restore, story reset, inquiry mail, sign-out, account deletion and
// the user id. The privacy tab: personalised advertising, do-not-sell, terms and privacy policy.
#include <array>
#include <functional>
#include <string>

#include "engine/gfx/color.h"
#include "game/frame/action.h"
#include "game/frame/s_layer.h"

namespace engine::ui {
class Label;
class Slider;
class Sprite;
}  // namespace engine::ui

class UISetting : public SLayer {
    ENGINE_COMPONENT(UISetting, SLayer)
public:
    enum class kPERMISSION { Granted = 0, Denied = 1, DeniedForGood = 2 };

    static constexpr int kTEXT_RESET = 2056;
    static constexpr int kTEXT_CANCEL = 999;
    static constexpr int kTEXT_OK = 1000;
    static constexpr int kTEXT_DROP = 2063;
    static constexpr int kTEXT_DROP_AGAIN = 12024;   // local
    static constexpr int kTEXT_DROP_FAILED = 12025;  // local
    static constexpr int kTEXT_SIGN_OUT = 10027;     // local
    static constexpr int kTEXT_PERSONAL_AD_OFF = 10053;
    static constexpr int kTEXT_PERSONAL_AD_ON = 10054;
    static constexpr int kTEXT_DO_NOT_SELL = 10059;
    static constexpr int kTEXT_PERSONAL_AD_ASK = 10062;
    static constexpr int kTEXT_MAIL_TO = 7501;
    static constexpr int kTEXT_MAIL_SUBJECT = 7502;
    static constexpr int kTEXT_MAIL_BODY[] = {7503, 7504, 7505};
    static constexpr int kTEXT_USER_ID = 12019;    // local, "{0}" = the id
    static constexpr int kTEXT_NO_USER = 12022;    // local
    static constexpr int kTEXT_ID_COPIED = 12021;  // local
    static constexpr const char* kSPRITE_TAB_ON = "tab_on";
    static constexpr const char* kSPRITE_TAB_OFF = "tab_off";
    static constexpr engine::gfx::Color kBUTTON_ON{1, 1, 1, 1};
    static constexpr engine::gfx::Color kBUTTON_SPRITE_OFF{88 / 255.0f, 87 / 255.0f, 103 / 255.0f, 1};
    static constexpr engine::gfx::Color kBUTTON_LABEL_OFF{135 / 255.0f, 134 / 255.0f, 144 / 255.0f, 1};

    engine::ui::Slider* m_SliderOfBGMVol = nullptr;
    engine::ui::Slider* m_SliderOfSFXVol = nullptr;
    engine::GameObject* m_RootOfCheckPush = nullptr;
    engine::GameObject* m_RootOfCheckVibrate = nullptr;
    engine::GameObject* m_RootOfCheckDoNotSell = nullptr;
    engine::GameObject* m_RootOfDefaultAOS = nullptr;
    engine::GameObject* m_RootOfDefaultIOS = nullptr;
    engine::GameObject* m_RootOfPrivacyAOS = nullptr;
    engine::GameObject* m_RootOfPrivacyIOS = nullptr;
    engine::ui::Sprite* m_SpriteOfResetButton = nullptr;
    engine::ui::Label* m_LabelOfResetButton = nullptr;
    engine::ui::Sprite* m_SpriteOfAosAccountLink = nullptr;
    engine::ui::Label* m_LabelOfAosAccountLink = nullptr;
    engine::ui::Sprite* m_SpriteOfAosRestoreAccount = nullptr;
    engine::ui::Label* m_LabelOfAosRestoreAccount = nullptr;
    engine::ui::Sprite* m_SpriteOfBtnDefault = nullptr;
    engine::ui::Label* m_LabelOfBtnDefault = nullptr;
    engine::GameObject* m_RootOfDefault = nullptr;
    engine::ui::Sprite* m_SpriteOfBtnPrivacy = nullptr;
    engine::ui::Label* m_LabelOfBtnPrivacy = nullptr;
    engine::GameObject* m_RootOfPrivacy = nullptr;
    engine::ui::Label* m_LabelOfPersonalAd = nullptr;
    engine::GameObject* m_RootOfActivePersonalAd = nullptr;
    engine::GameObject* m_RootOfDeactivePersonalAd = nullptr;
    engine::GameObject* m_RootOfPersonalAdInfo = nullptr;
    engine::ui::Label* m_LabelOfUserId = nullptr;
    std::array<engine::gfx::Color, 2> m_ColorOfToggleLabel{};
    bool m_IsPersonalAd = false;
    bool m_IsActivePush = false;
    bool m_IsActiveVib = false;

    // The device's answer to the notification permission (a desktop allows it; tests answer otherwise).
    static inline std::function<void(ActionOf<kPERMISSION>)> s_AskPushPermission;
    // Tells the ad network whether the player consents to personalised ads.
    static inline ActionOf<bool> s_SetHasUserConsent;
    // Restarts the game from boot (language change, sign-out, deletion); by default the first scene's boot.
    static inline Action s_Restart;

    void Initialization() override;
    void DisposeObject() override;
    void OnEscapeEvent() override;

    void OnTouchBGM(float value);
    void OnTouchSFX(float value);
    void OnTouchPush();
    void OnTouchVIB();
    void OnTouchLanguage();
    void OnTouchAccountLink();
    void OnTouchRestoreAccount();
    void OnTouchInquiry();
    void OnTouchReset();
    void OnTouchSignOut();
    void OnTouchDropAccount();
    void OnTouchDefault();
    void OnTouchPrivacy();
    void OnTouchPersonalAdInfo();
    void OnTouchPersonalAd();
    void OnTouchDoNotSell();
    void OnTouchToS();
    void OnTouchPrivacyPolicy();
    void OnTouchCopyId();
    void OnTouchClose() { OnEscapeEvent(); }

    // Opens a link outside the game when it is http, https or mailto; false (with a log line) otherwise.
    static bool OpenLink(const std::string& url);
    // The sign-out steps shared by sign-out and deletion: out of the sign-in service, login type None,
    // saved, restart.
    static void SignOutAndRestart();
    // Restarts the game from boot: s_Restart, else the first scene's boot.
    static void RestartGame();

private:
    void UpdatePush(bool isActive);
    void UpdatePersonalAd(bool isActive, bool isChange);
    void ShowTab(bool isDefault);
    static void ColorControl(engine::ui::Sprite* sprite, engine::ui::Label* label, bool isOn);
    void ApplyVolumes();
    void DropAccount();
    void ShowUserId();
    bool IsPlayingStory() const;
};

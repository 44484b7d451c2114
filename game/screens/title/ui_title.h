#pragma once
// The title: sign-in buttons or touch-to-start, the ending pictures of the cleared characters, the logo by
// language, the still or video background. The download screen runs over it and reports CompleteBundle.
#include <array>
#include <functional>

#include "engine/core/enum_names.h"
#include "game/frame/s_layer.h"
#include "game/user/setting_data.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Grid;
class TextureWidget;
}  // namespace engine::ui
class UITitleAnimation;

class UITitle : public SLayer {
    ENGINE_COMPONENT(UITitle, SLayer)
public:
    enum class kNOTIFY {
        SignInSuccess = 0,
        SignInFailure = 1,
        CompleteBundle = 2,
        ClearEnding = 3,
        IsPlayAnim = 4
    };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, SignInSuccess, SignInFailure, CompleteBundle, ClearEnding, IsPlayAnim)
    static constexpr int kTEXT_QUIT = 1035;
    static constexpr int kTEXT_CLEAR_ENDING = 1514;
    static constexpr std::array<int, 4> kTITLE_CHARACTERS{2, 3, 4, 5};

    engine::GameObject* m_RootOfButtons = nullptr;
    engine::GameObject* m_RootOfSignIn = nullptr;
    engine::GameObject* m_ButtonOfApple = nullptr;
    engine::GameObject* m_ButtonOfGoogle = nullptr;
    engine::ui::Grid* m_GridOfSignIn = nullptr;
    engine::GameObject* m_RootOfOthers = nullptr;
    engine::GameObject* m_RootOfTouchStart = nullptr;
    engine::GameObject* m_RootOfStill = nullptr;
    engine::GameObject* m_RootOfVideo = nullptr;
    std::array<engine::ui::TextureWidget*, 4> m_Characters{};
    UITitleAnimation* m_Animation = nullptr;
    engine::GameObject* m_LogoKorean = nullptr;
    engine::GameObject* m_LogoOther = nullptr;
    bool m_IsAnim = false;

    void Initialization() override;
    void Notify(EnumValue value) override;
    bool CheckResult(EnumValue value) override;
    void OnEscapeEvent() override;
    void DisposeObject() override;

    void AutoSignIn();
    void SignIn(SettingData::kLOGIN_TYPE type);
    void OnTouchStart();
    void OnTouchGuest();
    void OnTouchGoogle();
    void OnTouchApple();
    void OnTouchSetting();
    void PermitPushCallback();
    void RejectPushCallback();

    static constexpr const char* kLOBBY_CLASS = "UILobby";

    // Whether the ending of character `character` is cleared in any play-through.
    static bool IsEndingCleared(int character);

    // What touch-to-start does last (the lobby screens install it: close the title, show or push the lobby).
    static inline Action s_EnterLobby;
    // The ending rule the title pictures follow (a test may put its own in place).
    static inline std::function<bool(int)> s_IsEndingCleared = &UITitle::IsEndingCleared;
    // Starts the local reminders when the player leaves the title (the notification manager installs it).
    static inline Action s_StartPush;

private:
    void UpdateCharacters();
    void UpdateLogo();
    void ShowSignInButtons();
    void SignInSuccess();
    void ApplyFirstConnection(bool allowed);
};

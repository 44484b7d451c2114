#pragma once
// The home screen after the title: a strip of five panels (missions, wardrobe, the lobby proper, rooms,
// diary) moved by the navigation bar or a horizontal swipe. The lobby proper shows the chosen character,
// the story button whose look tells what comes next, the mail and offerwall buttons, and on arrival a
// queue of popups.
#include <array>
#include <deque>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/frame/s_layer.h"

namespace engine::ui {
class Grid;
class Label;
class Sprite;
}  // namespace engine::ui

class UILobbyCharacter;
class UILobby;

// Shows the lobby again when a story entry has not started within the watch time (a failed start request
// runs no callback).
class LobbyEntryWatch : public engine::Component {
    ENGINE_COMPONENT(LobbyEntryWatch, engine::Component)
public:
    void Watch(UILobby* lobby);

protected:
    void update() override;

private:
    engine::Weak<UILobby> m_Lobby;
    double m_Start = 0;
};

class UILobby : public SLayer {
    ENGINE_COMPONENT(UILobby, SLayer)
public:
    enum class kNOTIFY {
        CheckNewMail = 0,
        UpdateStoryButton = 1,
        UpdatePackageGrid = 2,
        EnterStory = 3,
        UpdateCostume = 4,
        ShowShareButton = 5,
        HideShareButton = 6,
        ShowReviewPopup = 7,
        ShowMainButton = 8,
        HideMainButton = 9,
        UpdateRemainAdTime = 10,
        Tutorial_HighlightOn = 11,
        Tutorial_HighlightOff = 12
    };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, CheckNewMail, UpdateStoryButton, UpdatePackageGrid, EnterStory,
                              UpdateCostume, ShowShareButton, HideShareButton, ShowReviewPopup,
                              ShowMainButton, HideMainButton, UpdateRemainAdTime, Tutorial_HighlightOn,
                              Tutorial_HighlightOff)
    enum class kSTORY_BUTTON { Episode = 0, Critical = 1, Ending = 2, HiddenEnding = 3, Special = 4 };
    STORY_ENUM_NAMES_IN_CLASS(kSTORY_BUTTON, Episode, Critical, Ending, HiddenEnding, Special)
    // What the arrival queue may open, in its fixed order.
    enum class kARRIVAL { Attendance = 0, Notice = 1, CurrencySale = 2 };
    STORY_ENUM_NAMES_IN_CLASS(kARRIVAL, Attendance, Notice, CurrencySale)

    static constexpr int PROLOGUE_IDX = 100;
    static constexpr int kTEXT_MAIN_REWARD = 1520;
    static constexpr int kTEXT_QUIT = 1035;
    static constexpr int kTUTORIAL_HIGHLIGHT_DEPTH =
        525;  // between the tutorial's dimmed layer and its overlay
    // Longer than a request may take: a story entry that has not started by then has failed.
    static constexpr float kENTRY_WATCH_SECONDS = 35.0f;

    // The button look for a next episode's kind.
    static kSTORY_BUTTON StoryButtonOf(int directionType);

    // Layout.
    engine::GameObject* m_Strip = nullptr;
    engine::Transform* m_CharacterAnchor = nullptr;
    engine::GameObject* m_RootOfGUI = nullptr;
    std::array<engine::GameObject*, 5> m_StoryButtons{};
    std::array<engine::ui::Sprite*, 2> m_EpisodeDigits{};
    engine::ui::Label* m_LabelOfMainReward = nullptr;
    engine::GameObject* m_RootOfNewMail = nullptr;
    engine::GameObject* m_RootOfOfferSale = nullptr;
    engine::ui::Grid* m_PackageGrid = nullptr;
    // By navigation state: the stand-in shown on a side panel whose screen this build does not have.
    std::array<engine::GameObject*, 5> m_PanelPlaceholders{};
    engine::GameObject* m_DragArea = nullptr;
    engine::GameObject* m_Particles = nullptr;

    float m_TargetDragDistance = 40;
    float m_DragSensitivity = 1;
    int m_LeftLimitX = 1400;
    int m_RightLimitX = -1400;

    bool m_IsShowReviewPopup = false;
    std::deque<kARRIVAL> m_QueueOfShowPopup;
    engine::Vec2 m_StartTouchPos;
    double latestShowNoticeTime = 0;

    UILobbyCharacter* m_Character = nullptr;

    void Initialization() override;
    void Show() override;
    void Hide() override;
    void Notify(EnumValue value) override;
    void OnEscapeEvent() override;
    void DisposeObject() override;

    void EnterStory();
    void UpdateLobbyCharacter(int charCode);
    void UpdateStoryButton();
    void ShowLobbyPopup();
    void ShowReviewPopup();
    void SetVisibleParticles(bool isVisible);
    // Shows the stand-in of the panel at `state` when that panel's screen is not in this build, and hides
    // the others.
    void ShowPanelPlaceholder(int state);
    // The story button shown now; nothing when none is.
    int ShownStoryButton() const;

    void OnTouchChapter();
    void OnTouchMail();
    void OnTouchOfferwall();
    void OnTouchCharacter();
    void OnPress(bool isPressed);

protected:
    void update() override;

private:
    void ShowNextPopup();
    bool OpenArrival(kARRIVAL kind);
    void UpdateNewMail();
    void ShowMainButton(bool isShow);
    bool IsTutorialDone() const;
    void UpdateSwipe();
    void ApplySwipe(float dx);
    friend class LobbyEntryWatch;

    engine::Subscription m_TopLayerSubscription;
    bool m_IsEntering = false;
    bool m_HeldLastFrame = false;
};

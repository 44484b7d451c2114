#pragma once
// The character popup: a character picture with a line and a column of buttons. It asks the guest
// question at the title, asks for a review, offers a hint at a choice and gives the notice before a critical
// episode.
#include <vector>

#include "engine/core/enum_names.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/action.h"
#include "game/frame/s_layer.h"

namespace engine::ui {
class Grid;
class Label;
class Sprite;
class TextureWidget;
}  // namespace engine::ui

class UICustomButton;

class UICharacterPopup : public SLayer {
    ENGINE_COMPONENT(UICharacterPopup, SLayer)
public:
    enum class kNOTIFY { Critical = 0, GuestSignIn = 1, Review = 2, Hint = 3 };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, Critical, GuestSignIn, Review, Hint)
    using kBUTTON = SpriteManager::kBUTTON;

    static constexpr int kBUTTON_HEIGHT = 68;
    static constexpr int kCRITICAL_BUTTON_HEIGHT = 70;

    static constexpr int kTEXT_GUEST_QUESTION = 1523;
    static constexpr int kTEXT_GUEST_YES = 1524;
    static constexpr int kTEXT_GUEST_NO = 1525;
    static constexpr int kGUEST_BODY = 3;

    static constexpr int kTEXT_HINT_QUESTION = 1573;
    static constexpr int kTEXT_HINT_AD = 1574;
    static constexpr int kTEXT_HINT_SHOP = 1575;
    static constexpr int kTEXT_AD_FAILED = 7507;
    static constexpr int kHINT_BODY = 5;

    static constexpr int kTEXT_REVIEW_QUESTION = 1526;
    static constexpr int kTEXT_REVIEW_LATER = 1527;
    static constexpr int kREVIEW_BODY = 5;

    static constexpr int kTEXT_GO_TO_WARDROBE = 1038;
    static constexpr int kTEXT_CRITICAL_CONFIRM = 1039;

    // The critical notice's line and body for a scene's position among the critical story elements.
    struct CriticalNotice {
        int m_Line = 0;  // 0: no line
        int m_Body = 0;  // 0: no picture
    };
    static CriticalNotice CriticalNoticeOf(int position, bool withClothe);
    // The position, in table order, of the critical scene `sceneNumber` among the critical scenes; -1 when
    // there is none.
    static int CriticalPosition(int sceneNumber);

    // Pushes the popup and shows its critical notice (the episode list's way to it).
    static void PushCriticalPopup(int sceneCumber, bool withClothe, Action callbackConfirm);

    engine::ui::Label* m_LabelOfText = nullptr;
    engine::ui::TextureWidget* m_TextureOfCharacter = nullptr;
    engine::ui::Grid* m_GridOfButtons = nullptr;
    // The frame grows downwards from its top edge by one cell per button.
    engine::ui::Sprite* m_SpriteOfFrame = nullptr;
    float m_FrameTop = 0;
    int m_FrameBaseHeight = 0;
    int m_ButtonCellHeight = 0;
    int m_CharacterMaxHeight = 0;  // the picture is scaled down to this height (0: its own size)

    void Initialization() override;
    void Notify(EnumValue value) override;
    // The notice before the critical episode of `sceneCumber`: with a costume to change, one purple button
    // to the wardrobe; without, one grey button that closes the popup and runs `callbackConfirm`.
    void ShowCriticalPopup(int sceneCumber, bool withClothe, Action callbackConfirm);
    // Takes a button from the pool into the column; the column is laid out again at the next frame.
    UICustomButton* AddButton(kBUTTON buttonType, int textCode, bool isBundle, Action callback, int height);
    // Cancel sound, then closes.
    void OnEscapeEvent() override;
    void Close();
    void DisposeObject() override;

    const std::vector<UICustomButton*>& Buttons() const { return m_Buttons; }
    int BodyNumber() const { return m_BodyNumber; }

private:
    void SetContent(int lineCode, int bodyNumber);
    void ClearButtons();
    void FitFrame();
    void ShowGuestSignIn();
    void ShowHint();
    // The store page of the server status; the review is recorded once the player comes back.
    void ShowReview();
    void OpenReviewPage();
    void WatchHintAd();
    void OpenShop();
    void GoToWardrobe();

    std::vector<UICustomButton*> m_Buttons;
    int m_BodyNumber = 0;
};

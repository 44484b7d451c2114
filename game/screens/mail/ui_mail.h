#pragma once
// The mailbox: the player's mail newest first, opened from the lobby. Opening it (and every refresh) first
// has the server drop the mails that have expired by its clock. A mail opens in the mail popup; "collect all"
// opens the aggregate popup of every obtainable mail; "delete all" removes the finished mails.
#include <vector>

#include "game/frame/action.h"
#include "game/frame/s_layer.h"
#include "game/tables/constants.h"
#include "game/user/user_data.h"

namespace engine::ui {
class Grid;
class Label;
class ScrollView;
class Sprite;
}  // namespace engine::ui

class UIMailSlot : public SObject {
    ENGINE_COMPONENT(UIMailSlot, SObject)
public:
    engine::ui::Label* m_LabelOfTitle = nullptr;
    engine::ui::Label* m_LabelOfMessage = nullptr;
    engine::ui::Sprite* m_SpriteOfIcon = nullptr;
    engine::GameObject* m_RootOfNew = nullptr;
    engine::GameObject* m_RootOfObtained = nullptr;
    MailData m_Data;

    void UpdateUI(const MailData& data);
    // Opens the mail on the server (once), then its popup.
    void OnTouch();
    void DisposeObject() override;
};

class UIMail : public SLayer {
    ENGINE_COMPONENT(UIMail, SLayer)
public:
    enum class kNOTIFY { Refresh = 0 };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, Refresh)

    static constexpr const char* kPATH_SLOT = Constants::kPATH_UI_MAIL_SLOT;
    static constexpr int kTEXT_NOTHING_TO_OBTAIN = 2005;
    static constexpr int kTEXT_NOTHING_TO_DELETE = 7500;
    static constexpr float kSLOT_HEIGHT = 150;

    engine::GameObject* m_RootOfList = nullptr;
    engine::ui::ScrollView* m_Scrollview = nullptr;
    engine::ui::Grid* m_Grid = nullptr;
    engine::GameObject* m_RootOfEmpty = nullptr;
    std::vector<UIMailSlot*> m_ListSlot;

    void Initialization() override;
    void UpdateMail(bool isHidePopup, Action callback);
    // Returns the slots, has the server drop expired mail, then lists what is left; `callback` after that.
    void CheckMail(Action callback);
    void Notify(EnumValue value) override;
    void OnTouchObtainAll();
    void OnTouchDeleteAll();
    void OnTouchClose() { OnEscapeEvent(); }
    void OnEscapeEvent() override;
    void DisposeObject() override;

private:
    void ReturnSlots();
    void FillSlots();
};

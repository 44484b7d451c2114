#include "game/screens/lobby/ui_top_bar.h"

#include <string>

#include "engine/ui/label.h"
#include "game/frame/enum_extension.h"
#include "game/frame/game_manager.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/tables/constants.h"
#include "game/user/data_manager.h"

namespace {
void PushShop(kSHOP_NOTIFY notify) {
    if (SLayer* shop = ScreenCalls::Find("UIShop")) {
        shop->Show();
        shop->Notify(notify);
        return;
    }
    GameManager::Instance()->PushLayer(Constants::kPATH_UI_SHOP,
                                       [notify](SLayer* layer) { layer->Notify(notify); });
}
}  // namespace

void UITopBar::Initialization() {
    SLayer::Initialization();
    IsEscapeEvent = false;
    IsTopCheckable = false;
    UpdateLabel(m_LabelOfTicket, kITEM_TICKET);
    UpdateLabel(m_LabelOfHint, kITEM_HINT);
    UpdateLabel(m_LabelOfCash, kITEM_CASH);
}

void UITopBar::UpdateLabel(engine::ui::Label* label, int itemCode) {
    if (!label)
        return;
    const std::string text = std::to_string(DataManager::Instance().GetItemQty(itemCode));
    // The count-change animation is the asset direction's (pushed at the label when it exists).
    if (label->text() != text)
        label->setText(text);
}

void UITopBar::Notify(EnumValue value) {
    const auto notify = EnumExtension::Parse<kNOTIFY>(value);
    if (!notify)
        return;
    switch (*notify) {
        case kNOTIFY::UpdateAssets:
            UpdateLabel(m_LabelOfTicket, kITEM_TICKET);
            UpdateLabel(m_LabelOfHint, kITEM_HINT);
            UpdateLabel(m_LabelOfCash, kITEM_CASH);
            break;
        case kNOTIFY::UpdateHint:
            UpdateLabel(m_LabelOfHint, kITEM_HINT);
            break;
        case kNOTIFY::UpdateTicket:
            UpdateLabel(m_LabelOfTicket, kITEM_TICKET);
            break;
        case kNOTIFY::UpdateCash:
            UpdateLabel(m_LabelOfCash, kITEM_CASH);
            break;
    }
}

void UITopBar::OnTouchTicket() {
    PushShop(kSHOP_NOTIFY::ShowPackage);
}
void UITopBar::OnTouchHint() {
    PushShop(kSHOP_NOTIFY::ShowPackage);
}
void UITopBar::OnTouchCash() {
    PushShop(kSHOP_NOTIFY::ShowItem);
}

void UITopBar::OnTouchSetting() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    GameManager::Instance()->PushLayer(Constants::kPATH_UI_SETTING, nullptr);
}

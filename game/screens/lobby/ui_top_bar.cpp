#include "game/screens/lobby/ui_top_bar.h"

#include <charconv>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/tween.h"
#include "game/frame/enum_extension.h"
#include "game/frame/game_manager.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/tables/constants.h"
#include "game/user/data_manager.h"

namespace {
constexpr engine::gfx::Color kDIRECTION_GAIN{0.18f, 0.55f, 0.34f, 1};
constexpr engine::gfx::Color kDIRECTION_LOSS{0.85f, 0.22f, 0.27f, 1};

void PushShop(kSHOP_NOTIFY notify) {
    if (SLayer* shop = ScreenCalls::Find("UIShop")) {
        shop->Show();
        shop->Notify(notify);
        return;
    }
    if (!GameManager::IsBuilt(Constants::kPATH_UI_SHOP))
        return;
    GameManager::Instance()->PushLayer(Constants::kPATH_UI_SHOP,
                                       [notify](SLayer* layer) { layer->Notify(notify); });
}
}  // namespace

void UITopBar::Initialization() {
    SLayer::Initialization();
    IsEscapeEvent = false;
    IsTopCheckable = false;
    // The first counts are written without a marker.
    for (engine::ui::Label* label : {m_LabelOfTicket, m_LabelOfHint, m_LabelOfCash})
        if (label)
            label->setText({});
    UpdateLabel(m_LabelOfTicket, nullptr, kITEM_TICKET);
    UpdateLabel(m_LabelOfHint, nullptr, kITEM_HINT);
    UpdateLabel(m_LabelOfCash, nullptr, kITEM_CASH);
}

void UITopBar::UpdateLabel(engine::ui::Label* label, engine::ui::Label* direction, int itemCode) {
    if (!label)
        return;
    const long long qty = DataManager::Instance().GetItemQty(itemCode);
    const std::string text = std::to_string(qty);
    if (label->text() == text)
        return;
    long long shown = 0;
    const std::string& old = label->text();
    const auto [end, error] = std::from_chars(old.data(), old.data() + old.size(), shown);
    if (error == std::errc{} && end == old.data() + old.size())
        ShowDirection(direction, qty - shown);
    label->setText(text);
}

void UITopBar::ShowDirection(engine::ui::Label* direction, long long difference) {
    if (!direction || difference == 0)
        return;
    engine::GameObject& marker = direction->gameObject();
    // A marker still moving starts again from its place at the count.
    for (auto* tween : marker.getComponents<engine::ui::Tween>())
        engine::DestroyImmediate(tween);
    direction->setText(difference > 0 ? "+" + std::to_string(difference) : std::to_string(difference));
    direction->setColor(difference > 0 ? kDIRECTION_GAIN : kDIRECTION_LOSS);
    direction->setAlpha(1);
    marker.transform().setLocalPosition({0, 0, 0});
    marker.setActive(true);
    engine::ui::TweenPosition::begin(marker, kDIRECTION_DURATION, {0, kDIRECTION_RISE, 0});
    engine::ui::TweenAlpha::begin(marker, kDIRECTION_DURATION, 0)->addOnFinished([&marker] {
        marker.setActive(false);
    });
}

void UITopBar::Notify(EnumValue value) {
    const auto notify = EnumExtension::Parse<kNOTIFY>(value);
    if (!notify)
        return;
    switch (*notify) {
        case kNOTIFY::UpdateAssets:
            UpdateLabel(m_LabelOfTicket, m_DirectionOfTicket, kITEM_TICKET);
            UpdateLabel(m_LabelOfHint, m_DirectionOfHint, kITEM_HINT);
            UpdateLabel(m_LabelOfCash, m_DirectionOfCash, kITEM_CASH);
            break;
        case kNOTIFY::UpdateHint:
            UpdateLabel(m_LabelOfHint, m_DirectionOfHint, kITEM_HINT);
            break;
        case kNOTIFY::UpdateTicket:
            UpdateLabel(m_LabelOfTicket, m_DirectionOfTicket, kITEM_TICKET);
            break;
        case kNOTIFY::UpdateCash:
            UpdateLabel(m_LabelOfCash, m_DirectionOfCash, kITEM_CASH);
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
    if (GameManager::IsBuilt(Constants::kPATH_UI_SETTING))
        GameManager::Instance()->PushLayer(Constants::kPATH_UI_SETTING, nullptr);
}

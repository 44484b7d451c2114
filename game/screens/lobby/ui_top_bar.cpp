/*
 * Keeps three item counts on screen in step with DataManager and opens the shop or the settings on
 * a touch. Initialization writes the first counts; after that Notify decides which labels are read
 * again. The label text is the only record of the count last shown, so UpdateLabel parses it to
 * get the difference and passes that to ShowDirection. ShowDirection starts a pooled marker rising
 * and fading at the anchor, and update() hands it back once it has faded.
 */
#include "game/screens/lobby/ui_top_bar.h"

#include <charconv>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/tween.h"
#include "game/frame/enum_extension.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/screens/common/ui_asset_direction.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/tables/constants.h"
#include "game/user/data_manager.h"

namespace {

// A shop layer that Find returns is shown again and notified directly. Otherwise the layer is
// pushed and the notification travels in the callback, which receives the new layer. When the shop
// is not built, the touch does nothing.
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
    // The null anchor makes ShowDirection return at once, so no marker can start here.
    UpdateLabel(m_LabelOfTicket, nullptr, kITEM_TICKET);
    UpdateLabel(m_LabelOfHint, nullptr, kITEM_HINT);
    UpdateLabel(m_LabelOfCash, nullptr, kITEM_CASH);
}

void UITopBar::UpdateLabel(engine::ui::Label* label, engine::GameObject* anchor, int itemCode) {
    if (!label)
        return;
    const long long qty = DataManager::Instance().GetItemQty(itemCode);
    const std::string text = std::to_string(qty);
    if (label->text() == text)
        return;
    long long shown = 0;
    const std::string& old = label->text();
    const auto [end, error] = std::from_chars(old.data(), old.data() + old.size(), shown);
    // The whole text must parse as a number. An empty label fails this and gets its count without
    // a marker; a label going from "12" to 15 sends a difference of 3.
    if (error == std::errc{} && end == old.data() + old.size())
        ShowDirection(anchor, itemCode, qty - shown);
    // Written after the parse, because the difference is worked out from the text this replaces.
    label->setText(text);
}

void UITopBar::ShowDirection(engine::GameObject* anchor, int itemCode, long long difference) {
    // A change made while the bar is hidden (a reward granted in the story) has no one to show it to, and
    // a marker started there would never rise nor fade.
    if (!anchor || !anchor->activeInHierarchy() || difference == 0 || !PoolManager::HasInstance())
        return;
    // A marker still rising at this count makes way for the new one.
    for (UIAssetDirection* shown : anchor->getComponentsInChildren<UIAssetDirection>())
        shown->DisposeObject();
    auto* marker = PoolManager::Instance()->Pop<UIAssetDirection>(&anchor->transform());
    if (!marker)
        return;
    marker->UpdateUI(itemCode, static_cast<int>(difference));
    engine::GameObject& object = marker->CacheGameObject();
    engine::ui::TweenPosition::begin(object, kDIRECTION_DURATION, {0, kDIRECTION_RISE, 0});
    for (engine::ui::Widget* widget : object.getComponentsInChildren<engine::ui::Widget>()) {
        // A pooled marker may still have the zero alpha of its last fade. Without this reset
        // update() could dispose of it before it is seen.
        widget->setAlpha(1);
        engine::ui::TweenAlpha::begin(widget->gameObject(), kDIRECTION_DURATION, 0);
    }
}

void UITopBar::update() {
    for (engine::GameObject* anchor : {m_AnchorOfTicket, m_AnchorOfHint, m_AnchorOfCash}) {
        if (!anchor)
            continue;
        for (UIAssetDirection* marker : anchor->getComponentsInChildren<UIAssetDirection>()) {
            // The end of the fade is found by polling the quantity label's alpha. A marker without
            // that label could not be polled, so it goes back at once.
            if (!marker->m_LabelOfQty || marker->m_LabelOfQty->alpha() <= 0.0f)
                marker->DisposeObject();
        }
    }
}

void UITopBar::Notify(EnumValue value) {
    // A value that does not parse as this bar's kNOTIFY is ignored.
    const auto notify = EnumExtension::Parse<kNOTIFY>(value);
    if (!notify)
        return;
    switch (*notify) {
        case kNOTIFY::UpdateAssets:
            UpdateLabel(m_LabelOfTicket, m_AnchorOfTicket, kITEM_TICKET);
            UpdateLabel(m_LabelOfHint, m_AnchorOfHint, kITEM_HINT);
            UpdateLabel(m_LabelOfCash, m_AnchorOfCash, kITEM_CASH);
            break;
        case kNOTIFY::UpdateHint:
            UpdateLabel(m_LabelOfHint, m_AnchorOfHint, kITEM_HINT);
            break;
        case kNOTIFY::UpdateTicket:
            UpdateLabel(m_LabelOfTicket, m_AnchorOfTicket, kITEM_TICKET);
            break;
        case kNOTIFY::UpdateCash:
            UpdateLabel(m_LabelOfCash, m_AnchorOfCash, kITEM_CASH);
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
    // Played before the check, so the touch is heard even when the settings are not built.
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    if (GameManager::IsBuilt(Constants::kPATH_UI_SETTING))
        GameManager::Instance()->PushLayer(Constants::kPATH_UI_SETTING, nullptr);
}

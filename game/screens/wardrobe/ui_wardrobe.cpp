/*
 * Builds the costume grid for the selected character and turns touches into popups, server
 * requests and lobby updates. The panel takes tabs and slots from pools; the tab that is switched
 * on decides the character, and WardrobeRules decides which costumes become slots and how they
 * look. Equip and sell requests finish in callbacks that look the panel up again and call Refresh,
 * which hands the old slots back and builds new ones from current user data. A slot may therefore
 * be reused before an answer arrives, so callbacks carry item codes or weak references.
 */
#include "game/screens/wardrobe/ui_wardrobe.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/enum_extension.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/popup_manager.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/wardrobe/ui_wardrobe_popup.h"
#include "game/screens/wardrobe/wardrobe_rules.h"
#include "game/server/network_manager.h"
#include "game/services/event_log.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

namespace {

constexpr int kTEXT_SELL_QUESTION = 1047;

// Zero means no costume is worn, and missing user data gives the same result.
int WornCostume() {
    const UserData* user = DataManager::Instance().GetUserData();
    return user ? user->CLOTHES_INDEX : 0;
}

// A stored code of zero or less falls back to character 1, so 0 gives 1 while 3 stays 3.
int LobbyCharacter() {
    const int code = DataManager::Instance().GetLocalData().LOBBY_CHAR_CODE;
    return code > 0 ? code : 1;
}

// Returns the first row with this item code, or null when there is none; the equip callback then
// leaves the lobby character as it was.
const CostumeData* CostumeRow(int itemCode) {
    for (const CostumeData& row : TableManager::Instance()->GetCostumeData())
        if (row.ITEM_CODE == itemCode)
            return &row;
    return nullptr;
}

void NotifyLobbyCostume() {
    GameManager::Instance()->Notify<UILobby>(UILobby::kNOTIFY::UpdateCostume);
}

// May be null, so callers test it: server answers come back later and look the panel up afresh
// instead of holding a pointer.
UIWardrobe* Wardrobe() {
    return GameManager::Instance()->GetObject<UIWardrobe>();
}

}  // namespace

// Tab.

void UIWardrobeTab::UpdateUI(int characterIndex) {
    m_CharacterIndex = characterIndex;
    SpriteManager::Instance()->UpdateWardrobeTab(m_SpriteOfInactive, characterIndex, false);
    SpriteManager::Instance()->UpdateWardrobeTab(m_SpriteOfActive, characterIndex, true);
    // Applies the stored state again, so a toggle set before this call, as MakeTabs does, is kept.
    UpdateToggle(m_IsOn);
}

// The flag is what SelectedCharacter reads; the two sprites merely mirror it, one shown and the
// other hidden.
void UIWardrobeTab::UpdateToggle(bool isOn) {
    m_IsOn = isOn;
    if (m_SpriteOfInactive)
        m_SpriteOfInactive->gameObject().setActive(!isOn);
    if (m_SpriteOfActive)
        m_SpriteOfActive->gameObject().setActive(isOn);
}

// The tab does not switch itself on, because the panel has to switch the others off in the same
// step.
void UIWardrobeTab::OnTouch() {
    if (UIWardrobe* wardrobe = Wardrobe())
        wardrobe->SelectTab(this);
}

void UIWardrobeTab::DisposeObject() {
    m_CharacterIndex = 0;
    // A pooled tab must not come back switched on, or SelectedCharacter could pick it.
    m_IsOn = false;
}

// Slot.

void UIWardrobeSlot::UpdateUI(const ItemData& data) {
    // Keeps the record so that the overload without arguments can redraw the slot later.
    m_Data = data;
    Show();
    UpdateUI();
}

// Quantity and worn costume are read again on every call, so the look follows the current user
// data. At most one of the price, owned and worn roots is active, since they all test the same
// look.
void UIWardrobeSlot::UpdateUI() {
    const int code = m_Data.ITEM_CODE;
    if (m_LabelOfName)
        m_LabelOfName->setText(TextManager::Instance()->GetBundleText(code));
    const int qty = DataManager::Instance().GetItemQty(code);
    const ShopData* shop = TableManager::Instance()->GetShopData(code);
    const WardrobeRules::kSLOT look = WardrobeRules::SlotOf(qty, shop != nullptr, WornCostume() == code);
    if (m_RootOfPrice)
        m_RootOfPrice->setActive(look == WardrobeRules::kSLOT::Purchasable);
    // Without a shop row the label keeps its old text, but the look cannot be Purchasable then, so
    // the price root is hidden.
    if (m_LabelOfPrice && shop)
        m_LabelOfPrice->setText(std::to_string(shop->PAYMENT.QTY));
    if (m_RootOfOwned)
        m_RootOfOwned->setActive(look == WardrobeRules::kSLOT::Owned);
    if (m_RootOfWorn)
        m_RootOfWorn->setActive(look == WardrobeRules::kSLOT::Worn);
    if (m_SpriteOfIcon)
        SpriteManager::Instance()->UpdateItem(m_SpriteOfIcon, code, true, m_SpriteMaxSize);
    if (m_LabelOfSellReward)
        m_LabelOfSellReward->setText(
            engine::format(TextManager::Instance()->GetBundleText(kTEXT_SELL_REWARD),
                           TableManager::Instance()->GetValue(Constants::kVALUE_SHOP_SELL_CLOTHES)));
    if (m_RootOfSell)
        m_RootOfSell->setActive(IsSellShown());
}

// Needs both the panel's offer and a sellable costume: with the offer on, two held and not worn
// shows the control, while one held, or two held and worn, hides it.
bool UIWardrobeSlot::IsSellShown() const {
    const int code = m_Data.ITEM_CODE;
    return m_IsSellOffered &&
           WardrobeRules::CanSell(DataManager::Instance().GetItemQty(code), WornCostume() == code);
}

void UIWardrobeSlot::SetActiveSellIcon(bool isActive) {
    // Remembered so that a later UpdateUI can decide again when the quantity or the worn costume
    // changes.
    m_IsSellOffered = isActive;
    if (m_RootOfSell)
        m_RootOfSell->setActive(IsSellShown());
}

// A costume that is not held opens the purchase popup; one that is held is sent to the server to
// be worn.
void UIWardrobeSlot::OnTouch() {
    const int code = m_Data.ITEM_CODE;
    if (DataManager::Instance().GetItemQty(code) < 1) {
        LobbyFeedback::PlayEffect(kSFX::CONFIRM);
        // The popup's setup gets its own copy, independent of m_Data, which is cleared when the
        // slot returns to the pool.
        const ItemData item = m_Data;
        GameManager::Instance()->Push<UIWardrobePopup>(
            [item](UIWardrobePopup* popup) { popup->UpdateUI(item); }, Constants::kPATH_UI_WARDROBE_POPUP);
        return;
    }
    NetworkManager* network = NetworkManager::Instance();
    if (!network)
        return;
    LobbyFeedback::PlayEffect(kSFX::CLOTH);
    // The callback captures the code and not the slot, because Refresh recycles the slots. The
    // lobby character is updated before Refresh, whose apply button compares it with the selected
    // tab.
    network->ReqEquipCostume(code, [code] {
        if (const CostumeData* row = CostumeRow(code))
            DataManager::Instance().UpdateLobbyCharCode(row->CHAR_CODE);
        EventLog::Instance().Emit(
            {"costume-worn", 0, {{"CLOTHES_INDEX", static_cast<std::int64_t>(WornCostume())}}});
        if (UIWardrobe* wardrobe = Wardrobe())
            wardrobe->Refresh();
        NotifyLobbyCostume();
    });
}

void UIWardrobeSlot::OnTouchSell() {
    const int code = m_Data.ITEM_CODE;
    const int qty = DataManager::Instance().GetItemQty(code);
    // Fewer than two held ends silently. Past this point CanSell can fail only because the costume
    // is worn, and that case gets the lock sound.
    if (qty < 2)
        return;
    if (!WardrobeRules::CanSell(qty, WornCostume() == code)) {
        LobbyFeedback::PlayEffect(kSFX::LOCK);
        return;
    }
    LobbyFeedback::PlayEffect(kSFX::PURCHASE);
    // The text receives the count now and the count after the sale, so with 3 held it gets 3 and
    // 2.
    const std::string question =
        engine::format(TextManager::Instance()->GetBundleText(kTEXT_SELL_QUESTION), qty, qty - 1);
    // The question may be answered after the slot is gone. The sale needs just the captured code;
    // the weak reference serves to hide the control.
    engine::Weak<UIWardrobeSlot> self(this);
    // A sale is asked with a way to decline it.
    PopupManager::Instance()->ShowYesNoPopup(
        question,
        [self, code] {
            NetworkManager* network = NetworkManager::Instance();
            if (!network)
                return;
            network->ReqSellClothes(code, [code] {
                EventLog::Instance().Emit(
                    {"costume-sold",
                     0,
                     {{"ITEM_CODE", static_cast<std::int64_t>(code)},
                      {"QTY", static_cast<std::int64_t>(DataManager::Instance().GetItemQty(code))}}});
                if (UIWardrobe* wardrobe = Wardrobe())
                    wardrobe->Refresh();
            });
            // Hides the control once the request has been handed over; the Refresh in the answer
            // decides afresh whether a spare remains.
            if (UIWardrobeSlot* slot = self.get(); slot && slot->m_RootOfSell)
                slot->m_RootOfSell->setActive(false);
        },
        nullptr);
}

// Clears the item and the sell offer, so a reused slot starts without the previous costume's
// state.
void UIWardrobeSlot::DisposeObject() {
    m_Data = {};
    m_IsSellOffered = false;
}

// Panel.

void UIWardrobe::Initialization() {
    SLayer::Initialization();
    IsEscapeEvent = false;
    IsTopCheckable = false;
    // The pools have to exist before MakeTabs and MakeDress pop from them, and an existing pool is
    // kept.
    PoolManager* pools = PoolManager::Instance();
    if (!pools->HasKey<UIWardrobeTab>())
        pools->Create<UIWardrobeTab>(kPATH_TAB, 5);
    if (!pools->HasKey<UIWardrobeSlot>())
        pools->Create<UIWardrobeSlot>(kPATH_SLOT, 4);
    MakeTabs();
    MakeDress();
    // Calls the base version on purpose: this class's own Hide would also notify the lobby and
    // reset the tabs.
    SLayer::Hide();
}

void UIWardrobe::MakeTabs() {
    // The 0 only fills up the array; counts stops the second row after two tabs.
    const int rows[][3] = {{1, 2, 3}, {4, 5, 0}};
    const int counts[] = {3, 2};
    const int lobby = LobbyCharacter();
    for (int r = 0; r < 2; ++r) {
        for (int j = 0; j < counts[r]; ++j) {
            const int character = rows[r][j];
            // A skipped character leaves a gap, as places come from the column: without character
            // 2, tabs 1 and 3 keep columns 0 and 2.
            if (!TableManager::Instance()->GetCharacterData(character)) {
                engine::logWarning(engine::format("No character row {0} for a wardrobe tab", character));
                continue;
            }
            auto* tab = PoolManager::Instance()->Pop<UIWardrobeTab>(m_RootOfTabs ? &m_RootOfTabs->transform()
                                                                                 : nullptr);
            if (!tab)
                continue;
            const WardrobeRules::TabPlace place =
                WardrobeRules::TabPlaceOf(r, j, counts[r], m_tabBtnWidth, m_tabBtnHeight, m_tabBtnPadding);
            tab->CacheTransform().setLocalPosition({place.m_X, place.m_Y, 0});
            tab->UpdateToggle(character == lobby);
            tab->UpdateUI(character);
            tab->CacheGameObject().setActive(true);
            m_ListTab.push_back(tab);
        }
    }
}

int UIWardrobe::SelectedCharacter() const {
    for (UIWardrobeTab* tab : m_ListTab)
        if (tab->IsActive())
            return tab->CharacterIndex();
    // Reached when no tab is on, for instance when the lobby character has no tab.
    return LobbyCharacter();
}

// Slots are reset before they go back to the pool, and the list is emptied so that no pointer to a
// pooled slot stays behind.
void UIWardrobe::ReturnSlots() {
    std::vector<SObject*> slots;
    for (UIWardrobeSlot* slot : m_ListSlot) {
        slot->DisposeObject();
        slots.push_back(slot);
    }
    if (!slots.empty())
        PoolManager::Instance()->Push<UIWardrobeSlot>(slots);
    m_ListSlot.clear();
}

void UIWardrobe::MakeDress() {
    ReturnSlots();
    const int character = SelectedCharacter();
    int order = 0;
    for (int code : WardrobeRules::CostumesOf(character)) {
        const ItemData* item = TableManager::Instance()->GetItemData(code);
        auto* slot = PoolManager::Instance()->Pop<UIWardrobeSlot>(m_Grid ? &m_Grid->gameObject().transform()
                                                                         : nullptr);
        if (!item || !slot)
            continue;
        // Starting at 100 keeps the prefixes three digits wide, so names sort in list order: 100,
        // 101 and so on up to 999.
        slot->CacheGameObject().setName(engine::format("{0}_{1}", 100 + order++, code));
        slot->UpdateUI(*item);
        // The offer has to be passed on again, because DisposeObject cleared it when the slot was
        // last returned.
        slot->SetActiveSellIcon(m_IsSellShown);
        m_ListSlot.push_back(slot);
    }
    // Laid out after the loop, when the new slots are in place; the scroll position is reset on
    // every rebuild.
    if (m_Grid)
        m_Grid->reposition();
    if (m_Scrollview)
        m_Scrollview->resetPosition();
}

void UIWardrobe::Refresh() {
    MakeDress();
    for (UIWardrobeSlot* slot : m_ListSlot)
        slot->UpdateUI();
    // With tab 2 selected and lobby character 1 the look is Equip; with both 1 it is EquipBase
    // while a costume is worn and Equiped otherwise.
    const WardrobeRules::kAPPLY look =
        WardrobeRules::ApplyLookOf(SelectedCharacter(), LobbyCharacter(), WornCostume());
    if (applyBtnEquipedBox)
        applyBtnEquipedBox->setActive(look == WardrobeRules::kAPPLY::Equiped);
    if (applyBtnEquipBox)
        applyBtnEquipBox->setActive(look == WardrobeRules::kAPPLY::Equip);
    if (applyBtnEquipBaseBox)
        applyBtnEquipBaseBox->setActive(look == WardrobeRules::kAPPLY::EquipBase);
}

void UIWardrobe::Show() {
    Refresh();
    SLayer::Show();
}

void UIWardrobe::Hide() {
    // Tested before the base class hides the panel; a panel that is already hidden sends the lobby
    // nothing.
    if (CacheGameObject().activeSelf())
        NotifyLobbyCostume();
    // Drops a tab that was merely previewed, so the next Show lists the lobby character's
    // costumes.
    SwitchOnLobbyTab();
    SLayer::Hide();
}

void UIWardrobe::SwitchOnLobbyTab() {
    const int lobby = LobbyCharacter();
    for (UIWardrobeTab* tab : m_ListTab)
        tab->UpdateToggle(tab->CharacterIndex() == lobby);
}

void UIWardrobe::SelectTab(UIWardrobeTab* touched) {
    // The toggles change before Refresh, which reads the selection from them.
    for (UIWardrobeTab* tab : m_ListTab)
        tab->UpdateToggle(tab == touched);
    if (UILobby* lobby = GameManager::Instance()->GetObject<UILobby>())
        lobby->UpdateLobbyCharacter(touched->CharacterIndex());
    Refresh();
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
}

void UIWardrobe::Notify(EnumValue value) {
    const auto notify = EnumExtension::Parse<kNOTIFY>(value);
    if (!notify)
        return;
    switch (*notify) {
        case kNOTIFY::Refresh:
            Refresh();
            break;
        case kNOTIFY::ShowSellIcon:
        case kNOTIFY::HideSellIcon:
            // Kept on the panel as well as in the slots, so slots built by a later MakeDress get
            // the same offer.
            m_IsSellShown = *notify == kNOTIFY::ShowSellIcon;
            for (UIWardrobeSlot* slot : m_ListSlot)
                slot->SetActiveSellIcon(m_IsSellShown);
            break;
    }
}

void UIWardrobe::OnTouchApplyLobbyChar() {
    // Read before the update below, after which LobbyCharacter would already return the selected
    // one.
    const int before = LobbyCharacter();
    const int selected = SelectedCharacter();
    DataManager::Instance().UpdateLobbyCharCode(selected);
    const int worn = WornCostume();
    if (worn != 0) {
        LobbyFeedback::PlayEffect(kSFX::CLOTH);
        NetworkManager* network = NetworkManager::Instance();
        if (!network)
            return;
        // With a costume worn, its code goes through the same request as a slot touch, and the
        // redraw waits for the answer.
        network->ReqEquipCostume(worn, [] {
            if (UIWardrobe* wardrobe = Wardrobe())
                wardrobe->Refresh();
            NotifyLobbyCostume();
        });
        return;
    }
    // No costume is worn, so nothing is sent and the panel redraws at once. The cloth sound marks
    // a real change of character; choosing the current one again gives the confirm sound.
    LobbyFeedback::PlayEffect(selected == before ? kSFX::CONFIRM : kSFX::CLOTH);
    Refresh();
    NotifyLobbyCostume();
}

void UIWardrobe::DisposeObject() {
    // Slots and tabs go back to their pools before the base class disposes the panel.
    ReturnSlots();
    std::vector<SObject*> tabs;
    for (UIWardrobeTab* tab : m_ListTab) {
        tab->DisposeObject();
        tabs.push_back(tab);
    }
    if (!tabs.empty())
        PoolManager::Instance()->Push<UIWardrobeTab>(tabs);
    m_ListTab.clear();
    SLayer::DisposeObject();
}

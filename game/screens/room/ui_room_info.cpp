/*
 * Shows one character's room with its favor, a talk line and the gifts the player holds, and
 * carries a gift from touch to answer. A slot checks the rules and sends the gift; the answer
 * updates the gauges and pushes the favor effect. When that effect is disposed, either the gift's
 * story starts or the room is told to say a thank-you line. The gift tiles come from a pool and go
 * back to it on every refresh and when the room closes.
 */
#include "game/screens/room/ui_room_info.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture_widget.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/enum_extension.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/room/room_rules.h"
#include "game/screens/room/ui_favor_effect.h"
#include "game/screens/room/ui_room.h"
#include "game/server/network_manager.h"
#include "game/services/event_log.h"
#include "game/story/director/story_manager.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

namespace {

UIRoomInfo* Room() {
    // The result may be null when no room is open, which the caller checks.
    return GameManager::Instance()->GetObject<UIRoomInfo>();
}

// After the favor effect: the gift's story when it has one to play, otherwise a thank-you line.
void AfterFavorEffect(int itemCode) {
    const DirectionData* story = RoomRules::GiftStoryToPlay(itemCode);
    // The lobby and the room are hidden only once the story has really been entered; if that
    // fails, the thank-you line is shown instead.
    if (story && StoryManager::Instance() && StoryManager::Instance()->EnterGiftStory(story)) {
        EventLog::Instance().Emit({"gift-story", 0, {{"INDEX", static_cast<std::int64_t>(story->INDEX)}}});
        GameManager* gm = GameManager::Instance();
        gm->Hide<UILobby>();
        gm->Hide<UIRoomInfo>();
        return;
    }
    GameManager::Instance()->Notify<UIRoomInfo>(UIRoomInfo::kNOTIFY::SendGift);
}

}  // namespace

// Gift slot.

void UIGiftSlot::UpdateUI(const ItemQtyData& data, int characterIndex) {
    m_Data = data;
    m_CharacterIndex = characterIndex;
    Show();
    const ItemData* item = TableManager::Instance()->GetItemData(data.ITEM_CODE);
    // The name has to be set before the grid is laid out, as the grid sorts by it. A gift for any
    // character with code 501 becomes "C_501"; a code with no item row counts as character 0 and
    // gets "P_".
    CacheGameObject().setName(RoomRules::GiftSlotName(data.ITEM_CODE, item ? item->CHAR_CODE : 0));
    if (m_SpriteOfIcon) {
        SpriteManager::Instance()->UpdateItem(m_SpriteOfIcon, data.ITEM_CODE, true);
        SpriteManager::UpdateMaxHorizontalSize(m_SpriteOfIcon, kMAX_WIDTH);
    }
    UpdateQty();
    UpdateState();
}

void UIGiftSlot::UpdateQty() {
    // The quantity is read from the user data again, so the slot can be updated after a gift
    // without a new record.
    m_Data.QTY = DataManager::Instance().GetItemQty(m_Data.ITEM_CODE);
    if (m_LabelOfQty)
        m_LabelOfQty->setText(engine::format("x{0}", m_Data.QTY));
}

void UIGiftSlot::UpdateState() {
    if (m_RootOfDisable)
        m_RootOfDisable->setActive(RoomRules::IsGiftDisabled(
            DataManager::Instance().IsUsableGiftItem(m_Data.ITEM_CODE, m_CharacterIndex)));
}

void UIGiftSlot::OnTouch() {
    const int code = m_Data.ITEM_CODE;
    const int character = m_CharacterIndex;
    // Judged from the current quantity and state at the moment of the touch, not from what the
    // slot last drew.
    const RoomRules::kGIFT_TOUCH touch = RoomRules::GiftTouchOf(
        DataManager::Instance().GetItemQty(code), DataManager::Instance().IsUsableGiftItem(code, character));
    switch (touch) {
        case RoomRules::kGIFT_TOUCH::Lock:
            LobbyFeedback::PlayEffect(kSFX::LOCK);
            return;
        case RoomRules::kGIFT_TOUCH::Nothing:
            return;
        case RoomRules::kGIFT_TOUCH::ToastDuplicate:
            LobbyFeedback::ShowToast(kTEXT_DUPLICATE);
            return;
        case RoomRules::kGIFT_TOUCH::ToastTarget:
            LobbyFeedback::ShowToast(kTEXT_INVALID_TARGET);
            return;
        case RoomRules::kGIFT_TOUCH::Send:
            break;
    }
    NetworkManager* network = NetworkManager::Instance();
    if (!network)
        return;
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    const ItemData* item = TableManager::Instance()->GetItemData(code);
    const int favor = item ? item->FAVOR : 0;
    // The answer comes later, when the slot may be gone, so the callback copies the plain values
    // and holds the slot weakly.
    engine::Weak<UIGiftSlot> self(this);
    network->ReqSendGift(code, character, [self, code, character, favor] {
        EventLog::Instance().Emit(
            {"gift-sent",
             0,
             {{"ITEM_CODE", static_cast<std::int64_t>(code)},
              {"CHARACTER_INDEX", static_cast<std::int64_t>(character)},
              {"FAVOR", static_cast<std::int64_t>(DataManager::Instance().GetFavor(character))}}});
        GameManager* gm = GameManager::Instance();
        // By now the record holds the new favor, so the rooms panel and the open room can both
        // redraw from it.
        gm->Notify<UIRoom>(UIRoom::kNOTIFY::UpdateFavor);
        if (UIRoomInfo* room = Room())
            room->UpdateFavor();
        gm->Push<UIFavorEffect>(
            [character, favor, code](UIFavorEffect* effect) {
                // UpdateUI takes the gain off the stored favor, which is right here because the
                // gift has already been counted.
                effect->UpdateUI(character, favor);
                // Tied to the disposal of the effect, so the story or the thank-you line waits
                // until the gauge has finished.
                effect->SetDisposeCallback([code] { AfterFavorEffect(code); });
            },
            Constants::kPATH_UI_FAVOR_EFFECT);
        UIGiftSlot* slot = self.get();
        // While some of the gift remain, only this slot is redrawn and the list keeps its scroll
        // position. When the last one is gone, or the slot itself is, the whole list is rebuilt,
        // which drops the empty tile.
        if (slot && DataManager::Instance().GetItemQty(code) > 0) {
            slot->UpdateQty();
            slot->UpdateState();
        } else {
            gm->Notify<UIRoomInfo>(UIRoomInfo::kNOTIFY::Refresh);
        }
    });
}

void UIGiftSlot::DisposeObject() {
    m_Data = {};
    m_CharacterIndex = 0;
}

// Room.

void UIRoomInfo::Initialization() {
    SLayer::Initialization();
    PoolManager* pools = PoolManager::Instance();
    // The pool is made once and shared by later rooms.
    if (!pools->HasKey<UIGiftSlot>())
        pools->Create<UIGiftSlot>(kPATH_SLOT, 4);
}

void UIRoomInfo::UpdateUI(const CharacterData& data) {
    // Set before everything else: Refresh, UpdateFavor and ShowLine all read the character from
    // m_Data.
    m_Data = data;
    Refresh();
    if (m_LabelOfName)
        m_LabelOfName->setText(TextManager::Instance()->GetBundleText(data.INDEX));
    if (m_TextureOfCharacter) {
        // Characters 1 to 5 have costume pictures, shown here with costume 0; anyone else gets the
        // body picture at the size that call leaves it.
        if (data.INDEX >= 1 && data.INDEX <= 5) {
            SpriteManager::Instance()->UpdateCostumeTexture(m_TextureOfCharacter, data.INDEX, 0, {});
            // The lobby pictures are 720 x 1200; the room shows them a little smaller.
            m_TextureOfCharacter->setSize(600, 1000);
        } else {
            SpriteManager::Instance()->UpdateCharacterBody(m_TextureOfCharacter, data.INDEX);
        }
    }
    UpdateFavor();
    ShowLine(false);
}

void UIRoomInfo::ReturnSlots() {
    std::vector<SObject*> slots;
    for (UIGiftSlot* slot : m_ListSlot) {
        // Each slot forgets its item before the pool can hand it out again.
        slot->DisposeObject();
        slots.push_back(slot);
    }
    if (!slots.empty())
        PoolManager::Instance()->Push<UIGiftSlot>(slots);
    m_ListSlot.clear();
}

void UIRoomInfo::Refresh() {
    // The old tiles go back first; otherwise they would stay in the grid beside the new ones, and
    // the pool could not reuse them.
    ReturnSlots();
    for (const ItemQtyData& item :
         DataManager::Instance().GetUserItems(static_cast<int>(ItemData::kTYPE::Gift))) {
        // A record can remain with a quantity of 0, and such a gift gets no tile.
        if (item.QTY <= 0)
            continue;
        auto* slot =
            PoolManager::Instance()->Pop<UIGiftSlot>(m_Grid ? &m_Grid->gameObject().transform() : nullptr);
        if (!slot)
            continue;
        slot->UpdateUI(item, m_Data.INDEX);
        m_ListSlot.push_back(slot);
    }
    if (m_RootOfEmpty)
        m_RootOfEmpty->setActive(m_ListSlot.empty());
    // The layout runs after all tiles are in and named, and the scroll view goes back to its start
    // after that.
    if (m_Grid)
        m_Grid->reposition();
    if (m_Scrollview)
        m_Scrollview->resetPosition();
}

void UIRoomInfo::UpdateFavor() {
    // The same rules as the tile in the rooms panel, so both show the same figure: 30 of 100 fills
    // 0.335 and reads 33%.
    const float fill = RoomRules::FavorFill(DataManager::Instance().GetFavor(m_Data.INDEX), m_Data.MAX_FAVOR);
    if (m_SpriteOfGauge)
        m_SpriteOfGauge->setFillAmount(fill);
    if (m_LabelOfFavorRate)
        m_LabelOfFavorRate->setText(RoomRules::FavorLabel(fill));
}

void UIRoomInfo::ShowLine(bool afterGift) {
    const int line = RoomRules::TalkLineOf(m_Data, afterGift, engine::randomSource().below(1 << 16));
    if (m_RootOfTalk)
        m_RootOfTalk->setActive(line != 0);
    if (m_LabelOfTalk && line != 0)
        m_LabelOfTalk->setText(TextManager::Instance()->GetBundleText(line));
}

void UIRoomInfo::SendGift() {
    ShowLine(true);
}

void UIRoomInfo::Notify(EnumValue value) {
    const auto notify = EnumExtension::Parse<kNOTIFY>(value);
    if (!notify)
        return;
    // Any parsed value other than Refresh is taken as a sent gift.
    if (*notify == kNOTIFY::Refresh)
        Refresh();
    else
        SendGift();
}

void UIRoomInfo::OnEscapeEvent() {
    LobbyFeedback::PlayEffect(kSFX::CANCEL);
    // Closes the room by its type, for the back key and the back button alike.
    GameManager::Instance()->Pop<UIRoomInfo>();
}

void UIRoomInfo::DisposeObject() {
    // The slots go back to the pool before the base class disposes of the layer.
    ReturnSlots();
    // The widget lets go of the picture, so the next character does not start with the previous
    // one's.
    if (m_TextureOfCharacter)
        m_TextureOfCharacter->setTexture(nullptr);
    m_Data = {};
    SLayer::DisposeObject();
}

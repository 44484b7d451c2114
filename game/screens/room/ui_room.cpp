/*
 * Fills the rooms panel with pooled tiles, one for each anchor that has a character row, and keeps
 * them up to date. UIRoom hands each tile its row and passes notifications on to all of them. A
 * tile reads favor and cleared stories from DataManager whenever it redraws, so it holds no copy
 * that could go stale. Touching a tile opens its room or says what has to be cleared first.
 */
#include "game/screens/room/ui_room.h"

#include "engine/core/format.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/enum_extension.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/ui_toast.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/room/room_rules.h"
#include "game/screens/room/ui_room_info.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

// Tile.

void UIRoomSlot::UpdateUI(const CharacterData& data) {
    // Stored first, because the thumbnail and favor steps read the row from m_Data.
    m_Data = data;
    Show();
    if (m_LabelOfName)
        m_LabelOfName->setText(TextManager::Instance()->GetBundleText(data.INDEX));
    UpdateThumbnail();
    UpdateFavor();
}

bool UIRoomSlot::IsOpen() const {
    // An UNLOCK of 0 means the room has no condition.
    return m_Data.UNLOCK == 0 || DataManager::Instance().IsClearStoryAll(m_Data.UNLOCK);
}

void UIRoomSlot::UpdateThumbnail() {
    if (m_SpriteOfIcon)
        SpriteManager::Instance()->UpdateRoomFace(m_SpriteOfIcon, m_Data.INDEX);
    const bool open = IsOpen();
    if (m_RootOfLock)
        m_RootOfLock->setActive(!open);
    if (m_SpriteOfIcon)
        m_SpriteOfIcon->setColor(open ? engine::gfx::Color::white() : m_LockColor);
    if (!open) {
        if (m_SpriteOfGauge)
            m_SpriteOfGauge->setFillAmount(0);
        if (m_LabelOfFavorRate)
            m_LabelOfFavorRate->setText({});
    }
}

void UIRoomSlot::UpdateFavor() {
    const int favor = DataManager::Instance().GetFavor(m_Data.INDEX);
    const float fill = RoomRules::FavorFill(favor, m_Data.MAX_FAVOR);
    if (m_SpriteOfGauge)
        m_SpriteOfGauge->setFillAmount(fill);
    if (m_LabelOfFavorRate)
        m_LabelOfFavorRate->setText(RoomRules::FavorLabel(fill));
    if (m_RootOfMaxFavor)
        m_RootOfMaxFavor->setActive(RoomRules::IsMaxFavor(favor, m_Data.MAX_FAVOR));
}

void UIRoomSlot::OnTouch() {
    if (IsOpen()) {
        LobbyFeedback::PlayEffect(kSFX::CONFIRM);
        // The callback gets its own copy of the row, since DisposeObject empties m_Data when the
        // tile goes back to the pool.
        const CharacterData data = m_Data;
        GameManager::Instance()->Push<UIRoomInfo>([data](UIRoomInfo* room) { room->UpdateUI(data); },
                                                  Constants::kPATH_UI_ROOM_INFO);
        return;
    }
    const DirectionData* unlock = nullptr;
    for (const DirectionData& data : TableManager::Instance()->GetDirectionData())
        if (data.INDEX == m_Data.UNLOCK)
            unlock = &data;
    // Only a prologue row selects the prologue text; any other type, or no row with that index,
    // selects the story text.
    const int what = unlock && unlock->TYPE == DirectionData::kTYPE::Prologue ? kTEXT_PROLOGUE : kTEXT_STORY;
    TextManager* texts = TextManager::Instance();
    LobbyFeedback::PlayEffect(kSFX::LOCK);
    // The observer gets the number of the text, not the formatted words, and is told even when the
    // pool has no toast to give.
    if (LobbyFeedback::s_ToastObserver)
        LobbyFeedback::s_ToastObserver(kTEXT_LOCKED);
    if (UIToast* toast = PoolManager::Instance()->Pop<UIToast>())
        toast->Show(engine::format(texts->GetBundleText(kTEXT_LOCKED), texts->GetBundleText(what)), nullptr,
                    0);
}

void UIRoomSlot::DisposeObject() {
    m_Data = {};
}

// Panel.

void UIRoom::Initialization() {
    SLayer::Initialization();
    IsEscapeEvent = false;
    IsTopCheckable = false;
    PoolManager* pools = PoolManager::Instance();
    // The pool may exist from an earlier panel, so it is created only when missing, with one tile
    // per anchor.
    if (!pools->HasKey<UIRoomSlot>())
        pools->Create<UIRoomSlot>(kPATH_SLOT, static_cast<int>(m_ListOfAnchor.size()));
    const std::vector<CharacterData>& rows = TableManager::Instance()->GetAllCharacterDatas();
    // The shorter list sets the count: five rows on six anchors leave the last anchor empty, and
    // rows beyond the anchors get no tile.
    for (std::size_t i = 0; i < m_ListOfAnchor.size() && i < rows.size(); ++i) {
        auto* slot = PoolManager::Instance()->Pop<UIRoomSlot>(&m_ListOfAnchor[i]->transform());
        if (!slot)
            continue;
        // The tile is centred on its anchor, whatever position it had before.
        slot->CacheTransform().setLocalPosition({0, 0, 0});
        slot->UpdateUI(rows[i]);
        m_ListSlot.push_back(slot);
    }
}

void UIRoom::Show() {
    SLayer::Show();
    // Favor may have changed while the panel was hidden, so the gauges are read anew each time it
    // is shown.
    Notify(kNOTIFY::UpdateFavor);
}

void UIRoom::Notify(EnumValue value) {
    // A value that is not one of kNOTIFY is ignored.
    const auto notify = EnumExtension::Parse<kNOTIFY>(value);
    if (!notify)
        return;
    for (UIRoomSlot* slot : m_ListSlot) {
        if (*notify == kNOTIFY::UpdateFavor)
            slot->UpdateFavor();
        else
            slot->UpdateThumbnail();
    }
}

void UIRoom::DisposeObject() {
    std::vector<SObject*> slots;
    for (UIRoomSlot* slot : m_ListSlot) {
        // Each tile drops its row before it goes back to the pool, and the list is cleared after
        // that, so the panel keeps no pointer to a tile the pool may hand out again.
        slot->DisposeObject();
        slots.push_back(slot);
    }
    if (!slots.empty())
        PoolManager::Instance()->Push<UIRoomSlot>(slots);
    m_ListSlot.clear();
    SLayer::DisposeObject();
}

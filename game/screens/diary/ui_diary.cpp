/*
 * Drives the diary page: pooled tabs choose a character, and a refresh redraws that character's
 * profile, pictures and memory buttons. The on-flag of the tabs holds the selection; Refresh
 * copies it into m_CharacterIndex, which the update methods and the picture handlers then read. A
 * touched tab therefore calls SelectTab before Refresh. Tabs are kept from Initialization to
 * DisposeObject, while memory buttons go back to the pool and are popped anew on each redraw.
 */
#include "game/screens/diary/ui_diary.h"

#include <cstdio>
#include <optional>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/enum_extension.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/ui_fade.h"
#include "game/frame/popups/ui_toast.h"
#include "game/screens/diary/diary_links.h"
#include "game/screens/diary/ui_diary_enter_memory.h"
#include "game/screens/diary/ui_diary_illust.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/server/network_manager.h"
#include "game/services/event_log.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

namespace {

// Built anew on each call, so it works from the user data present at that moment; with no user
// data loaded the table gets a null pointer instead of the manager.
DirectionTable Directions() {
    DataManager& data = DataManager::Instance();
    return DirectionTable(TableManager::Instance()->GetDirectionData(), data.HasUserData() ? &data : nullptr);
}

std::string Text(int code) {
    return TextManager::Instance()->GetBundleText(code);
}

void SetText(engine::ui::Label* label, const std::string& text) {
    if (label)
        label->setText(text);
}

void ShowTextToast(const std::string& text) {
    if (UIToast* toast = PoolManager::Instance()->Pop<UIToast>())
        toast->Show(text, nullptr, 0);
}

// Handed over as the callback of story and hidden ending entry, so the lobby is not hidden by the
// touch itself.
void HideLobby() {
    GameManager::Instance()->Hide<UILobby>();
}

}  // namespace

// ---- tab

void UIDiaryTab::UpdateUI(int characterIndex) {
    // Kept because SelectTab compares against it and Refresh takes the selected character from it.
    m_CharacterIndex = characterIndex;
    SpriteManager::Instance()->UpdateDiaryTab(m_SpriteOfInactive, characterIndex, false);
    SpriteManager::Instance()->UpdateDiaryTab(m_SpriteOfActive, characterIndex, true);
    // Sized after the sprite updates, so both states take up the same 110 by 60 area and switching
    // does not change the tab's size.
    for (engine::ui::Sprite* sprite : {m_SpriteOfInactive, m_SpriteOfActive})
        if (sprite)
            sprite->setSize(kWIDTH, kHEIGHT);
    Show();
}

// Shows one of the two sprites and records the flag that Refresh searches for. It does not redraw
// the page; the caller does that.
void UIDiaryTab::SetOn(bool isOn) {
    m_IsOn = isOn;
    if (m_SpriteOfActive)
        m_SpriteOfActive->gameObject().setActive(isOn);
    if (m_SpriteOfInactive)
        m_SpriteOfInactive->gameObject().setActive(!isOn);
}

void UIDiaryTab::OnTouch() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    if (UIDiary* diary = GameManager::Instance()->GetObject<UIDiary>()) {
        // The order matters: Refresh finds the character through the tab flags, so they must be
        // switched first. Touching the tab already shown changes nothing, since an unforced
        // Refresh returns early while the info root is active.
        diary->SelectTab(m_CharacterIndex);
        diary->Refresh(false);
    }
}

void UIDiaryTab::DisposeObject() {
    m_CharacterIndex = 0;
    m_IsOn = false;
}

// ---- memory button

void UIDiaryMemoryButton::UpdateUI(const DirectionData& data, int order) {
    // The row and the status are stored for OnTouch. The status is not worked out again on touch,
    // so a changed purchase state takes effect only after the diary rebuilds its buttons.
    m_Data = data;
    const DirectionTable table = Directions();
    m_Status = DiaryRules::MemoryStatus(data, table, DataManager::Instance());
    // Label texts lie at consecutive codes: the first memory (order 0) uses the base code, the
    // third uses base + 2.
    const std::string label = Text(DiaryRules::kTEXT_MEMORY_LABEL + order);
    const std::pair<engine::GameObject*, engine::ui::Label*> roots[] = {
        {m_RootOfPurchased, m_LabelOfPurchased},
        {m_RootOfSale, m_LabelOfSale},
        {m_RootOfLock, m_LabelOfLock}};
    const kSTATUS shown[] = {kSTATUS::Purchased, kSTATUS::Sale, kSTATUS::Lock};
    // Entry i of `roots` belongs to entry i of `shown`, so both arrays must keep the same order.
    // Status None matches no entry and hides all three roots.
    for (size_t i = 0; i < 3; ++i) {
        if (roots[i].first)
            roots[i].first->setActive(shown[i] == m_Status);
        SetText(roots[i].second, label);
    }
    Show();
}

void UIDiaryMemoryButton::OnTouch() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    DataManager& user = DataManager::Instance();
    switch (m_Status) {
        case kSTATUS::Purchased: {
            NetworkManager* network = NetworkManager::Instance();
            if (!network)
                return;
            // The callback captures the index alone, not the button, because a refresh may return
            // this button to the pool before the server answers.
            const int index = m_Data.INDEX;
            network->ReqStartStory(index, [index] { LobbyLinks::Get().m_EnterStoryIndex(index, HideLobby); });
            return;
        }
        case kSTATUS::Sale: {
            if (user.HasItemQty(m_Data.PAY, false)) {
                // A local copy is captured, so filling the popup does not depend on this button
                // still holding the same memory.
                const DirectionData data = m_Data;
                GameManager::Instance()->Push<UIDiaryEnterMemory>(
                    [data](UIDiaryEnterMemory* popup) { popup->UpdateUI(data); },
                    Constants::kPATH_UI_DIARY_ENTER_MEMORY);
                return;
            }
            // Built before the choice below, because the stone popup and the toast show the same
            // message.
            const std::string message = engine::format(
                Text(DiaryRules::kTEXT_STONE_SHORT),
                Text(DiaryRules::kTEXT_MEMORY_OF_CHARACTER + DiaryRules::MemoryCharacter(m_Data)),
                Text(m_Data.PAY.NEED_INDEX), m_Data.PAY.NEED_QTY);
            DiaryLinks& links = DiaryLinks::Get();
            // Checked from left to right: the popup must be built, its link must be set, and the
            // link must return true. If one of these fails, the toast is shown instead.
            if (GameManager::IsBuilt(Constants::kPATH_UI_STONE_POPUP) && links.m_ShowStonePopup &&
                links.m_ShowStonePopup(m_Data.PAY, message))
                return;
            ShowTextToast(message);
            return;
        }
        case kSTATUS::Lock:
            // A text code of 0 means there is nothing to tell, and no toast appears.
            if (const int text = DiaryRules::LockedMemoryText(m_Data, Directions()))
                LobbyFeedback::ShowToast(text);
            return;
        case kSTATUS::None:
            return;
    }
}

// With the status back at None, a touch on the button does nothing until UpdateUI fills it again.
void UIDiaryMemoryButton::DisposeObject() {
    m_Data = {};
    m_Status = kSTATUS::None;
}

// ---- diary

void UIDiary::Initialization() {
    SLayer::Initialization();
    IsEscapeEvent = false;
    IsTopCheckable = false;
    PoolManager* pools = PoolManager::Instance();
    // Each pool is created only when its key is missing, so opening the diary again uses the
    // existing one.
    if (!pools->HasKey<UIDiaryTab>())
        pools->Create<UIDiaryTab>(Constants::kPATH_UI_DIARY_TAB, 1);
    if (!pools->HasKey<UIDiaryMemoryButton>())
        pools->Create<UIDiaryMemoryButton>(Constants::kPATH_UI_DIARY_MEMORY_BUTTON, 1);
    int order = 0;
    for (const CharacterData& character : TableManager::Instance()->GetAllCharacterDatas()) {
        auto* tab = pools->Pop<UIDiaryTab>(m_GridOfTab ? &m_GridOfTab->transform() : nullptr);
        // A failed pop ends the loop; the tabs made so far stay usable.
        if (!tab)
            break;
        char name[32];
        std::snprintf(name, sizeof(name), "Tab_%02d", order++);
        tab->CacheGameObject().setName(name);
        tab->UpdateUI(character.INDEX);
        // Must run before the push_back below: the list is empty only for the first tab, so that
        // one alone starts switched on.
        tab->SetOn(m_ListOfTab.empty());
        m_ListOfTab.push_back(tab);
    }
    if (m_GridOfTab)
        m_GridOfTab->reposition();
    Refresh(false);
}

// Values that do not parse as kNOTIFY are ignored. RevertTab moves the flags back to the character
// last drawn, without redrawing.
void UIDiary::Notify(EnumValue value) {
    const std::optional<kNOTIFY> notify = EnumExtension::Parse<kNOTIFY>(value);
    if (!notify)
        return;
    switch (*notify) {
        case kNOTIFY::Refresh:
            Refresh(false);
            break;
        case kNOTIFY::ForceRefresh:
            Refresh(true);
            break;
        case kNOTIFY::RevertTab:
            SelectTab(m_CharacterIndex);
            break;
    }
}

// Changes the flags only; m_CharacterIndex keeps the drawn character until Refresh runs. An index
// without a tab switches them all off, and Refresh then does nothing.
void UIDiary::SelectTab(int characterIndex) {
    for (UIDiaryTab* tab : m_ListOfTab)
        tab->SetOn(tab->m_CharacterIndex == characterIndex);
}

void UIDiary::Refresh(bool isForce) {
    int selected = 0;
    for (UIDiaryTab* tab : m_ListOfTab)
        if (tab->IsOn()) {
            selected = tab->m_CharacterIndex;
            break;
        }
    // 0 stands for no selected tab; the page is left as it is.
    if (selected == 0)
        return;
    // Skips the work when this character is already on show. A forced refresh passes this check,
    // which is needed when the user's data changed but the tab did not.
    if (!isForce && selected == m_CharacterIndex && m_RootOfInfo && m_RootOfInfo->activeSelf())
        return;
    if (m_RootOfInfo)
        m_RootOfInfo->setActive(true);
    // Set before the update calls, since they all read the character from this member.
    m_CharacterIndex = selected;
    UpdateProfile();
    UpdateIllust();
    UpdateMemory();
    if (m_CheckOfHiddenEnding)
        m_CheckOfHiddenEnding->setActive(IsHiddenEndingReached());
    // Emitted only after a real redraw, and after UpdateMemory, so the count is that of the new
    // character's buttons.
    EventLog::Instance().Emit(
        {"diary", m_CharacterIndex, {{"memories", static_cast<std::int64_t>(m_ListOfMemory.size())}}});
}

bool UIDiary::IsEndingReached(int characterIndex) const {
    // The temporary table lives until the end of this full expression, so it still exists while
    // IsCleared reads the row.
    return DiaryRules::IsCleared(Directions().GetEndingDirectionDataOfCharacter(characterIndex),
                                 DataManager::Instance());
}

// Looked up by ending slot rather than by character, so the result is the same on each tab.
bool UIDiary::IsHiddenEndingReached() const {
    return DiaryRules::IsCleared(
        Directions().GetEndingDirectionData(static_cast<int>(DiaryRules::kENDING_SLOT::Hidden)),
        DataManager::Instance());
}

void UIDiary::UpdateProfile() {
    if (m_SpriteOfProfile) {
        SpriteManager::Instance()->UpdateDiaryThumbnail(m_SpriteOfProfile, m_CharacterIndex);
        m_SpriteOfProfile->setSize(200, 200);
    }
    // The code of the first of four consecutive texts: name, then age at +1, height at +2 and
    // position at +3. 0 means the character has no profile.
    const int first = DiaryRules::ProfileText(m_CharacterIndex);
    if (first == 0) {
        // No profile of this character: its name alone, never the one shown before.
        SetText(m_LabelOfName, Text(m_CharacterIndex));
        SetText(m_LabelOfAge, {});
        SetText(m_LabelOfHeight, {});
        SetText(m_LabelOfPosition, {});
        return;
    }
    SetText(m_LabelOfName, Text(first));
    SetText(m_LabelOfAge, Text(first + 1));
    SetText(m_LabelOfHeight, Text(first + 2));
    SetText(m_LabelOfPosition, Text(first + 3));
}

void UIDiary::UpdateIllust() {
    if (m_SpriteOfIllust) {
        SpriteManager::Instance()->UpdateDiaryIllust(m_SpriteOfIllust, m_CharacterIndex,
                                                     IsEndingReached(m_CharacterIndex));
        m_SpriteOfIllust->setSize(240, 336);
    }
    if (m_RootOfReward)
        m_RootOfReward->setActive(false);
    const std::vector<DirectionData>& list = TableManager::Instance()->GetDirectionData();
    // The date number minus one is the array slot: date 1 uses slot 0, date 2 slot 1. The arrays
    // hold two entries, so the numbers must stay within 1 and 2.
    for (int n = kNIGHT1_INDEX; n <= kNIGHT2_INDEX; ++n) {
        engine::ui::Sprite* sprite = m_SpriteOfNight[static_cast<size_t>(n - 1)];
        if (!sprite)
            continue;
        const bool isOpen =
            DiaryRules::IsCleared(DiaryRules::DateOf(list, m_CharacterIndex, n), DataManager::Instance());
        const std::string& pattern = isOpen ? m_ArrayOfNightOpenFormat[static_cast<size_t>(n - 1)]
                                            : m_ArrayOfNightCloseFomart[static_cast<size_t>(n - 1)];
        sprite->setSpriteName(engine::format(pattern, m_CharacterIndex));
    }
}

// Resets the buttons, hands them to the pool and clears the list, so the page keeps no pointer to
// a button that may be popped elsewhere.
void UIDiary::ReturnMemories() {
    std::vector<SObject*> buttons;
    for (UIDiaryMemoryButton* button : m_ListOfMemory) {
        button->DisposeObject();
        buttons.push_back(button);
    }
    if (!buttons.empty())
        PoolManager::Instance()->Push<UIDiaryMemoryButton>(buttons);
    m_ListOfMemory.clear();
}

void UIDiary::UpdateMemory() {
    // Done before popping, so the buttons of the previous character can be used again.
    ReturnMemories();
    int i = 0;
    for (const DirectionData& memory : Directions().GetMemoryDirectionDatas(m_CharacterIndex)) {
        auto* button = PoolManager::Instance()->Pop<UIDiaryMemoryButton>(
            m_GridOfMemory ? &m_GridOfMemory->transform() : nullptr);
        if (!button)
            break;
        char name[32];
        std::snprintf(name, sizeof(name), "Memory_%02d", i);
        button->CacheGameObject().setName(name);
        // The increment comes after the name was built, so name and label share one order: the
        // first button is Memory_00 with order 0.
        button->UpdateUI(memory, i++);
        m_ListOfMemory.push_back(button);
    }
    if (m_GridOfMemory)
        m_GridOfMemory->reposition();
}

// The closure owns `show`, which may run after this method has returned. Callers should therefore
// capture plain values, not references to locals.
void UIDiary::OpenViewer(std::function<void(UIDiaryIllust*)> show) {
    GameManager::Instance()->Push<UIFade>(Constants::kPATH_UI_FADE, [show = std::move(show)] {
        GameManager::Instance()->Push<UIDiaryIllust>(show, Constants::kPATH_UI_DIARY_ILLUST);
    });
}

void UIDiary::OnTouchIllust() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    if (!IsEndingReached(m_CharacterIndex)) {
        LobbyFeedback::ShowToast(DiaryRules::kTEXT_ENDING_NOT_REACHED);
        return;
    }
    // Copied so that the viewer gets the character touched, even if m_CharacterIndex changes
    // before the fade's callback runs.
    const int character = m_CharacterIndex;
    OpenViewer([character](UIDiaryIllust* viewer) { viewer->UpdateUI(character, 0); });
}

void UIDiary::OnTouchNight(int n) {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    const DirectionData* date =
        DiaryRules::DateOf(TableManager::Instance()->GetDirectionData(), m_CharacterIndex, n);
    // A character without this date gets no toast; the toast below is for a date that exists but
    // has not been cleared.
    if (!date)
        return;
    if (!DiaryRules::IsCleared(date, DataManager::Instance())) {
        LobbyFeedback::ShowToast(DiaryRules::kTEXT_NO_DATE);
        return;
    }
    const int character = m_CharacterIndex;
    const int index = date->INDEX;
    OpenViewer(
        [character, n, index](UIDiaryIllust* viewer) { viewer->UpdateSpeicalUI(character, n, index); });
}

void UIDiary::OnTouchHiddenEnding() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    if (!IsHiddenEndingReached()) {
        LobbyFeedback::ShowToast(DiaryRules::kTEXT_ENDING_NOT_REACHED);
        return;
    }
    DiaryLinks::Get().m_EnterReplayHiddenEnding(HideLobby);
}

// Memory buttons and tabs go back to their pools and both lists are emptied before the base class
// disposes of the layer.
void UIDiary::DisposeObject() {
    ReturnMemories();
    std::vector<SObject*> tabs(m_ListOfTab.begin(), m_ListOfTab.end());
    for (UIDiaryTab* tab : m_ListOfTab)
        tab->DisposeObject();
    if (!tabs.empty())
        PoolManager::Instance()->Push<UIDiaryTab>(tabs);
    m_ListOfTab.clear();
    SLayer::DisposeObject();
}

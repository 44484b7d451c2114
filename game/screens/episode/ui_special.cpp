/*
 * Offers date variants of one special entry and starts the one touched. UISpecial keeps its own
 * copy of the entry and hands it to the buttons below it, and each button finds its variant by an
 * index offset. A touch on an owned variant enters the episode, while a touch on a locked one
 * leads to the costume it needs. OnTouchAlone instead asks the server to skip the scene, then
 * refreshes the list, the lobby button and the progress bar.
 */
#include "game/screens/episode/ui_special.h"

#include "engine/ui/sprite.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/enum_extension.h"
#include "game/frame/game_manager.h"
#include "game/screens/episode/episode_entry.h"
#include "game/screens/episode/ui_episode.h"
#include "game/screens/episode/ui_story_progress.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/server/network_manager.h"
#include "game/tables/constants.h"
#include "game/user/data_manager.h"

namespace {
constexpr int kCOSTUME_ICON_SIZE = 60;
}

// Only the first condition of the variant is looked at, so the needed costume has to be listed
// first. A button with no entry or an entry with no conditions counts as not owned.
bool UISpecialButton::IsOwned() const {
    if (!dirData || dirData->IF.empty())
        return false;
    const IfData& need = dirData->IF.front();
    return DataManager::Instance().HasItemQty(need.NEED_INDEX, need.NEED_QTY, false);
}

void UISpecialButton::RefreshDateButton(const DirectionData& fromData) {
    // The variants must follow each other by index: with entry 300 and an offset of 2 the button
    // shows entry 302.
    const DirectionData* data = LobbyLinks::Get().m_GetDirectionData(fromData.INDEX + dir_idx_offset);
    if (!data)
        return;
    dirData = data;
    const bool owned = IsOwned();
    if (m_RootOfLock)
        m_RootOfLock->setActive(!owned);
    if (m_CostumeIcon && !data->IF.empty())
        SpriteManager::Instance()->UpdateItem(m_CostumeIcon, data->IF.front().NEED_INDEX, true,
                                              kCOSTUME_ICON_SIZE);
    if (m_RootOfCheck)
        m_RootOfCheck->setActive(owned);
    if (m_RootOfClear)
        m_RootOfClear->setActive(DataManager::Instance().IsClearStoryAll(data->INDEX));
}

void UISpecialButton::OnTouch() {
    if (!dirData)
        return;
    if (!IsOwned()) {
        // The hook is empty until it is installed, and calling an empty std::function would throw.
        if (s_OpenCostumePopup && !dirData->IF.empty())
            s_OpenCostumePopup(dirData->IF.front().NEED_INDEX);
        return;
    }
    // The callback captures nothing and looks the screen up when it runs, so neither this button
    // nor the screen has to live that long.
    EpisodeEntry::Enter(dirData->INDEX, [] {
        if (UISpecial* special = GameManager::Instance()->GetObject<UISpecial>())
            special->Close();
        EpisodeEntry::HideListAndLobby();
    });
}

void UISpecial::Open(const DirectionData& entry) {
    GameManager* gm = GameManager::Instance();
    // A screen that already exists is shown again with the new entry instead of pushing a second
    // one.
    if (UISpecial* special = gm->GetObject<UISpecial>()) {
        special->Show();
        special->RefreshDate(entry);
        return;
    }
    // The entry is captured by value because the push may finish after the caller's reference has
    // ended.
    gm->Push<UISpecial>(ActionOf<UISpecial*>([entry](UISpecial* special) {
                            special->Show();
                            special->RefreshDate(entry);
                        }),
                        Constants::kPATH_UI_SPECIAL);
}

void UISpecial::RefreshDate(const DirectionData& dirData) {
    m_dirData = dirData;
    for (UISpecialButton* button : CacheGameObject().getComponentsInChildren<UISpecialButton>())
        button->RefreshDateButton(m_dirData);
}

void UISpecial::Notify(EnumValue value) {
    if (EnumExtension::Parse<kNOTIFY>(value) == kNOTIFY::Refresh)
        RefreshDate(m_dirData);
}

void UISpecial::OnTouchAlone() {
    const DirectionData* next = LobbyLinks::Get().m_GetNextDirectionData();
    NetworkManager* network = NetworkManager::Instance();
    if (!next || !network)
        return;
    engine::Weak<UISpecial> self(this);
    // The scene sent is the one after the current entry: for an entry leading from scene 12 to 13
    // the request carries 13. The notifications below go out even if this screen has closed
    // meanwhile.
    network->ReqSkipStory(next->SCENE_NUMBER.NEXT, [self] {
        if (UISpecial* special = self.get())
            special->Close();
        GameManager* gm = GameManager::Instance();
        gm->Notify<UIEpisode>(UIEpisode::kNOTIFY::Refresh);
        gm->Notify<UILobby>(UILobby::kNOTIFY::UpdateStoryButton);
        gm->Notify<UIStoryProgress>(UIStoryProgress::kNOTIFY::UpdateProgress);
    });
}

void UISpecial::OnEscapeEvent() {
    LobbyFeedback::PlayEffect(kSFX::CANCEL);
    Close();
}

void UISpecial::Close() {
    Hide();
    GameManager::Instance()->Pop(this);
}

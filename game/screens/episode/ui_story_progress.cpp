#include "game/screens/episode/ui_story_progress.h"

#include "engine/ui/sprite.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/enum_extension.h"
#include "game/frame/pool_manager.h"
#include "game/screens/episode/episode_rules.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/tables/constants.h"

void UIStoryProgressSpot::UpdateUI(int index) {
    m_Index = index;
    const bool on = EpisodeRules::IsMarkOn(index);
    if (m_On)
        m_On->setActive(on);
    if (m_Off)
        m_Off->setActive(!on);
    m_ResultName = EpisodeRules::MarkResult(index);
    if (m_Result)
        SpriteManager::Instance()->UpdateCommon(m_Result, m_ResultName, true);
}

void UIStoryProgress::Initialization() {
    SLayer::Initialization();
    IsEscapeEvent = false;
    IsTopCheckable = false;
    PoolManager::Instance()->Create<UIStoryProgressSpot>(Constants::kPATH_UI_STORY_PROGRESS_SPOT, 1);
    UpdateProgress();
    // The bar stays on the interface layer at its panel's depth, just over the list: the popup layer is
    // drawn over every popup, and a popup opened from the list (the reward offer, the critical notice,
    // the change popup) must cover the bar.
}

void UIStoryProgress::Show() {
    SLayer::Show();
    UpdateProgress();
}

void UIStoryProgress::Notify(EnumValue value) {
    if (EnumExtension::Parse<kNOTIFY>(value) == kNOTIFY::UpdateProgress)
        UpdateProgress();
}

void UIStoryProgress::UpdateProgress() {
    if (m_Bar)
        m_Bar->setSize(EpisodeRules::BarWidth(), kBAR_HEIGHT);
    std::vector<SObject*> spots(m_List.begin(), m_List.end());
    PoolManager::Instance()->Push<UIStoryProgressSpot>(spots);
    m_List.clear();
    LobbyLinks& links = LobbyLinks::Get();
    for (const DirectionData* critical : links.m_GetDirectionDatas(DirectionData::kTYPE::Critical, false)) {
        UIStoryProgressSpot* spot = PoolManager::Instance()->Pop<UIStoryProgressSpot>(m_ParentOfSpot);
        if (!spot)
            break;
        spot->Show();
        spot->CacheTransform().setLocalPosition(
            {links.m_GetOrderStoryLine(critical->INDEX) * kBAR_WIDTH, 0, 0});
        spot->UpdateUI(critical->INDEX);
        m_List.push_back(spot);
    }
}

void UIStoryProgress::DisposeObject() {
    std::vector<SObject*> spots(m_List.begin(), m_List.end());
    PoolManager::Instance()->Push<UIStoryProgressSpot>(spots);
    m_List.clear();
    SLayer::DisposeObject();
}

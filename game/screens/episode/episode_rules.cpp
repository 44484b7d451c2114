/*
 * Works out what the episode screens show from the tables, the user's clear record and the
 * director's answers. Nothing is stored here, so each call reflects the state of that moment.
 * Dates and endings are kept as runs of consecutive INDEX values starting at the button's entry,
 * and ClearedFrom counts over such a run for both ButtonState and WasPlayed.
 */
#include "game/screens/episode/episode_rules.h"

#include <algorithm>

#include "engine/core/format.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

// With first 110 and count 4 it asks about 110, 111, 112 and 113, so the variants of an episode
// must have consecutive indexes. A count of zero or less gives 0.
int EpisodeRules::ClearedFrom(int first, int count) {
    int cleared = 0;
    for (int i = 0; i < count; ++i)
        if (DataManager::Instance().IsClearStory(first + i))
            ++cleared;
    return cleared;
}

EpisodeButtonState EpisodeRules::ButtonState(const DirectionData& entry, const DirectionData* next,
                                             int criticalSceneNum) {
    EpisodeButtonState s;
    // False when there is no next entry, so nothing is then marked as next by its scene.
    const bool sameScene = next && next->SCENE_NUMBER.CURRENT == entry.SCENE_NUMBER.CURRENT;
    switch (entry.TYPE) {
        case DirectionData::kTYPE::Prologue:
        case DirectionData::kTYPE::Main:
        case DirectionData::kTYPE::Critical: {
            const bool critical = entry.TYPE == DirectionData::kTYPE::Critical;
            s.m_Number = critical ? criticalSceneNum : entry.SCENE_NUMBER.CURRENT;
            s.m_IsCleared = DataManager::Instance().IsClearStory(entry.INDEX);
            // A critical is next when the next entry lies in its scene, even under another INDEX;
            // a prologue or main episode has to be that very entry.
            s.m_IsNext = critical ? sameScene : (next && next->INDEX == entry.INDEX);
            s.m_ClearCount = s.m_IsCleared ? 1 : 0;
            s.m_ClearTotal = 1;
            s.m_IsLocked = !s.m_IsCleared && !s.m_IsNext;
            break;
        }
        case DirectionData::kTYPE::Special:
        case DirectionData::kTYPE::Ending: {
            const int total = entry.TYPE == DirectionData::kTYPE::Special ? kSPECIAL_VARIANTS : kENDINGS;
            s.m_Number = entry.SCENE_NUMBER.CURRENT;
            // With 111 and 113 cleared out of 110 to 113 the count is 2 of 4: the button is not
            // cleared, shows its count and is open, because one cleared variant is enough to
            // unlock it.
            s.m_ClearCount = ClearedFrom(entry.INDEX, total);
            s.m_ClearTotal = total;
            s.m_IsCleared = s.m_ClearCount == total;
            s.m_IsNext = sameScene;
            s.m_IsLocked = s.m_ClearCount == 0 && !s.m_IsNext;
            break;
        }
        default:
            // The other fields keep their defaults, so callers must look at m_IsListed first.
            s.m_IsListed = false;
            break;
    }
    s.m_IsCountVisible = !s.m_IsCleared;
    return s;
}

// One cleared variant or ending is enough here, while ButtonState calls the button cleared only
// when the whole run is.
bool EpisodeRules::WasPlayed(const DirectionData& entry) {
    switch (entry.TYPE) {
        case DirectionData::kTYPE::Special:
            return ClearedFrom(entry.INDEX, kSPECIAL_VARIANTS) > 0;
        case DirectionData::kTYPE::Ending:
            return ClearedFrom(entry.INDEX, kENDINGS) > 0;
        default:
            return DataManager::Instance().IsClearStory(entry.INDEX);
    }
}

int EpisodeRules::BarWidth() {
    const int count = LobbyLinks::Get().m_GetCountStoryLine();
    const StoryData* story = DataManager::Instance().UserStoryData();
    // Keeps the division below away from a zero count and covers a missing user record.
    if (count <= 0 || !story)
        return 0;
    int cleared = 0;
    for (const UserClearData& clear : story->CLEAR) {
        // Clears of other rounds stay in the record but do not move the bar.
        if (clear.ROUND != story->ROUND)
            continue;
        const DirectionData* data = LobbyLinks::Get().m_GetDirectionData(clear.INDEX);
        // Gifts, memories and indexes with no table entry do not count as progress.
        if (data && data->TYPE != DirectionData::kTYPE::Gift && data->TYPE != DirectionData::kTYPE::Memory)
            ++cleared;
    }
    // The cast keeps the fraction that integer division would lose: 5 cleared of 20 is 0.25, which
    // gives 163 of 652. The result is cut down to a whole number.
    return static_cast<int>(static_cast<double>(cleared) / count * kBAR_WIDTH);
}

bool EpisodeRules::IsMarkOn(int markIndex) {
    const DirectionData* next = LobbyLinks::Get().m_GetNextDirectionData();
    // Relies on INDEX growing along the story: mark 104 is on once the next entry is 104 or later.
    return next && next->INDEX >= markIndex;
}

std::string EpisodeRules::MarkResult(int markIndex) {
    const DirectionData* mark = LobbyLinks::Get().m_GetDirectionData(markIndex);
    if (!mark)
        return "flag_what";
    bool anyCleared = false, anySuccess = false;
    // Goes through every critical of the mark's scene, since the success may sit in a later entry
    // than the first cleared one.
    for (const DirectionData* d :
         LobbyLinks::Get().m_GetDirectionDatas(DirectionData::kTYPE::Critical, true)) {
        if (d->SCENE_NUMBER.CURRENT != mark->SCENE_NUMBER.CURRENT)
            continue;
        anyCleared = anyCleared || DataManager::Instance().IsClearStory(d->INDEX);
        anySuccess = anySuccess || DataManager::Instance().IsSuccessCritical(d->INDEX);
    }
    if (!anyCleared)
        return "flag_what";
    return anySuccess ? "flag_check" : "flag_x";
}

std::vector<EpisodeRules::ChanceRow> EpisodeRules::ChanceRows() {
    std::vector<ChanceRow> rows;
    TableManager* tables = TableManager::Instance();
    TextManager* texts = TextManager::Instance();
    for (const ShopData& shop : tables->GetShopDatas()) {
        std::vector<const std::vector<ItemProbData>*> randoms;
        for (const ItemQtyData& reward : shop.REWARD)
            if (tables->IsRandomItem(reward.ITEM_CODE))
                if (const auto* outcomes = tables->GetRandomItemRewards(reward.ITEM_CODE))
                    randoms.push_back(outcomes);
        // A shop entry with no random reward gets no title row.
        if (randoms.empty())
            continue;
        rows.push_back({ChanceRow::kKIND::Title, texts->GetBundleText(shop.INDEX), {}, {}});
        for (const std::vector<ItemProbData>* outcomes : randoms) {
            rows.push_back({ChanceRow::kKIND::Header, texts->GetBundleText(1051), texts->GetBundleText(1052),
                            texts->GetBundleText(1053)});
            // PROB values are weights, not percentages, so each is divided by the sum of its own
            // item. Weights 30, 70 and 100 give 15.000%, 35.000% and 50.000%; a sum of zero gives
            // 0 for each row.
            int sum = 0;
            for (const ItemProbData& o : *outcomes)
                sum += o.PROB;
            for (const ItemProbData& o : *outcomes) {
                const double prob = sum > 0 ? static_cast<double>(o.PROB) / sum * 100.0 : 0.0;
                rows.push_back({ChanceRow::kKIND::Element, texts->GetBundleText(o.ITEM_CODE),
                                std::to_string(o.QTY), engine::format("{0:0.000}%", prob)});
            }
        }
    }
    return rows;
}

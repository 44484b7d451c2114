/*
 * Holds the replaceable functions through which lobby screens reach the story, the advertisements
 * and other popups. Get builds the one shared set on first use, and Reset fills in defaults that
 * other code can later overwrite; a further Reset puts the defaults back. ScreenCalls finds a
 * registered layer by its class name, so a caller can reach a screen without knowing its type.
 */
#include "game/screens/lobby/lobby_links.h"

#include <string>

#include "engine/core/log.h"
#include "game/frame/game_manager.h"
#include "game/shop/ad_manager.h"
#include "game/shop/offerwall_manager.h"
#include "game/story/director/direction_table.h"
#include "game/story/director/story_manager.h"
#include "game/tables/constants.h"
#include "game/tables/table_manager.h"
#include "game/user/data_manager.h"

LobbyLinks& LobbyLinks::Get() {
    // Reset runs while the static is still being built, so it must not call Get itself: entering
    // the initialization again is undefined behaviour. The functions it installs may, since they
    // run later.
    static LobbyLinks links = [] {
        LobbyLinks l;
        l.Reset();
        return l;
    }();
    return links;
}

namespace {
// The direction table over the loaded tables and the player's record.
DirectionTable Directions() {
    DataManager& data = DataManager::Instance();
    // Built anew for each question, so a change of the player's record shows at the next call.
    // Null stands for a player without a record.
    return DirectionTable(TableManager::Instance()->GetDirectionData(), data.HasUserData() ? &data : nullptr);
}
}  // namespace

void LobbyLinks::Reset() {
    m_GetNextDirectionData = [] { return Directions().GetNextDirectionData(); };
    m_GetDirectionData = [](int index) { return Directions().GetDirectionData(index); };
    m_GetDirectionDatas = [](DirectionData::kTYPE type, bool all) {
        // The table's own entries, so that the pointers stay valid.
        DirectionTable table = Directions();
        std::vector<const DirectionData*> list;
        for (const DirectionData& d : table.GetDirectionDatas(type, all))
            if (const DirectionData* entry = table.GetDirectionData(d.INDEX))
                list.push_back(entry);
        return list;
    };
    m_GetCountStoryLine = [] { return Directions().GetCountStoryLine(); };
    m_GetOrderStoryLine = [](int index) { return Directions().GetOrderStoryLine(index); };
    m_EnterStory = [](Action success) {
        // Without a story manager nothing starts and success is not called.
        if (StoryManager* director = StoryManager::Instance())
            director->EnterStory(std::move(success));
    };
    m_EnterStoryIndex = [](int index, Action success) {
        if (StoryManager* director = StoryManager::Instance())
            director->EnterStory(index, std::move(success));
    };
    m_TakeClearRewards = [] {
        if (!StoryManager::HasInstance())
            return std::deque<ItemQtyData>{};
        // A reference to the manager's own optional, so the reset below empties it there. Rewards
        // are handed out once: a second call returns an empty list.
        std::optional<std::deque<ItemQtyData>>& held = StoryManager::Instance()->ClearRewards;
        std::deque<ItemQtyData> rewards = held.value_or(std::deque<ItemQtyData>{});
        held.reset();
        return rewards;
    };
    m_IsPlayingStory = [] {
        // A story counts as playing while the manager has a current entry.
        return StoryManager::HasInstance() && StoryManager::Instance()->GetCurrentDirectionData() != nullptr;
    };
    m_ShowRewardedVideo = [](std::function<void(kAD_STATE)> done) {
        AdManager* ads = AdManager::Instance();
        if (!ads) {
            // The caller still gets an answer when there is no ad manager, so it is not left
            // waiting.
            if (done)
                done(kAD_STATE::NotInit);
            return;
        }
        ads->ShowRewardedVideo([done = std::move(done)](AdManager::kSTATE state) {
            // The state is carried over by number, so both enums must keep equal values for equal
            // states; reordering one would report the wrong outcome.
            if (done)
                done(static_cast<kAD_STATE>(static_cast<int>(state)));
        });
    };
    // The item popup's group installs its own; until then the list's reward offer follows at once, as the
    // popup's closing would ask for it.
    m_ShowItemPopup = [](const std::deque<ItemQtyData>& items) {
        GameManager::IsBuilt(Constants::kPATH_UI_ITEM_POPUP);
        engine::logInfo("No item popup: " + std::to_string(items.size()) + " obtained items not shown");
        ScreenCalls::Notify("UIEpisode", kEPISODE_NOTIFY::CheckEpisodeReward);
    };
    m_ShowCriticalPopup = [](int sceneNumber, bool, Action) {
        engine::logWarning("No critical notice for scene " + std::to_string(sceneNumber));
    };
    m_ShowOfferwall = [](std::function<void(int)> done) {
        OfferwallManager* offerwall = OfferwallManager::Instance();
        if (!offerwall) {
            // Reports 0 when there is no offerwall, so the callback is answered on this path too.
            if (done)
                done(0);
            return;
        }
        offerwall->ShowOfferwall(static_cast<int>(OfferwallManager::kFLAG_OFFERWALL::OFFERWALL_SDK),
                                 std::move(done));
    };
    m_OpenEpisodeList = [] { engine::logWarning("No episode list"); };
}

// Compares with the exact registered name, so a layer is not found under its base class. Null, for
// no manager or no match, turns Notify, Show and Hide into calls that do nothing.
SLayer* ScreenCalls::Find(std::string_view className) {
    if (!GameManager::HasInstance())
        return nullptr;
    for (const auto& [type, layer] : GameManager::Instance()->Registry())
        if (type && layer && type->m_Name == className)
            return layer;
    return nullptr;
}

void ScreenCalls::Notify(std::string_view className, EnumValue value) {
    if (SLayer* layer = Find(className))
        layer->Notify(value);
}

void ScreenCalls::Show(std::string_view className) {
    if (SLayer* layer = Find(className))
        layer->Show();
}

void ScreenCalls::Hide(std::string_view className) {
    if (SLayer* layer = Find(className))
        layer->Hide();
}

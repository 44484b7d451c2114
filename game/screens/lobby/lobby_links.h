#pragma once
// The lobby's and the episode screens' calls into pieces that live beside them: the story director (its
// questions about episodes and its entry paths), the rewarded advertisement, the item popup and the
// offerwall, and the screens of other groups that are reached only by their class name. The game wires
// them to the story director and the ad manager by default (Reset); tests replace them. The direction
// questions read the director's table directly, so that asking them creates no director.
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/enum_names.h"
#include "game/frame/action.h"
#include "game/frame/enum_value.h"
#include "game/tables/table_records.h"

class SLayer;

// The outcome of a rewarded advertisement (the ad manager's kSTATE values).
enum class kAD_STATE {
    None = 0,
    NotInit = 1,
    Failed = 2,
    FailedToDisplay = 3,
    Rewarded = 4,
    FreeRewarded = 5,
    Cancel = 6
};
STORY_ENUM_NAMES(kAD_STATE, None, NotInit, Failed, FailedToDisplay, Rewarded, FreeRewarded, Cancel)

struct LobbyLinks {
    // Director questions. Pointers stay valid until the tables are loaded again.
    std::function<const DirectionData*()> m_GetNextDirectionData;
    std::function<const DirectionData*(int index)> m_GetDirectionData;
    std::function<std::vector<const DirectionData*>(DirectionData::kTYPE type, bool isSearchAll)>
        m_GetDirectionDatas;
    std::function<int()> m_GetCountStoryLine;
    std::function<float(int index)> m_GetOrderStoryLine;

    // Director entries: the next episode (sends its own start request, asks for a name when there is none),
    // and an episode whose start request the caller has already sent.
    std::function<void(Action successCallback)> m_EnterStory;
    std::function<void(int index, Action successCallback)> m_EnterStoryIndex;
    // What the last reported clear granted, handed over once: the director's list is emptied, so that the
    // next screen shown does not take the same rewards for a new clear. Empty when nothing.
    std::function<std::deque<ItemQtyData>()> m_TakeClearRewards;
    std::function<bool()> m_IsPlayingStory;

    // A rewarded advertisement; answers exactly one state.
    std::function<void(std::function<void(kAD_STATE)>)> m_ShowRewardedVideo;
    // The item popup listing obtained items; closing it asks the episode list to offer the main-episode
    // reward. Without an item popup in this build the offer follows at once.
    std::function<void(const std::deque<ItemQtyData>&)> m_ShowItemPopup;
    // The critical-episode notice of the character popup for the episode offered at `sceneNumber`: with a
    // costume to change it leads to the wardrobe, otherwise its confirm runs `confirm`.
    std::function<void(int sceneNumber, bool withClothes, Action confirm)> m_ShowCriticalPopup;
    // The offerwall; reports the reward it granted (0 = none).
    std::function<void(std::function<void(int reward)>)> m_ShowOfferwall;

    // The episode list (installed by the episode screens): open it, or show it again when it is live.
    std::function<void()> m_OpenEpisodeList;

    static LobbyLinks& Get();
    // Back to the defaults described above.
    void Reset();
};

// Screens of other groups reached by their class name through the screen stack's registry.
struct ScreenCalls {
    static SLayer* Find(std::string_view className);
    static void Notify(std::string_view className, EnumValue value);
    static void Show(std::string_view className);
    static void Hide(std::string_view className);
};

// The notifications of screens of other groups, by their receivers' own names and values.
enum class kWARDROBE_NOTIFY { Refresh = 0, ShowSellIcon = 1, HideSellIcon = 2 };
STORY_ENUM_NAMES(kWARDROBE_NOTIFY, Refresh, ShowSellIcon, HideSellIcon)
enum class kEPISODE_NOTIFY { Refresh = 0, CheckEpisodeReward = 1 };
STORY_ENUM_NAMES(kEPISODE_NOTIFY, Refresh, CheckEpisodeReward)
enum class kMISSION_NOTIFY { Change = 0, Refresh = 1 };
STORY_ENUM_NAMES(kMISSION_NOTIFY, Change, Refresh)
enum class kDIARY_NOTIFY { Refresh = 0, ForceRefresh = 1, RevertTab = 2 };
STORY_ENUM_NAMES(kDIARY_NOTIFY, Refresh, ForceRefresh, RevertTab)
enum class kSHOP_NOTIFY {
    ShowPackage = 0,
    ShowItem = 1,
    RefreshPrice = 2,
    UpdateSoldOut = 3,
    UpdatePosition = 4,
    RefreshTopBar = 5
};
STORY_ENUM_NAMES(kSHOP_NOTIFY, ShowPackage, ShowItem, RefreshPrice, UpdateSoldOut, UpdatePosition,
                 RefreshTopBar)

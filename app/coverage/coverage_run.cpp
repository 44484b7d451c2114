/*
 * Steers the bot through repeated rounds until the pack is covered or a round adds nothing new.
 * The event listener books what was shown and decides when the run is done. The actions set by
 * Configure call LobbyStep between episodes, which plans a round when the story's round number
 * changes and then spends memories, costumes and gifts on that plan. During episodes Pick chooses
 * the options, by the same plan. m_Plan, m_Record and m_Done are the state these parts share.
 */
#include "app/coverage/coverage_run.h"

#include <algorithm>

#include "app/run_watchers.h"
#include "engine/core/log.h"
#include "game/frame/game_manager.h"
#include "game/screens/diary/diary_rules.h"
#include "game/screens/diary/ui_ending.h"
#include "game/screens/episode/episode_entry.h"
#include "game/screens/episode/lobby_game.h"
#include "game/screens/episode/ui_special.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/room/room_rules.h"
#include "game/server/network_manager.h"
#include "game/services/event_log.h"
#include "game/stage/select/ui_select_slot.h"
#include "game/story/director/direction_table.h"
#include "game/story/director/story_manager.h"
#include "game/story/vn_story_parse.h"
#include "game/story/vn_story_path.h"
#include "game/tables/table_manager.h"
#include "game/user/data_manager.h"

namespace {

using kTYPE = DirectionData::kTYPE;

const std::vector<DirectionData>& Directions() {
    return TableManager::Instance()->GetDirectionData();
}

// Built anew on each call over the current table and user data.
DirectionTable Table() {
    return DirectionTable(Directions(), &DataManager::Instance());
}

bool IsEnding(const DirectionData& data) {
    return data.TYPE == kTYPE::Ending || data.TYPE == kTYPE::Hidden;
}

// Takes the first condition of the type. 0 means there is none, and callers test for it.
int ConditionIndex(const DirectionData& data, IfData::kTYPE type) {
    for (const IfData& condition : data.IF)
        if (condition.NEED_TYPE == type)
            return condition.NEED_INDEX;
    return 0;
}

// How much favor the choices of the pack can give a character in all.
int FavorSources(int character) {
    // Adds up the TYPE 1 rewards of all options, including those that exclude one another, so the
    // sum is an upper estimate used for weighing.
    int total = 0;
    for (const VNSelectData& option : VNStoryParse::LoadSelectData(VNStoryPath::GetSelectPath(false)))
        for (const VNRewardData& reward : option.REWARD)
            if (reward.TYPE == 1 && reward.ITEM_CODE == character)
                total += reward.QTY;
    return total;
}

// The episode entered between episodes covers the screen it was entered from: the lobby, or the episode list
// over it.
void HideLobby() {
    EpisodeEntry::HideListAndLobby();
}

}  // namespace

void CoverageRun::onCreate() {
    m_Listener = EventLog::Instance().AddListener([this](const GameEvent& event) {
        // Booked before the checks below, so the event that completes the coverage is already
        // counted when CheckDone runs.
        m_Record.Book(event);
        if (event.m_Kind == "choice-taken")
            m_PickTries = 0;
        if (event.m_Kind == "ending")
            CheckDone(true);
        else if (event.m_Kind == "episode-cleared")
            CheckDone(false);
    });
}

void CoverageRun::onDestroy() {
    if (m_Listener)
        EventLog::Instance().RemoveListener(m_Listener);
    m_Listener = 0;
    // The function set by Configure captures this component, so it must not outlive it.
    LobbyGame::s_CoverPick = nullptr;
}

void CoverageRun::Configure(BotPlayer* bot) {
    // Set even without a bot, so the choice of options is steered in either case.
    LobbyGame::s_CoverPick = [this](const std::vector<UISelectSlot*>& open) { return Pick(open); };
    if (!bot)
        return;
    // Between episodes the player is back at the lobby or at the episode list. The list refuses the branch
    // episode whose costume is not worn (it sends the player to the wardrobe): the plain branch is played
    // from the lobby's story button then.
    auto lobby = bot->m_Actions["UILobby"];
    bot->m_Actions["UILobby"] = [this, lobby](SLayer* top) {
        // The round's own errands come before the story, because entering an episode moves on from
        // the scene they are meant for.
        if (LobbyStep())
            return true;
        if (PlainBranchAhead()) {
            static_cast<UILobby*>(top)->EnterStory();
            return true;
        }
        return lobby ? lobby(top) : false;
    };
    auto list = bot->m_Actions["UIEpisode"];
    bot->m_Actions["UIEpisode"] = [this, list](SLayer* top) {
        // Tested before LobbyStep, which would return true when done and leave the bot standing on
        // the list.
        if (m_Done) {
            top->OnEscapeEvent();  // the diary's ending stops start at the lobby
            return true;
        }
        if (LobbyStep())
            return true;
        // Only leaves the list; the lobby's action makes the same test next and enters the story
        // from there.
        if (PlainBranchAhead()) {
            top->OnEscapeEvent();
            return true;
        }
        return list ? list(top) : false;
    };
    // The gallery's ending the round aims at when its conditions hold, else the game's own pick.
    auto gallery = bot->m_Actions["UIEnding"];
    bot->m_Actions["UIEnding"] = [this, gallery](SLayer* top) {
        for (UIEndingSlot* slot : static_cast<UIEnding*>(top)->m_EndingSlots)
            if (slot->IsMet() && slot->m_Data && slot->m_Data->INDEX == m_Plan.m_Ending) {
                slot->OnTouch();
                return true;
            }
        return gallery ? gallery(top) : false;
    };
    // The date of the round's character when its costume is owned, else any date that can be had, else
    // the day alone.
    bot->m_Actions["UISpecial"] = [this](SLayer* top) {
        // Only buttons that have an episode, are visible and are owned are candidates, so both
        // loops below may touch what they find.
        std::vector<UISpecialButton*> open;
        for (UISpecialButton* button : top->CacheGameObject().getComponentsInChildren<UISpecialButton>())
            if (button->dirData && button->CacheGameObject().activeInHierarchy() && button->IsOwned())
                open.push_back(button);
        for (UISpecialButton* button : open)
            if (ConditionIndex(*button->dirData, IfData::kTYPE::Character) == m_Plan.m_DateCharacter) {
                button->OnTouch();
                return true;
            }
        if (!open.empty()) {
            open.front()->OnTouch();
            return true;
        }
        static_cast<UISpecial*>(top)->OnTouchAlone();
        return true;
    };
    // A gift story returns to the room; the bot goes back to the lobby from there.
    bot->m_Actions["UIRoomInfo"] = [](SLayer* top) {
        top->OnEscapeEvent();
        return true;
    };
}

const Coverage::PackModel& CoverageRun::Model() {
    // Built on first use and then kept, as it parses every script of the pack. The tables must be
    // loaded by then, since later changes to them are not picked up.
    if (!m_Model) {
        const TableManager* tables = TableManager::Instance();
        m_Model = std::make_unique<Coverage::PackModel>(Coverage::BuildModel(
            Directions(), VNStoryParse::LoadSelectData(VNStoryPath::GetSelectPath(false)),
            [](const DirectionData& data) {
                return VNStoryParse::ParseToBundleJson(
                    VNStoryPath::GetEpisodePath(data.DIRECTION_FILE, false, false));
            },
            [tables](int character) {
                // An unknown character gets 0, which makes a condition asking for any favor of it
                // count as never true.
                return tables->GetCharacterData(character) ? tables->GetMaxFavor(character) : 0;
            }));
    }
    return *m_Model;
}

Coverage::Report CoverageRun::MakeReport(double seconds, int frames) {
    return Coverage::BuildReport(Model(), m_Record, seconds, frames);
}

// One shown row is enough here; Complete asks for all the reachable ones.
bool CoverageRun::Seen(int episode) const {
    auto it = m_Record.m_Rows.find(episode);
    return it != m_Record.m_Rows.end() && !it->second.empty();
}

void CoverageRun::CheckDone(bool roundEnded) {
    // Once set, m_Done stays set, so events of the diary stops do not reopen the question.
    if (m_Done)
        return;
    // The report counts unreachable rows as missing too, so a pack that has some does not finish
    // here but through the test on new finds below. Time and frames do not affect the result,
    // hence the zeros.
    if (MakeReport(0, 0).Complete()) {
        m_Done = true;
        return;
    }
    // A cleared episode can only finish the run by completing it; whether a round was fruitless is
    // known at its ending.
    if (!roundEnded)
        return;
    // A round that brought nothing new: what is left is out of the bot's reach.
    if (m_Record.m_Seen == m_SeenAtRoundStart || m_Record.m_Rounds >= kMAX_ROUNDS)
        m_Done = true;
    // The mark for the next round. If it stands at 40 and the next ending still finds 40, the run
    // is done; at 43 it goes on and 43 becomes the mark.
    m_SeenAtRoundStart = m_Record.m_Seen;
}

void CoverageRun::PlanRound() {
    // Clears the record of gifts, memories and costumes tried as well, so each may be tried again
    // in the new round.
    m_Plan = {};
    // The first ending not reached yet, the one without conditions first.
    std::vector<const DirectionData*> endings;
    for (const DirectionData& data : Directions())
        if (IsEnding(data))
            endings.push_back(&data);
    // The stable sort keeps endings with equally many conditions in table order, so the aim is the
    // same from run to run.
    std::stable_sort(endings.begin(), endings.end(), [](const DirectionData* a, const DirectionData* b) {
        return a->IF.size() < b->IF.size();
    });
    for (const DirectionData* ending : endings)
        if (!m_Record.m_Endings.count(ending->INDEX)) {
            // The weight is an integer share of 1000: 50 favor in the pack gives 20, 200 gives 5,
            // and a character with no source gets the full 1000 because the divisor is at least 1.
            m_Plan.m_Ending = ending->INDEX;
            // Characters with fewer favor sources weigh more, so a shared choice goes to the one that
            // needs it.
            for (const IfData& condition : ending->IF)
                if (condition.NEED_TYPE == IfData::kTYPE::Favor)
                    m_Plan.m_FavorWeight[condition.NEED_INDEX] =
                        1000 / std::max(1, FavorSources(condition.NEED_INDEX));
            break;
        }
    // The date of the most needing character, else a date with something left.
    int weight = 0;
    // The heaviest weight belongs to the character whose favor is scarcest.
    for (const auto& [character, w] : m_Plan.m_FavorWeight)
        if (w > weight) {
            weight = w;
            m_Plan.m_DateCharacter = character;
        }
    // Reached when the ending asks for no favor or all endings are reached. The date then serves
    // coverage, and the first one in table order with something left is taken.
    if (m_Plan.m_DateCharacter == 0)
        for (const DirectionData& data : Directions())
            if (data.TYPE == kTYPE::Special && !Complete(data.INDEX)) {
                m_Plan.m_DateCharacter = ConditionIndex(data, IfData::kTYPE::Character);
                break;
            }
    // The branch episode that needs a costume while something of it is left, the plain one after.
    m_Plan.m_CostumeBranch = false;
    // Decides for WearCostume whether the costume of the branch episode is to be put on or avoided
    // in this round.
    for (const DirectionData& data : Directions())
        if (data.TYPE == kTYPE::Critical && ConditionIndex(data, IfData::kTYPE::Clothes) != 0 &&
            !Complete(data.INDEX))
            m_Plan.m_CostumeBranch = true;
    engine::logInfo("coverage: round " + std::to_string(m_Round) + " aims at ending " +
                    std::to_string(m_Plan.m_Ending) + ", date of character " +
                    std::to_string(m_Plan.m_DateCharacter) +
                    (m_Plan.m_CostumeBranch ? ", the branch episode's costume" : ""));
}

UISelectSlot* CoverageRun::Pick(const std::vector<UISelectSlot*>& all) {
    std::vector<UISelectSlot*> open;
    // Options given up earlier in the round are left out, so the bot does not keep touching one
    // the game will not accept.
    for (UISelectSlot* slot : all)
        if (!m_Refused.count(slot->GetData().SELECT_INDEX))
            open.push_back(slot);
    UISelectSlot* pick = PickOf(open);
    const int index = pick ? pick->GetData().SELECT_INDEX : 0;
    // Counts repeats of the same pick without a choice taken between them. Starting from 0, the
    // second call in a row makes it 1 and the fourth makes it 3; that pick is still returned, and
    // from the next call on the option is skipped until a new round clears m_Refused.
    if (index != 0 && index == m_LastPick && ++m_PickTries >= 3) {
        engine::logWarning("coverage: option " + std::to_string(index) + " cannot be taken now");
        m_Refused.insert(index);
        m_PickTries = 0;
    }
    m_LastPick = index;
    return pick;
}

// Scores the options by the favor they give to the characters the ending needs. With weights 20
// and 5, a reward of 5 for the first scores 100 and beats a reward of 10 for the second, which
// scores 50.
UISelectSlot* CoverageRun::PickOf(const std::vector<UISelectSlot*>& open) {
    UISelectSlot* best = nullptr;
    int bestScore = 0;
    for (UISelectSlot* slot : open) {
        int score = 0;
        for (const VNRewardData& reward : slot->GetData().REWARD)
            if (reward.TYPE == 1) {
                auto weight = m_Plan.m_FavorWeight.find(reward.ITEM_CODE);
                if (weight != m_Plan.m_FavorWeight.end())
                    score += reward.QTY * weight->second;
            }
        // An option must score above 0 to win here, so one that only costs favor is left to the
        // fallback. The first of equal scores stays.
        if (score > bestScore) {
            bestScore = score;
            best = slot;
        }
    }
    if (best)
        return best;
    // Otherwise an option not taken before, else the one taken least (its branch may hold what is left).
    UISelectSlot* least = nullptr;
    int fewest = 0;
    for (UISelectSlot* slot : open) {
        auto takes = m_Record.m_Takes.find(slot->GetData().SELECT_INDEX);
        const int count = takes == m_Record.m_Takes.end() ? 0 : takes->second;
        // The first option is taken whatever its count, and later ones must have strictly fewer
        // takes, so ties go to the earlier slot. The result is null only when no option is open.
        if (!least || count < fewest) {
            least = slot;
            fewest = count;
        }
    }
    return least;
}

// Judges by what is reachable, unlike the report, so planning does not chase rows that no path
// leads to. An episode unknown to the model counts as complete for the same reason.
bool CoverageRun::Complete(int episode) {
    const Coverage::EpisodeModel* model = Model().Find(episode);
    if (!model)
        return true;
    auto seen = m_Record.m_Rows.find(episode);
    for (int row : model->m_Reachable)
        if (seen == m_Record.m_Rows.end() || !seen->second.count(row))
            return false;
    for (const Coverage::OptionModel& option : model->m_Options)
        if (option.m_Reachable && !m_Record.m_Options.count(option.SELECT_INDEX))
            return false;
    return true;
}

bool CoverageRun::LobbyStep() {
    if (m_Done)
        return true;  // the rounds are over: the diary's ending stops take the lobby from here
    DataManager& user = DataManager::Instance();
    const StoryData* story = user.UserStoryData();
    // Returning false hands the lobby on to the other actions until the user's story and the
    // managers exist.
    if (!story || !NetworkManager::Instance() || !StoryManager::HasInstance())
        return false;
    // A change of round number is what triggers planning, so the plan stays fixed for the whole
    // round however often the lobby is visited.
    if (story->ROUND != m_Round) {
        m_Round = story->ROUND;
        m_Refused.clear();
        PlanRound();
    }
    // Stops at the first step that acts, so one visit sends at most one request; the next visit
    // takes up the rest.
    return PlayMemory() || WearCostume() || GiveGift();
}

bool CoverageRun::PlainBranchAhead() const {
    const UserData* record = DataManager::Instance().GetUserData();
    if (!record)
        return false;
    // Looks just at the first branch episode of the current scene. It is true when that one asks
    // for a costume other than the one worn, and false when it asks for none.
    for (const DirectionData& data : Directions())
        if (data.TYPE == kTYPE::Critical && data.SCENE_NUMBER.CURRENT == record->STORY.SCENE_NUMBER) {
            const int costume = ConditionIndex(data, IfData::kTYPE::Clothes);
            return costume != 0 && costume != record->CLOTHES_INDEX;  // the list shows the first one
        }
    return false;
}

bool CoverageRun::PlayMemory() {
    const DirectionTable table = Table();
    DataManager& user = DataManager::Instance();
    for (const DirectionData& data : Directions()) {
        // A memory with one row shown is not played again, even if some of its rows are left.
        if (data.TYPE != kTYPE::Memory || Seen(data.INDEX))
            continue;
        const auto status = DiaryRules::MemoryStatus(data, table, user);
        // A purchased memory can be entered as it is; one on sale needs the price in hand.
        const bool playable =
            status == DiaryRules::kMEMORY_STATUS::Purchased ||
            (status == DiaryRules::kMEMORY_STATUS::Sale && user.HasItemQty(data.PAY, false));
        if (!playable || m_Plan.m_GiftsGiven.count(-data.INDEX))
            continue;
        // Memories share m_GiftsGiven with the gifts and are stored negated, so episode 301 is
        // kept as -301 and cannot be taken for item 301. It is noted before the request, so one
        // that fails is not sent again on the next visit.
        m_Plan.m_GiftsGiven.insert(-data.INDEX);  // tried once a round
        // Copied out so that the callback holds the number and not a reference to the table's row.
        const int index = data.INDEX;
        NetworkManager::Instance()->ReqStartStory(
            index, [index] { LobbyLinks::Get().m_EnterStoryIndex(index, HideLobby); });
        return true;
    }
    return false;
}

bool CoverageRun::WearCostume() {
    DataManager& user = DataManager::Instance();
    const UserData* record = user.GetUserData();
    if (!record)
        return false;
    const int scene = record->STORY.SCENE_NUMBER;
    int wanted = 0;
    std::set<int> avoid;
    // Gathers what the current scene asks for: one costume to wear and a set to stay out of. When
    // several episodes set wanted, the last in table order counts.
    for (const DirectionData& data : Directions()) {
        if (data.SCENE_NUMBER.CURRENT != scene || data.TYPE == kTYPE::Gift)
            continue;
        const int costume = ConditionIndex(data, IfData::kTYPE::Clothes);
        if (costume == 0)
            continue;
        if (data.TYPE == kTYPE::Special &&
            ConditionIndex(data, IfData::kTYPE::Character) == m_Plan.m_DateCharacter)
            wanted = costume;
        else if (data.TYPE == kTYPE::Critical && m_Plan.m_CostumeBranch)
            wanted = costume;
        else if (data.TYPE == kTYPE::Critical)
            avoid.insert(costume);
    }
    // Nothing is wanted, yet the worn costume would open the branch that this round avoids. Any
    // owned costume outside the set will do; if there is none, the worn one stays on.
    if (wanted == 0 && avoid.count(record->CLOTHES_INDEX))
        for (const ItemData& item : TableManager::Instance()->GetItemDatas(ItemData::kTYPE::Clothes))
            if (!avoid.count(item.ITEM_CODE) && user.GetItemQty(item.ITEM_CODE) > 0) {
                wanted = item.ITEM_CODE;
                break;
            }
    if (wanted != 0)
        engine::logInfo("coverage: scene " + std::to_string(scene) + " wants costume " +
                        std::to_string(wanted) + ", wears " + std::to_string(record->CLOTHES_INDEX) +
                        ", holds " + std::to_string(user.GetItemQty(wanted)));
    // The key joins the scene and the costume's last three digits: scene 12 and costume 2003 give
    // 112003. The same costume can therefore be requested again in another scene of the round.
    if (wanted == 0 || wanted == record->CLOTHES_INDEX || user.GetItemQty(wanted) <= 0 ||
        m_Plan.m_GiftsGiven.count(100000 + scene * 1000 + wanted % 1000))
        return false;
    m_Plan.m_GiftsGiven.insert(100000 + scene * 1000 + wanted % 1000);  // tried once a scene
    NetworkManager::Instance()->ReqEquipCostume(wanted, [] {});
    return true;
}

bool CoverageRun::GiveGift() {
    DataManager& user = DataManager::Instance();
    const UserData* record = user.GetUserData();
    const DirectionData* ending = Table().GetDirectionData(m_Plan.m_Ending);
    // Gifts serve only an ending that asks for favor, so without one they are kept.
    if (!record || !ending || m_Plan.m_FavorWeight.empty())
        return false;
    const bool atEnding = record->STORY.SCENE_NUMBER == ending->SCENE_NUMBER.CURRENT;
    for (const ItemData& item : TableManager::Instance()->GetItemDatas(ItemData::kTYPE::Gift)) {
        // Each item code is given at most once a round, however many are held.
        if (m_Plan.m_GiftsGiven.count(item.ITEM_CODE) || user.GetItemQty(item.ITEM_CODE) <= 0)
            continue;
        int character = 0;
        // A gift tied to one character is given as soon as it is held, if the ending needs that
        // character. Others wait for the ending's scene, when the remaining shortfall is known.
        if (item.CHAR_CODE != 1) {
            if (m_Plan.m_FavorWeight.count(item.CHAR_CODE))
                character = item.CHAR_CODE;
        } else if (atEnding) {
            // A gift for anyone, at the ending's scene: to the character furthest below what the ending
            // needs.
            int shortBy = 0;
            // A need of 50 with 30 reached is short by 20 and beats a need of 80 with 70 reached.
            // Starting from 0 leaves out characters who already have enough.
            for (const IfData& condition : ending->IF)
                if (condition.NEED_TYPE == IfData::kTYPE::Favor &&
                    condition.NEED_QTY - user.GetFavor(condition.NEED_INDEX) > shortBy) {
                    shortBy = condition.NEED_QTY - user.GetFavor(condition.NEED_INDEX);
                    character = condition.NEED_INDEX;
                }
        }
        // Skipped items are not marked as given, so they are considered again on a later visit.
        if (character == 0 ||
            user.IsUsableGiftItem(item.ITEM_CODE, character) != DataManager::kGIFT_STATE::Usable)
            continue;
        // Marked before the request, so that a later visit does not send the gift again while the
        // answer is pending or after it failed.
        m_Plan.m_GiftsGiven.insert(item.ITEM_CODE);
        const int code = item.ITEM_CODE;
        NetworkManager::Instance()->ReqSendGift(code, character, [code] {
            // Looked up after the gift was accepted. The lobby is hidden only if a gift story was
            // really entered; otherwise it stays up for the next step.
            const DirectionData* giftStory = RoomRules::GiftStoryToPlay(code);
            if (giftStory && StoryManager::HasInstance() &&
                StoryManager::Instance()->EnterGiftStory(giftStory))
                HideLobby();
        });
        return true;
    }
    return false;
}

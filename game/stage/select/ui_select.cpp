/*
 * Shows the options of a story choice as pooled buttons and hands the taken one to the story
 * director. UpdateUI either follows the recorded option of a replay or lays out the slots, then
 * starts the time limit, the hint and the tip. A touched slot calls ClaimRewards, which may wait
 * for a server reply before TakeOption records the choice, hides the layer and moves the story; an
 * option opened by an advertisement goes straight to TakeOption. m_List holds the slots on show,
 * and TimeOut and ShowHint pick from it, so both need UpdateUI to have filled it.
 */
#include "game/stage/select/ui_select.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/json/record_value.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/server/network_manager.h"
#include "game/services/event_log.h"
#include "game/services/event_manager.h"
#include "game/services/sound_manager.h"
#include "game/stage/select/screen_links.h"
#include "game/stage/select/ui_select_slot.h"
#include "game/stage/select/ui_select_timer.h"
#include "game/story/vn_script_player.h"
#include "game/story/vn_story_director.h"
#include "game/tables/table_records.h"
#include "game/user/data_manager.h"

namespace {

// The value travels by its name, so renaming Hint changes the message the popup gets.
enum class kCHARACTER_POPUP_NOTIFY { Hint = 3 };
STORY_ENUM_NAMES(kCHARACTER_POPUP_NOTIFY, Hint)

int FirstRewardQty(const VNSelectData& data) {
    // Options are compared by their first reward alone: rewards of 2 and 50 count as 2, and no
    // reward counts as 0.
    return data.REWARD.empty() ? 0 : data.REWARD.front().QTY;
}

bool IsCurrentEpisodeCleared() {
    VNStoryDirector* director = VNStoryDirector::Current();
    return director && DataManager::Instance().IsClearStory(director->CurrentDirectionIndex());
}

}  // namespace

void UISelect::Initialization() {
    UIBaseSelect::Initialization();
    // The pool is keyed by the slot type, so it is created once and a later choice layer shares
    // it.
    if (PoolManager::HasInstance() && !m_SlotTemplate.empty() &&
        !PoolManager::Instance()->HasKey<UISelectSlot>())
        PoolManager::Instance()->Create<UISelectSlot>(m_SlotTemplate, kPOOL_SIZE);
}

void UISelect::UpdateUI(const std::vector<VNSelectData>& list, float timeLimit) {
    VNStoryDirector* director = VNStoryDirector::Current();
    VNScriptPlayer* player = VNScriptPlayer::Current();
    if (director && director->IsReplay()) {
        // A replay follows the first listed option that the user record holds as selected and
        // builds no buttons. When none is recorded, the choice is shown as usual.
        for (const VNSelectData& data : list) {
            if (!DataManager::Instance().IsSelectedIndex(data.SELECT_INDEX))
                continue;
            UIBaseSelect::Hide();
            // BUTTON_INDEX is the script entry that gives the button its text, so a button at 40
            // passes 41, the entry after it.
            director->MoveToSelect(player ? player->GetCurrentIndex() : 0, data.BUTTON_INDEX + 1);
            return;
        }
    }
    // The slots of an earlier choice go back first, so m_List describes this choice alone.
    ReturnSlots();
    EnableDirection(true);
    for (size_t i = 0; i < list.size(); ++i) {
        UISelectSlot* slot = PoolManager::HasInstance()
                                 ? PoolManager::Instance()->Pop<UISelectSlot>(&CacheTransform())
                                 : nullptr;
        if (!slot)
            break;
        const float n = static_cast<float>(i);
        // Each option sits one cell right of and below the one before: option 0 is at (30, -100),
        // option 1 at (100, -180), option 2 at (170, -260).
        slot->CacheTransform().setLocalPosition(
            {kSTART_POSITION_X + kCELL_WIDTH * n, kSTART_POSITION_Y - kCELL_HEIGHT * n, 0});
        slot->m_Owner = this;
        slot->UpdateUI(list[i]);
        m_List.push_back(slot);
    }
    // Labels are taken from the slots on show rather than from the list, so the log names just the
    // options that got a button.
    std::vector<std::string> labels;
    for (UISelectSlot* slot : m_List)
        labels.push_back(player ? player->GetText(slot->GetData().BUTTON_INDEX) : std::string());
    EventLog::Instance().ChoiceOffered(director ? director->CurrentDirectionIndex() : 0, labels);
    ShowTimeLimit(timeLimit);
    Show();
    EnableDirection(false);
    if (list.empty())
        engine::logWarning("A choice without options");
    const bool priced =
        std::any_of(list.begin(), list.end(), [](const VNSelectData& d) { return d.PAY.NEED_QTY != 0; });
    // One option with a price is enough to hide the hint for the whole choice, and the return
    // skips the tip as well.
    if (priced) {
        if (m_RootOfHint)
            m_RootOfHint->setActive(false);
        return;
    }
    const bool rewarded =
        std::any_of(list.begin(), list.end(), [](const VNSelectData& d) { return !d.REWARD.empty(); });
    if (m_RootOfHint)
        m_RootOfHint->setActive(rewarded);
    StopTip();
    m_TipRoutine = startRoutine(UpdateTip());
}

engine::Routine UISelect::UpdateTip() {
    if (m_Tip)
        m_Tip->setActive(true);
    // Real time is used so that a changed game time scale does not alter how long the tip stays.
    const double start = engine::Time::realtimeSinceStartup();
    while (engine::Time::realtimeSinceStartup() - start < m_TipDisableTime)
        co_await engine::NextFrame{};
    if (m_Tip)
        m_Tip->setActive(false);
    m_TipRoutine.reset();
}

void UISelect::StopTip() {
    m_TipRoutine.stop();
    m_TipRoutine.reset();
}

void UISelect::ShowTimeLimit(float timeLimit) {
    // A limit of 0 means the choice waits without a timer.
    if (timeLimit == 0 || !GameManager::HasInstance())
        return;
    GameManager::Instance()->Push<UISelectTimer>(
        ActionOf<UISelectTimer*>([timeLimit](UISelectTimer* timer) { timer->UpdateUI(timeLimit); }),
        kPATH_SELECT_TIMER);
}

void UISelect::Notify(EnumValue value) {
    // Values are matched by name, not by number, so a sender can use an enum of its own with the
    // same value names.
    if (value.m_Name == engine::enumName(kNOTIFY::TimeOut))
        TimeOut();
    else if (value.m_Name == engine::enumName(kNOTIFY::ShowHint))
        ShowHint();
}

void UISelect::TimeOut() {
    std::vector<UISelectSlot*> candidates;
    for (UISelectSlot* slot : m_List) {
        if (slot->GetData().REWARD.empty())
            candidates.push_back(slot);
    }
    // When every option has a reward, those with the smallest first quantity become the
    // candidates: with 5, 3 and 3 the pick is between the second and the third.
    if (candidates.empty() && !m_List.empty()) {
        int smallest = FirstRewardQty(m_List.front()->GetData());
        for (UISelectSlot* slot : m_List)
            smallest = std::min(smallest, FirstRewardQty(slot->GetData()));
        for (UISelectSlot* slot : m_List) {
            if (FirstRewardQty(slot->GetData()) == smallest)
                candidates.push_back(slot);
        }
    }
    if (candidates.empty())
        return;
    // The random pick is taken as if the player had touched it, so the slot's price, advertisement
    // and object checks still apply.
    candidates[engine::randomSource().below(static_cast<int>(candidates.size()))]->OnTouch();
}

void UISelect::OnTouchHint() {
    if (SoundManager::HasInstance())
        SoundManager::Instance()->PlayEffect(kSFX::CONFIRM);
    // With a hint item in hand the effect waits for the server's reply; without one the character
    // popup is opened and told to show its hint part.
    if (DataManager::Instance().HasItemQty(DataManager::kITEM_HINT, 1, false)) {
        if (NetworkManager* network = NetworkManager::Instance()) {
            engine::Weak<UISelect> self(this);
            network->ReqUseHint([self] {
                if (UISelect* select = self.get())
                    select->ShowHint();
            });
        }
        return;
    }
    if (GameManager::IsBuilt(kPATH_CHARACTER_POPUP) && ScreenLinks::Push(kPATH_CHARACTER_POPUP))
        ScreenLinks::Notify("UICharacterPopup", kCHARACTER_POPUP_NOTIFY::Hint);
}

void UISelect::ShowHint() {
    // The first slot with the largest first reward is marked: for 0, 5 and 5 it is the second one
    // alone. Hiding the hint root afterwards keeps the hint from being asked for again on this
    // choice.
    int best = 0;
    for (UISelectSlot* slot : m_List)
        best = std::max(best, FirstRewardQty(slot->GetData()));
    for (UISelectSlot* slot : m_List) {
        if (FirstRewardQty(slot->GetData()) == best) {
            slot->ShowHintEffect();
            break;
        }
    }
    if (m_RootOfHint)
        m_RootOfHint->setActive(false);
}

void UISelect::ClaimRewards(const VNSelectData& data) {
    // There is nothing to ask the server for when the option has no rewards or the episode has
    // been cleared before, so the story moves on at once.
    if (data.REWARD.empty() || IsCurrentEpisodeCleared()) {
        TakeOption(data);
        return;
    }
    NetworkManager* network = NetworkManager::Instance();
    if (!network)
        return;
    engine::Weak<UISelect> self(this);
    // The option is captured by value because the reply can come after the caller's data is gone,
    // and the weak reference covers a layer destroyed meanwhile. A null or non-array reply shows
    // no rewards but still takes the option.
    network->ReqRewardSelect(data.SELECT_INDEX, [self, data](const NetworkManager::Json* rewards) {
        UISelect* select = self.get();
        if (!select)
            return;
        if (rewards && rewards->is_array()) {
            for (const auto& element : *rewards) {
                SelectRewardData reward;
                engine::json::overwrite(reward, element);
                // The item popup comes through its hook; a display this build does not have yet is skipped
                // (the reward itself is in the record).
                if (reward.TYPE == SelectRewardData::kTYPE::Item && s_ShowItemReward) {
                    s_ShowItemReward(ItemQtyData{reward.ITEM_CODE, reward.QTY, reward.DT});
                    continue;
                }
                if (reward.TYPE == SelectRewardData::kTYPE::Favor && s_ShowFavorReward) {
                    s_ShowFavorReward(reward.ITEM_CODE, reward.QTY);
                    continue;
                }
                const char* display =
                    reward.TYPE == SelectRewardData::kTYPE::Item ? kPATH_ITEM_POPUP : kPATH_FAVOR_EFFECT;
                if (GameManager::IsBuilt(display))
                    ScreenLinks::Push(display);
            }
        }
        select->TakeOption(data);
    });
}

void UISelect::TakeOption(const VNSelectData& data) {
    VNStoryDirector* director = VNStoryDirector::Current();
    VNScriptPlayer* player = VNScriptPlayer::Current();
    // A replay must not add to the recorded choices or count as a new selection event; the choice
    // log below is written in both cases.
    if (director && !director->IsReplay()) {
        director->AddSelectIndex(data.SELECT_INDEX);
        {
            const std::string file = director->CurrentDirectionFile();
            // The item index decides which event is sent, so an option with a cost that was bought
            // earlier still counts as a paid one.
            if (data.PAY.NEED_INDEX != 0) {
                EventManager::Instance()->EpisodeSelectGem(file);
                EventManager::Instance()->EpisodePaySelect();
            } else {
                EventManager::Instance()->EpisodeSelect(file);
            }
        }
    }
    const int current = player ? player->GetCurrentIndex() : 0;
    EventLog::Instance().ChoiceTaken(director ? director->CurrentDirectionIndex() : 0, data.SELECT_INDEX,
                                     player ? player->GetText(data.BUTTON_INDEX) : std::string());
    if (GameManager::HasInstance())
        GameManager::Instance()->Hide<UISelect>();
    if (director)
        director->MoveToSelect(current, data.BUTTON_INDEX + 1);
}

void UISelect::ReturnSlots() {
    // The list is moved out before the slots are disposed, so m_List is already empty while they
    // return to the pool; clear gives the moved-from vector a known state.
    std::vector<UISelectSlot*> slots = std::move(m_List);
    m_List.clear();
    for (UISelectSlot* slot : slots)
        slot->DisposeObject();
}

void UISelect::Hide() {
    // The tip and the timer end with the choice, and the slots are returned before the base class
    // hides the layer.
    StopTip();
    if (GameManager::HasInstance() && GameManager::Instance()->HasKey<UISelectTimer>())
        GameManager::Instance()->Pop<UISelectTimer>();
    ReturnSlots();
    UIBaseSelect::Hide();
}

void UISelect::DisposeObject() {
    // Safe to run after Hide has done the same work: an empty m_List leaves ReturnSlots with
    // nothing to do.
    StopTip();
    ReturnSlots();
}

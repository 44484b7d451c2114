#pragma once
// The story director: the game's script player. It finds the episode the player's progress points to in the
// direction sequence, enters it in one of its ways (new, chosen, replay, ending, hidden ending, gift story),
// supplies the music, sound, touch and text rules of the player, and when an episode ends reports the clear,
// shows an ending or an advertisement, and returns to the screen the player came from.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "game/story/director/direction_table.h"
#include "game/story/player/vn_script_manager.h"
#include "game/story/vn_story_director.h"
#include "game/user/small_records.h"

class StoryManager : public VNScriptManager<StoryManager>, public VNStoryDirector {
    ENGINE_COMPONENT(StoryManager, VNScriptManager<StoryManager>)
public:
    using kTYPE = DirectionData::kTYPE;
    static constexpr float kFADE_OUT_TIME = 2.0f;
    // Bundle text of the popup that returns the player when an episode's script does not load.
    static constexpr int kTEXT_EPISODE_LOAD_FAILED = 1511;

    // ---- queries on the direction sequence
    DirectionTable Table() const;
    const DirectionData* GetDirectionData(int index) const { return Table().GetDirectionData(index); }
    kTYPE GetDirectionType(int index) const;
    std::vector<DirectionData> GetDirectionDatas(kTYPE type, bool isSearchAll) const {
        return Table().GetDirectionDatas(type, isSearchAll);
    }
    const DirectionData* GetNextDirectionData() const { return Table().GetNextDirectionData(); }
    const DirectionData* GetNextDirectionData(IfData::kTYPE type, int index) const {
        return Table().GetNextDirectionData(type, index);
    }
    const DirectionData* GetCurrentDirectionData() const {
        return m_CurrentDirection ? &*m_CurrentDirection : nullptr;
    }
    int GetCountStoryLine() const { return Table().GetCountStoryLine(); }
    float GetOrderStoryLine(int index) const { return Table().GetOrderStoryLine(index); }
    const DirectionData* GetGiftDirectionData(int itemCode) const {
        return Table().GetGiftDirectionData(itemCode);
    }
    std::vector<DirectionData> GetMemoryDirectionDatas(int characterIndex) const {
        return Table().GetMemoryDirectionDatas(characterIndex);
    }
    const DirectionData* GetEndingDirectionData(int type) const {
        return Table().GetEndingDirectionData(type);
    }
    bool TryGetEndingCondition(int type, const DirectionData*& data) const {
        return Table().TryGetEndingCondition(type, data);
    }
    int GetWhoIsEndingData(int index) const { return Table().GetWhoIsEndingData(index); }
    const std::vector<int>& GetSelectIndexs() const { return m_ListOfSelectIndex; }

    // ---- entering and leaving
    void LoadDefaultResources();
    void EnterStory(Action successCallback);
    void EnterStory(int index, Action successCallback);
    void EnterStory();
    void EnterReplay(int directionIndex, Action successCallback);
    void EnterEnding(Action successCallback, const DirectionData* data);
    bool EnterReplayHiddenEnding(Action successCallback);
    bool EnterGiftStory(const DirectionData* data);
    bool EnterLocalStory();
    // Opens episode `index` at row `row` (1 = its first) with neither logo nor start request: the warp of
    // authors and benchmarks. False, with the reason in `error` and nothing pushed, when the episode, its
    // script or the row does not exist.
    bool EnterWarp(int index, int row, std::string& error);
    void UpdateVibrate();
    bool IsDoNotSaveStory() const;
    void EscapeStory(bool isGiveUp);
    void ShowLobby(kTYPE latestType);
    // Replaces the rows by the current episode's; false (and a log line) when its script is missing or empty.
    bool LoadStoryData();

    // What the last reported clear granted; none when the last episode granted nothing.
    std::optional<std::deque<ItemQtyData>> ClearRewards;

    // ---- the player's hooks
    void UpdateApplicationFocus(bool active) override {}
    void FinishEpisode(VNStoryData::kESCAPE escapeType, bool giveUp) override;
    void PlayBGM(const VNSoundData& data) override;
    void PlayEffect(const VNSoundData& data) override;
    void UpdateToNext() override;
    bool CheckFollowingData(const VNStoryData& srcData, VNStoryData& dstData, bool isSkip) override;
    bool OnSkipRow(const VNStoryData& row) override;
    bool OnTouchIgnore() override;
    bool FinishDirection() override;
    void Skip() override;
    std::string GetText(const VNScriptData& data) override;
    using VNScriptManager<StoryManager>::GetText;

    // ---- what the stage layers ask
    bool IsReplay() const override { return m_IsReplay; }
    void AddSelectIndex(int index) override;
    int CurrentDirectionIndex() const override { return m_CurrentDirection ? m_CurrentDirection->INDEX : 0; }
    std::string CurrentDirectionFile() const override {
        return m_CurrentDirection ? m_CurrentDirection->DIRECTION_FILE : std::string();
    }
    bool MoveToSelect(int currentIndex, int nextIndex) override {
        return VNScriptManager<StoryManager>::MoveToSelect(currentIndex, nextIndex);
    }
    bool IsEnableDirection() override { return VNScriptManager<StoryManager>::IsEnableDirection(); }
    void StoryFinishDirection() override { FinishDirection(); }
    bool MoveToNextRow() override { return MoveToNext(false); }
    bool IsAuto() const override { return m_Auto != kAUTO::None; }

    bool IsMusicFading() const { return static_cast<bool>(m_BGMFade); }
    bool IsEffectFading() const { return static_cast<bool>(m_SFXFade); }

    void DisposeObject() override;

protected:
    // The record asks the director which episode plays (the replay's earlier choices).
    void onCreate() override;
    void onDestroy() override;
    void StartStoryOptions();
    void PushLogo(Action callback);
    void StopMusic();
    bool LoadOrReturn();
    engine::Routine UpdateFadeOut(bool music);
    void FinishFade(bool music);

    std::optional<DirectionData> m_CurrentDirection;
    std::vector<int> m_ListOfSelectIndex;
    bool m_IsReplay = false;
    engine::RoutineHandle m_BGMFade;
    engine::RoutineHandle m_SFXFade;
};

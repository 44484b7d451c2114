#pragma once
// The generic script player: plays the rows of one episode through a fixed chain of stage layers (music,
// background, debug, screen effect and characters, illustrations, text, then choice, inference or reward),
// each step starting when the previous layer calls back. Taps finish what runs or move on; auto-play moves by
// itself; Skip runs to the next row that needs the player; a chosen option is followed into its branch.
// The concrete player T supplies music, sound, the end of an episode and the touch rules.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/frame/game_manager.h"
#include "game/frame/singleton_game_object.h"
#include "game/frame/util_manager.h"
#include "game/stage/background/ui_base_background.h"
#include "game/stage/character/ui_base_character.h"
#include "game/stage/script/ui_base_script.h"
#include "game/stage/ui_base_layers.h"
#include "game/story/player/vn_row_index.h"
#include "game/story/vn_script_player.h"
#include "game/story/vn_story_data.h"
#include "game/story/vn_tools.h"

template <class T>
class VNScriptManager : public SingletonGameObject<T>, public VNScriptPlayer {
    ENGINE_COMPONENT_NAMED(VNScriptManager, SingletonGameObject<T>, "VNScriptManager")
public:
    static constexpr float kLIMITED_DURATION = -1.0f;
    static constexpr float kDEFAULT_DURATION = 1.0f;
    // A press that moves this far sideways before its release is a drag, not a tap.
    static constexpr float kTOUCH_CANCEL_DISTANCE = 10.0f;

    enum class kSTATE { None = 0, Talk = 1, Select = 2, SelectTalk = 3 };
    STORY_ENUM_NAMES_IN_CLASS(kSTATE, None, Talk, Select, SelectTalk)
    enum class kSCRIPT_TYPE { None = 0, Script = 1, Chatting = 2 };
    STORY_ENUM_NAMES_IN_CLASS(kSCRIPT_TYPE, None, Script, Chatting)
    enum class kNOTIFY { UseAssetBundle = 0, UseResourcesFolder = 1 };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, UseAssetBundle, UseResourcesFolder)

    // ---- properties
    kAUTO Auto() const { return m_Auto; }
    void Auto(kAUTO value) {
        m_Auto = value;
        OnChangedAuto();
    }
    bool Vibration() const { return m_Vibration; }
    void Vibration(bool value) { m_Vibration = value; }
    kSTATE State() const { return m_State; }

    // ---- layer registration: push the template, keep the instance, hide it, clear its flag. L is the key
    // the layer is registered under on the screen stack (the concrete class when others address it by it).
    template <class L = UIBaseBackground>
    void OnBackgroundEvent(const std::string& path) {
        m_Background = Register<L>(path, m_BackgroundKey);
    }
    template <class L = UIBaseCharacter>
    void OnCharacterEvent(const std::string& path) {
        m_Character = Register<L>(path, m_CharacterKey);
    }
    template <class L = UIBaseScreenEffect>
    void OnScreenEffectEvent(const std::string& path) {
        m_ScreenEffect = Register<L>(path, m_ScreenEffectKey);
    }
    template <class L = UIBaseIllust>
    void OnIllustEvent(const std::string& path) {
        m_Illust = Register<L>(path, m_IllustKey);
    }
    template <class L = UIBaseScript>
    void OnScriptEvent(const std::string& path) {
        m_Script = Register<L>(path, m_ScriptKey);
    }
    template <class L = UIBaseChatting>
    void OnChattingEvent(const std::string& path) {
        m_Chatting = Register<L>(path, m_ChattingKey);
    }
    template <class L = UIBaseReward>
    void OnRewardEvent(const std::string& path) {
        m_Reward = Register<L>(path, m_RewardKey);
    }
    template <class L = UIBaseSelect>
    void OnSelectEvent(const std::string& path, std::vector<VNSelectData> list) {
        m_Select = Register<L>(path, m_SelectKey);
        m_ListOfSelectData = std::move(list);
    }
    template <class L = UIBaseInference>
    void OnInferenceEvent(const std::string& path, std::vector<VNInferenceData> list) {
        m_Inference = Register<L>(path, m_InferenceKey);
        m_ListOfInferenceData = std::move(list);
    }
    // The debug layer is neither hidden nor has its flag changed.
    template <class L = UIBaseVNDebug>
    void OnDebug(const std::string& path) {
        GameManager* gm = GameManager::Instance();
        gm->Push<L>(path);
        m_Debug = gm->GetObject<L>();
        m_DebugKey = m_Debug.get() ? &L::staticType() : nullptr;
    }

    // ---- data
    void SetEpisodeData(std::vector<VNStoryData> list) {
        m_ListOfStoryData = std::move(list);
        IndexRows();
        ++m_ChainGeneration;
    }
    void SetSelectData(std::vector<VNSelectData> list) { m_ListOfSelectData = std::move(list); }
    const std::vector<VNStoryData>& ListOfStoryData() const { return m_ListOfStoryData; }
    const std::optional<std::vector<VNSelectData>>& ListOfSelectData() const { return m_ListOfSelectData; }

    // The first row, in list order, with this INDEX.
    bool TryGetStoryData(int index, VNStoryData& data) const {
        const VNStoryData* row = FindRow(index);
        if (!row)
            return false;
        data = *row;
        return true;
    }
    bool MoveToNext(bool isSkip) { return MoveToNext(m_Index + 1, isSkip); }
    std::string GetText(int index) override {
        const VNStoryData* row = FindRow(index);
        return row ? GetText(row->SCRIPT) : std::string();
    }
    int GetCurrentIndex() const override { return m_Index; }
    bool IsPlay() const { return m_State != kSTATE::None; }
    bool GetIsScriptDirection() const override {
        UIBaseScript* script = m_Script.get();
        return script && script->GetIsScriptDirection();
    }
    kAUTO GetAuto() const override { return m_Auto; }
    void SetAuto(kAUTO value) override { Auto(value); }
    void GiveUp() override { FinishEpisode(VNStoryData::kESCAPE::None, true); }
    VNStoryData::kESCAPE EscapeType() const { return m_EscapeType; }

    void DisposeState() {
        m_Auto = kAUTO::None;
        OnChangedAuto();
        m_Index = 0;
        m_State = kSTATE::None;
        ++m_ChainGeneration;
    }

    void Notify(kNOTIFY value) {
        VNTools::ResourcePath = value == kNOTIFY::UseResourcesFolder
                                    ? VNTools::kRESOURCE_PATH::ResourcesFolder
                                    : VNTools::kRESOURCE_PATH::AseetBundle;
    }

    void Hide() override {
        ForEachLayer([](UIBaseVNLayer* layer) { layer->Hide(); });
    }

    void DisposeObject() override {
        DisposeState();
        GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
        for (const engine::TypeInfo** key :
             {&m_BackgroundKey, &m_CharacterKey, &m_ScreenEffectKey, &m_IllustKey, &m_DebugKey, &m_SelectKey,
              &m_ScriptKey, &m_ChattingKey, &m_InferenceKey, &m_RewardKey}) {
            if (gm && *key)
                gm->Pop(*key);
            *key = nullptr;
        }
        m_ListOfStoryData.clear();
        IndexRows();
        if (m_ListOfSelectData)
            m_ListOfSelectData->clear();
        if (m_ListOfInferenceData)
            m_ListOfInferenceData->clear();
        SingletonGameObject<T>::DisposeObject();
    }

    // ---- the virtual operations
    virtual void UpdateApplicationFocus(bool active) = 0;
    virtual void FinishEpisode(VNStoryData::kESCAPE escapeType, bool giveUp) = 0;
    virtual void PlayBGM(const VNSoundData& data) = 0;
    virtual void PlayEffect(const VNSoundData& data) = 0;
    virtual void UpdateToNext() = 0;

    // Merges a row into an accumulated row: the latest music, sound effect and background picture win; the
    // rest is the merged row's.
    virtual bool CheckFollowingData(const VNStoryData& srcData, VNStoryData& dstData, bool isSkip) {
        if (!srcData.SOUND.BGM.empty())
            dstData.SOUND.BGM = srcData.SOUND.BGM;
        if (!srcData.SOUND.SFX.empty())
            dstData.SOUND.SFX = srcData.SOUND.SFX;
        if (!srcData.BG.IMAGE_NAME.empty())
            dstData.BG = srcData.BG;
        dstData.INDEX = srcData.INDEX;
        dstData.ILLUST = srcData.ILLUST;
        dstData.SCRIPT = srcData.SCRIPT;
        dstData.SCREEN_EFFECT = srcData.SCREEN_EFFECT;
        dstData.SELECT = srcData.SELECT;
        dstData.CHARACTER = srcData.CHARACTER;
        dstData.INFERENCE = srcData.INFERENCE;
        dstData.REWARD = srcData.REWARD;
        return true;
    }
    // Called by a skip for every row it merges, in order, the row it lands on included; that last row is then
    // merged into the stage with CheckFollowingData. False ends the skip on this row. The base reads nothing
    // of the row, so passing over a row costs the skip only its index entry.
    virtual bool OnSkipRow(const VNStoryData& row) { return true; }
    virtual bool OnTouchIgnore() { return false; }
    virtual bool OnEscape() { return m_EscapeType != VNStoryData::kESCAPE::None; }

    // Follows a chosen option: nextIndex is the option's BUTTON_INDEX + 1.
    virtual bool MoveToSelect(int currentIndex, int nextIndex) {
        m_State = kSTATE::SelectTalk;
        const VNStoryData* choice = FindRow(currentIndex);
        const VNStoryData* next = FindRow(nextIndex);
        if (!choice || !next)
            return false;
        const int choiceBranch = choice->SCRIPT.SELECT_TYPE;
        if (choiceBranch != 0 && choiceBranch != next->SCRIPT.SELECT_TYPE) {
            // A choice inside a branch whose options lead out of it: go on at the next common row.
            while (next->SCRIPT.SELECT_TYPE != 0) {
                next = FindRow(++nextIndex);
                if (!next)
                    return false;
            }
            m_State = kSTATE::Talk;
        }
        return MoveToNext(nextIndex, false);
    }

    virtual void OnPlay() {}
    virtual void OnChangedAuto() {}
    virtual std::string GetText(const VNScriptData& data) { return {}; }

    // Walks the row index, not the rows: the rows merged on the way are only remembered (the last one with
    // music, with an effect, with a background picture), and the row the skip lands on is merged once over
    // those, which gives the same row as merging every row in turn.
    virtual void Skip() override {
        if (m_State == kSTATE::Select)
            return;
        const int last = LargestIndex();
        if (m_Index >= last)
            return;
        using Entry = VNRowIndex::Entry;
        const Entry* current = m_Rows.Find(m_Index);
        if (!current || current->Escape() != VNStoryData::kESCAPE::None || current->Has(Entry::kNEEDS_PLAYER))
            return;
        const int startIndex = m_Index;
        const int startBranch = current->m_Branch;
        m_EscapeType = current->Escape();
        const Entry* landing = nullptr;  // the last row merged
        const Entry* music = nullptr;
        const Entry* effect = nullptr;
        const Entry* background = nullptr;
        auto merge = [&](const Entry& row) {
            landing = &row;
            m_EscapeType = row.Escape();
            if (row.Has(Entry::kHAS_BGM))
                music = &row;
            if (row.Has(Entry::kHAS_SFX))
                effect = &row;
            if (row.Has(Entry::kHAS_BACKGROUND))
                background = &row;
            return OnSkipRow(m_ListOfStoryData[row.m_Position]);
        };
        // The walk goes one INDEX at a time; `at` is the entry of m_Index, or nothing past a gap.
        const Entry* at = current;
        auto next = [&]() -> const Entry* {
            ++m_Index;
            at = at ? m_Rows.Next(at) : nullptr;
            return at;
        };
        bool reachedGap = false;
        while (m_EscapeType == VNStoryData::kESCAPE::None) {
            const Entry* row = next();
            if (!row) {
                reachedGap = true;
                break;
            }
            if (m_State == kSTATE::SelectTalk) {
                merge(*row);
                const Entry* taken = row;
                bool joinedCommon = false;
                while (m_EscapeType == VNStoryData::kESCAPE::None) {
                    const Entry* following = next();
                    if (!following) {
                        reachedGap = true;
                        break;
                    }
                    taken = following;
                    const int branch = following->m_Branch;
                    if (branch != startBranch && branch != 0)
                        continue;  // another option's row
                    const bool ok = merge(*following);
                    if (branch == 0 || !ok) {
                        joinedCommon = branch == 0 && ok;
                        break;
                    }
                }
                if (reachedGap || taken->Has(Entry::kOPENS_CHOICE))
                    break;
                m_State = kSTATE::Talk;
                if (!joinedCommon)
                    break;
                continue;
            }
            const bool ok = merge(*row);
            if (row->Has(Entry::kNEEDS_PLAYER) || row->Has(Entry::kOPENS_CHOICE) || !ok)
                break;
        }
        if (!landing) {
            // Nothing after the current row (a gap right behind it): stay where we are.
            m_Index = startIndex;
            return;
        }
        // A gap ends the episode; stopping on the gap's number would let the next tap jump over it.
        if (reachedGap)
            m_Index = landing->m_Index;
        m_Index = std::min(m_Index, last);
        VNStoryData merged;
        if (music)
            merged.SOUND.BGM = m_ListOfStoryData[music->m_Position].SOUND.BGM;
        if (effect)
            merged.SOUND.SFX = m_ListOfStoryData[effect->m_Position].SOUND.SFX;
        if (background)
            merged.BG = m_ListOfStoryData[background->m_Position].BG;
        CheckFollowingData(m_ListOfStoryData[landing->m_Position], merged, true);
        PlayEffect(merged.SOUND);
        UpdateData(merged, true);
    }

    virtual void Play(kSCRIPT_TYPE type) {
        if (engine::Input* input = engine::Input::current())
            input->resetAxes();
        m_EscapeType = VNStoryData::kESCAPE::None;
        m_Index = 0;
        m_State = kSTATE::Talk;
        m_ScriptType = type;
        MoveToNext(1, false);
        OnPlay();
    }

    // Rebuilds the stage as it would stand at row `index`, following the options chosen before
    // (their SELECT_INDEX values).
    virtual void PlayFollowing(int index, const std::vector<int>* selectedGroups, kSCRIPT_TYPE type) {
        m_EscapeType = VNStoryData::kESCAPE::None;
        m_Index = index;
        m_ScriptType = type;
        const VNStoryData* target = FindRow(index);
        if (!target) {
            m_Index = 0;
            OnPlay();
            return;
        }
        m_State = target->SCRIPT.SELECT_TYPE != 0 ? kSTATE::SelectTalk : kSTATE::Talk;
        VNStoryData merged;
        auto merge = [&](const VNStoryData& row) {
            m_EscapeType = row.ESCAPE;
            CheckFollowingData(row, merged, false);
        };
        for (int i = 1; i <= m_Index; ++i) {
            const VNStoryData* row = FindRow(i);
            if (!row)
                continue;
            merge(*row);
            if (!selectedGroups || row->SELECT.GROUP_CODE == 0 || !m_ListOfSelectData)
                continue;
            for (const VNSelectData& entry : *m_ListOfSelectData) {
                if (entry.GROUP_CODE != row->SELECT.GROUP_CODE ||
                    std::find(selectedGroups->begin(), selectedGroups->end(), entry.SELECT_INDEX) ==
                        selectedGroups->end())
                    continue;
                i = entry.BUTTON_INDEX;
                const VNStoryData* button = FindRow(i);
                const int branch = button ? button->SCRIPT.SELECT_TYPE : 0;
                while (true) {
                    ++i;
                    if (i > m_Index || m_EscapeType != VNStoryData::kESCAPE::None)
                        break;
                    const VNStoryData* walk = FindRow(i);
                    if (!walk)
                        continue;
                    const int walkBranch = walk->SCRIPT.SELECT_TYPE;
                    if (walkBranch == branch) {
                        merge(*walk);
                    } else if (walkBranch == 0) {
                        merge(*walk);
                        break;
                    }
                }
            }
        }
        UpdateData(merged, false);
        OnPlay();
    }

    virtual bool MoveToNext(int nextIndex, bool isSkip) {
        if (OnEscape())
            return false;
        const int previousIndex = m_Index;
        m_Index = nextIndex;
        VNStoryData* row = FindRow(m_Index);
        if (!row)
            return false;
        if (m_State == kSTATE::SelectTalk) {
            const VNStoryData* previous = FindRow(previousIndex);
            const int branch = previous ? previous->SCRIPT.SELECT_TYPE : 0;
            if (branch != 0 && branch != row->SCRIPT.SELECT_TYPE) {
                // The branch has ended: step over the other options' rows.
                while (row->SCRIPT.SELECT_TYPE != 0) {
                    row = FindRow(++m_Index);
                    if (!row)
                        return false;
                }
                m_State = kSTATE::Talk;
            }
        }
        m_EscapeType = row->ESCAPE;
        UpdateData(*row, isSkip);
        return true;
    }

    // Runs the row chain. The chain keeps its own copy of the row; auto-play's -1 → 1 changes are also
    // written into the row that was passed.
    virtual void UpdateData(VNStoryData& data, bool isSkip) {
        const int generation = ++m_ChainGeneration;
        const bool inList = !m_ListOfStoryData.empty() && &data >= m_ListOfStoryData.data() &&
                            &data < m_ListOfStoryData.data() + m_ListOfStoryData.size();
        auto chain = std::make_shared<Chain>(Chain{data, inList ? &data : nullptr, isSkip, generation});
        UpdateToNext();
        PlayBGM(chain->m_Row.SOUND);
        if (!isSkip) {
            PlayEffect(chain->m_Row.SOUND);
            if (chain->m_Row.VIB != 0 && m_Vibration)
                Vibrate();
        }
        HideUI();
        if (chain->m_Row.SELECT.GROUP_CODE != 0)
            m_State = kSTATE::Select;
        StepBackground(chain);
    }

    virtual void UpdateAfterScript(const VNStoryData& data) {
        if (UIBaseSelect* select = m_Select.get();
            select && data.SELECT.GROUP_CODE != 0 && m_ListOfSelectData) {
            std::vector<VNSelectData> entries;
            for (const VNSelectData& entry : *m_ListOfSelectData) {
                if (entry.GROUP_CODE == data.SELECT.GROUP_CODE)
                    entries.push_back(entry);
            }
            if (entries.empty())
                engine::logWarning("No options for the choice group " +
                                   std::to_string(data.SELECT.GROUP_CODE));
            select->UpdateUI(entries, data.SELECT.TIME_LIMIT);
        }
        if (UIBaseInference* inference = m_Inference.get();
            inference && data.INFERENCE.GROUP_CODE != 0 && m_ListOfInferenceData) {
            std::vector<VNInferenceData> areas;
            for (const VNInferenceData& area : *m_ListOfInferenceData) {
                if (area.GROUP_CODE == data.INFERENCE.GROUP_CODE)
                    areas.push_back(area);
            }
            inference->UpdateUI(data.INFERENCE.IMAGE_NAME, areas);
        }
        if (UIBaseReward* reward = m_Reward.get(); reward && !data.REWARD.IsEmpty())
            reward->UpdateUI(data.REWARD);
    }

    virtual bool IsEnableDirection() {
        bool any = false;
        ForEachDirectionLayer([&any](UIBaseVNLayer* layer) { any = any || layer->IsEnableDirection(); });
        return any;
    }

    // Finishes the running layer of highest priority; true only when nothing above the text was running.
    virtual bool FinishDirection() {
        if (auto* layer = m_Background.get(); layer && layer->IsEnableDirection()) {
            layer->FinishDirection();
            return false;
        }
        if (auto* layer = m_ScreenEffect.get(); layer && layer->IsEnableDirection())
            layer->FinishDirection();
        if (auto* layer = m_Character.get(); layer && layer->IsEnableDirection()) {
            layer->FinishDirection();
            return false;
        }
        if (auto* layer = m_Illust.get(); layer && layer->IsEnableDirection()) {
            layer->FinishDirection();
            return false;
        }
        if (auto* layer = m_Script.get(); layer && layer->IsEnableDirection())
            layer->FinishDirection();
        if (auto* layer = m_Chatting.get(); layer && layer->IsEnableDirection())
            layer->FinishDirection();
        return true;
    }

    virtual void HideUI() {
        for (UIBaseVNLayer* layer :
             {static_cast<UIBaseVNLayer*>(m_Character.get()), static_cast<UIBaseVNLayer*>(m_Illust.get()),
              static_cast<UIBaseVNLayer*>(m_Script.get()), static_cast<UIBaseVNLayer*>(m_Chatting.get())}) {
            if (layer)
                layer->Hide();
        }
    }

    UIBaseBackground* BackgroundLayer() const { return m_Background.get(); }
    UIBaseCharacter* CharacterLayer() const { return m_Character.get(); }
    UIBaseScript* ScriptLayer() const { return m_Script.get(); }
    UIBaseIllust* IllustLayer() const { return m_Illust.get(); }
    UIBaseScreenEffect* ScreenEffectLayer() const { return m_ScreenEffect.get(); }
    UIBaseSelect* SelectLayer() const { return m_Select.get(); }

protected:
    // The row of the choice at which an option was offered, or 0.
    int GetLastSelectIndex(int selectIndex) const {
        if (!m_ListOfSelectData)
            return 0;
        for (const VNSelectData& entry : *m_ListOfSelectData) {
            if (entry.SELECT_INDEX != selectIndex)
                continue;
            for (const VNStoryData& row : m_ListOfStoryData) {
                if (row.SELECT.GROUP_CODE == entry.GROUP_CODE)
                    return row.INDEX;
            }
            return 0;
        }
        return 0;
    }

    int LargestIndex() const { return m_Rows.LargestIndex(); }

    // Rows are found by INDEX through the row index (at their offset, else a search; never a scan).
    const VNStoryData* FindRow(int index) const {
        const VNRowIndex::Entry* entry = m_Rows.Find(index);
        return entry ? &m_ListOfStoryData[entry->m_Position] : nullptr;
    }
    void IndexRows() { m_Rows.Build(m_ListOfStoryData); }
    VNStoryData* FindRow(int index) {
        return const_cast<VNStoryData*>(static_cast<const VNScriptManager*>(this)->FindRow(index));
    }

    virtual void Vibrate() { UtilManager::Instance()->Vibrator(); }

    void update() override {
        if (m_State != kSTATE::Talk && m_State != kSTATE::SelectTalk)
            return;
        engine::Input* input = engine::Input::current();
        if (!input || m_Auto != kAUTO::None)
            return;
        if (input->pointerDown() && !OnTouchIgnore()) {
            m_IsTouch = true;
            const engine::Vec2 p = input->pointerPosition();
            m_PrevTouchPos = {p.x, p.y, 0};
        }
    }

    void lateUpdate() override {
        if (m_State != kSTATE::Talk && m_State != kSTATE::SelectTalk)
            return;
        if (m_Auto != kAUTO::None) {
            if (!OnTouchIgnore() && !IsEnableDirection()) {
                if (!MoveToNext(m_Index + 1, false))
                    Auto(kAUTO::None);
            }
            return;
        }
        engine::Input* input = engine::Input::current();
        if (!m_IsTouch || !input)
            return;
        if (input->pointerHeld() &&
            std::fabs(input->pointerPosition().x - m_PrevTouchPos.x) >= kTOUCH_CANCEL_DISTANCE) {
            m_IsTouch = false;
            return;
        }
        if (!input->pointerUp())
            return;
        m_IsTouch = false;
        if (OnTouchIgnore())
            return;
        if (IsEnableDirection())
            FinishDirection();
        else if (!MoveToNext(m_Index + 1, false))
            FinishEpisode(m_EscapeType, false);
    }

    std::vector<VNStoryData> m_ListOfStoryData;
    VNRowIndex m_Rows;  // the rows by INDEX, with what a skip needs of each
    std::optional<std::vector<VNSelectData>> m_ListOfSelectData;
    std::optional<std::vector<VNInferenceData>> m_ListOfInferenceData;
    engine::Weak<UIBaseBackground> m_Background;
    engine::Weak<UIBaseCharacter> m_Character;
    engine::Weak<UIBaseScreenEffect> m_ScreenEffect;
    engine::Weak<UIBaseIllust> m_Illust;
    engine::Weak<UIBaseVNDebug> m_Debug;
    engine::Weak<UIBaseSelect> m_Select;
    engine::Weak<UIBaseScript> m_Script;
    engine::Weak<UIBaseChatting> m_Chatting;
    engine::Weak<UIBaseInference> m_Inference;
    engine::Weak<UIBaseReward> m_Reward;
    VNStoryData::kESCAPE m_EscapeType = VNStoryData::kESCAPE::None;
    int m_Index = 0;
    kSTATE m_State = kSTATE::None;
    kSCRIPT_TYPE m_ScriptType = kSCRIPT_TYPE::None;
    kAUTO m_Auto = kAUTO::None;
    bool m_IsTouch = false;
    bool m_Vibration = true;
    engine::Vec3 m_PrevTouchPos;

private:
    struct Chain {
        VNStoryData m_Row;
        VNStoryData* m_Origin;  // the list row passed to UpdateData, if it was one (valid while current)
        bool m_IsSkip;
        int m_Generation;
    };
    using ChainPtr = std::shared_ptr<Chain>;

    template <class L>
    L* Register(const std::string& path, const engine::TypeInfo*& key) {
        GameManager* gm = GameManager::Instance();
        gm->Push<L>(path);
        L* layer = gm->GetObject<L>();
        key = layer ? &L::staticType() : nullptr;
        if (!layer) {
            engine::logError("No stage layer at " + path);
            return nullptr;
        }
        layer->Hide();
        layer->EnableDirection(false);
        return layer;
    }

    // A callback of an older row (or of a row before DisposeState) must not move the stage on.
    bool IsCurrent(const ChainPtr& chain) const { return chain->m_Generation == m_ChainGeneration; }
    bool AutoOn() const { return m_Auto != kAUTO::None; }
    void WriteBack(const ChainPtr& chain, const std::function<void(VNStoryData&)>& change) {
        change(chain->m_Row);
        if (chain->m_Origin)
            change(*chain->m_Origin);
    }
    // Each step's callback keeps the chain alive and is a no-op once a newer row has started.
    Action Next(const ChainPtr& chain, void (VNScriptManager::*step)(const ChainPtr&)) {
        engine::Weak<VNScriptManager> self(this);
        return [self, chain, step]() {
            VNScriptManager* player = self.get();
            if (player && player->IsCurrent(chain))
                (player->*step)(chain);
        };
    }

    void StepBackground(const ChainPtr& chain) {
        UIBaseBackground* layer = m_Background.get();
        if (!layer)
            return StepDebug(chain);
        if (AutoOn() && chain->m_Row.BG.DURATION == kLIMITED_DURATION)
            WriteBack(chain, [](VNStoryData& row) { row.BG.DURATION = kDEFAULT_DURATION; });
        layer->UpdateUI(chain->m_Row.BG, Next(chain, &VNScriptManager::StepDebug));
    }
    void StepDebug(const ChainPtr& chain) {
        if (UIBaseVNDebug* layer = m_Debug.get())
            layer->UpdateUI(chain->m_Row, LargestIndex(), Next(chain, &VNScriptManager::StepCharacters));
        else
            StepCharacters(chain);
    }
    void StepCharacters(const ChainPtr& chain) {
        if (UIBaseScreenEffect* effect = m_ScreenEffect.get()) {
            if (AutoOn() && chain->m_Row.SCREEN_EFFECT.DURATION == kLIMITED_DURATION)
                WriteBack(chain, [](VNStoryData& row) { row.SCREEN_EFFECT.DURATION = kDEFAULT_DURATION; });
            effect->UpdateUI(chain->m_Row.SCREEN_EFFECT);
            if (!IsCurrent(chain))
                return;
        }
        if (UIBaseCharacter* layer = m_Character.get())
            layer->UpdateUI(chain->m_Row.CHARACTER, chain->m_Row.SCRIPT.NAME_CODE,
                            Next(chain, &VNScriptManager::StepIllust));
        else
            StepIllust(chain);
    }
    void StepIllust(const ChainPtr& chain) {
        UIBaseIllust* layer = m_Illust.get();
        if (!layer)
            return StepText(chain);
        if (AutoOn()) {
            WriteBack(chain, [](VNStoryData& row) {
                for (VNIllustData& illust : row.ILLUST) {
                    if (illust.DURATION == kLIMITED_DURATION)
                        illust.DURATION = kDEFAULT_DURATION;
                }
            });
        }
        layer->UpdateUI(chain->m_Row.INDEX, chain->m_Row.ILLUST, Next(chain, &VNScriptManager::StepText));
    }
    void StepText(const ChainPtr& chain) {
        if (m_ScriptType == kSCRIPT_TYPE::Chatting) {
            if (UIBaseChatting* layer = m_Chatting.get())
                layer->UpdateUI(chain->m_Row.SCRIPT, Next(chain, &VNScriptManager::StepAfterScript));
            else
                StepAfterScript(chain);
        } else if (m_ScriptType == kSCRIPT_TYPE::Script) {
            if (UIBaseScript* layer = m_Script.get())
                layer->UpdateUI(chain->m_Row.SCRIPT, chain->m_IsSkip,
                                Next(chain, &VNScriptManager::StepAfterScript));
            else
                StepAfterScript(chain);
        }
    }
    void StepAfterScript(const ChainPtr& chain) {
        chain->m_Origin = nullptr;
        UpdateAfterScript(chain->m_Row);
    }

    template <class F>
    void ForEachLayer(F f) {
        for (UIBaseVNLayer* layer :
             {static_cast<UIBaseVNLayer*>(m_Background.get()), static_cast<UIBaseVNLayer*>(m_Character.get()),
              static_cast<UIBaseVNLayer*>(m_ScreenEffect.get()), static_cast<UIBaseVNLayer*>(m_Illust.get()),
              static_cast<UIBaseVNLayer*>(m_Debug.get()), static_cast<UIBaseVNLayer*>(m_Select.get()),
              static_cast<UIBaseVNLayer*>(m_Script.get()), static_cast<UIBaseVNLayer*>(m_Chatting.get()),
              static_cast<UIBaseVNLayer*>(m_Inference.get()), static_cast<UIBaseVNLayer*>(m_Reward.get())}) {
            if (layer)
                f(layer);
        }
    }
    template <class F>
    void ForEachDirectionLayer(F f) {
        for (UIBaseVNLayer* layer :
             {static_cast<UIBaseVNLayer*>(m_Background.get()),
              static_cast<UIBaseVNLayer*>(m_ScreenEffect.get()),
              static_cast<UIBaseVNLayer*>(m_Character.get()), static_cast<UIBaseVNLayer*>(m_Illust.get()),
              static_cast<UIBaseVNLayer*>(m_Select.get()), static_cast<UIBaseVNLayer*>(m_Script.get()),
              static_cast<UIBaseVNLayer*>(m_Chatting.get()), static_cast<UIBaseVNLayer*>(m_Inference.get()),
              static_cast<UIBaseVNLayer*>(m_Reward.get())}) {
            if (layer)
                f(layer);
        }
    }

    const engine::TypeInfo* m_BackgroundKey = nullptr;
    const engine::TypeInfo* m_CharacterKey = nullptr;
    const engine::TypeInfo* m_ScreenEffectKey = nullptr;
    const engine::TypeInfo* m_IllustKey = nullptr;
    const engine::TypeInfo* m_DebugKey = nullptr;
    const engine::TypeInfo* m_SelectKey = nullptr;
    const engine::TypeInfo* m_ScriptKey = nullptr;
    const engine::TypeInfo* m_ChattingKey = nullptr;
    const engine::TypeInfo* m_InferenceKey = nullptr;
    const engine::TypeInfo* m_RewardKey = nullptr;
    int m_ChainGeneration = 0;
};

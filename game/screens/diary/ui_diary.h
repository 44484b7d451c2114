#pragma once
// The diary, one of the lobby's pages: a tab per character of the character table; for the selected one a
// profile, the ending illustration (open once that ending has been reached), two date illustrations (open
// once the dates have been played) and the character's memories, bought with stones and played from here.
// A check mark shows that the hidden ending has been reached; its button replays it.
#include <array>
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "game/frame/s_layer.h"
#include "game/screens/diary/diary_rules.h"
#include "game/tables/constants.h"
#include "game/tables/table_records.h"

namespace engine::ui {
class Grid;
class Label;
class Sprite;
}  // namespace engine::ui

class UIDiaryTab : public SObject {
    ENGINE_COMPONENT(UIDiaryTab, SObject)
public:
    static constexpr int kWIDTH = 110;
    static constexpr int kHEIGHT = 60;
    engine::ui::Sprite* m_SpriteOfInactive = nullptr;
    engine::ui::Sprite* m_SpriteOfActive = nullptr;
    int m_CharacterIndex = 0;

    void UpdateUI(int characterIndex);
    bool IsOn() const { return m_IsOn; }
    void SetOn(bool isOn);
    // Switches this tab on (the others off) and has the diary refresh.
    void OnTouch();
    void DisposeObject() override;

private:
    bool m_IsOn = false;
};

class UIDiaryMemoryButton : public SObject {
    ENGINE_COMPONENT(UIDiaryMemoryButton, SObject)
public:
    using kSTATUS = DiaryRules::kMEMORY_STATUS;

    engine::GameObject* m_RootOfPurchased = nullptr;
    engine::GameObject* m_RootOfSale = nullptr;
    engine::GameObject* m_RootOfLock = nullptr;
    engine::ui::Label* m_LabelOfPurchased = nullptr;
    engine::ui::Label* m_LabelOfSale = nullptr;
    engine::ui::Label* m_LabelOfLock = nullptr;
    DirectionData m_Data;
    kSTATUS m_Status = kSTATUS::None;

    void UpdateUI(const DirectionData& data, int order);
    // Bought: start and play it. On sale: the purchase popup, or the stone popup when the price is not held.
    // Locked: the toast of what it needs.
    void OnTouch();
    void DisposeObject() override;
};

class UIDiary : public SLayer {
    ENGINE_COMPONENT(UIDiary, SLayer)
public:
    enum class kNOTIFY { Refresh = 0, ForceRefresh = 1, RevertTab = 2 };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, Refresh, ForceRefresh, RevertTab)

    static constexpr int kNIGHT1_INDEX = DiaryRules::kNIGHT1_INDEX;
    static constexpr int kNIGHT2_INDEX = DiaryRules::kNIGHT2_INDEX;

    engine::ui::Grid* m_GridOfTab = nullptr;
    engine::GameObject* m_CheckOfHiddenEnding = nullptr;
    engine::GameObject* m_RootOfInfo = nullptr;
    engine::ui::Sprite* m_SpriteOfProfile = nullptr;
    engine::ui::Label* m_LabelOfName = nullptr;
    engine::ui::Label* m_LabelOfAge = nullptr;
    engine::ui::Label* m_LabelOfHeight = nullptr;
    engine::ui::Label* m_LabelOfPosition = nullptr;
    // On the page, not filled by the game.
    engine::ui::Label* m_LabelOfLike = nullptr;
    engine::ui::Label* m_LabelOfDislike = nullptr;
    engine::ui::Label* m_LabelOfMemo = nullptr;
    engine::GameObject* m_RootOfReward = nullptr;
    engine::ui::Sprite* m_SpriteOfIllust = nullptr;
    std::array<engine::ui::Sprite*, 2> m_SpriteOfNight{};
    // Sprite names of the date pictures with "{0}" for the character index.
    std::array<std::string, 2> m_ArrayOfNightOpenFormat;
    std::array<std::string, 2> m_ArrayOfNightCloseFomart;
    engine::ui::Grid* m_GridOfMemory = nullptr;
    int m_CharacterIndex = 0;
    std::vector<UIDiaryTab*> m_ListOfTab;
    std::vector<UIDiaryMemoryButton*> m_ListOfMemory;

    void Initialization() override;
    void Notify(EnumValue value) override;
    void Refresh(bool isForce);
    // Switches the tab of `characterIndex` on and the others off.
    void SelectTab(int characterIndex);

    void OnTouchIllust();
    void OnTouchNightIllust1() { OnTouchNight(kNIGHT1_INDEX); }
    void OnTouchNightIllust2() { OnTouchNight(kNIGHT2_INDEX); }
    void OnTouchHiddenEnding();
    void DisposeObject() override;

    // The character's ending has been reached in some round.
    bool IsEndingReached(int characterIndex) const;
    bool IsHiddenEndingReached() const;

private:
    void OnTouchNight(int n);
    void UpdateProfile();
    void UpdateIllust();
    void UpdateMemory();
    void ReturnMemories();
    // Pushes the fade; when it ends, the illustration viewer, given its picture by `show`.
    void OpenViewer(std::function<void(class UIDiaryIllust*)> show);
};

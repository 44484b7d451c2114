/*
 * UIEpisode holds its UIChapter pages by zero-based index, and a page holds its episode buttons
 * and the scroll view that brings one of them into sight. The methods check widget pointers before
 * use, so a layout may leave labels and roots out. The chapter on show is no field: Chapter() and
 * SetChapter() read and write a preference, which ChapterButton also compares itself with.
 */
#pragma once
// The episode list: one chapter page at a time of episode buttons in their states, a chapter selector, and
// the progress bar above it. From a button the player enters, replays or moves the story.
#include <array>
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "game/frame/s_layer.h"
#include "game/frame/s_object.h"
#include "game/screens/episode/episode_rules.h"
#include "game/tables/table_records.h"

namespace engine::ui {
class Label;
class Sprite;
class ScrollView;
class Panel;
}  // namespace engine::ui

// One entry of a chapter page. RefreshButton turns the direction record into m_State and then into
// widgets, while OnTouch decides from the record itself and not from m_State.
class UIEpisodeButton : public SObject {
    ENGINE_COMPONENT(UIEpisodeButton, SObject)
public:
    static constexpr int kTEXT_NOT_PLAYED = 2066;

    // Key into the direction table, also handed to EpisodeEntry on entering.
    int dir_seq_index = 0;     // layout
    int criticalSceneNum = 0;  // layout
    static constexpr int kTEXT_ENDINGS = 20039;
    static constexpr int kTEXT_DATE = 20091;

    engine::ui::Label* m_LabelOfNumber = nullptr;
    engine::ui::Label* m_LabelOfTitle = nullptr;
    engine::GameObject* m_RootOfClear = nullptr;
    engine::GameObject* m_RootOfNext = nullptr;
    engine::GameObject* m_RootOfLock = nullptr;
    engine::GameObject* m_RootOfCount = nullptr;
    engine::ui::Label* m_LabelOfCount = nullptr;
    // Cached by the first RefreshButton or OnTouch that finds a record. Not owned, and cleared on
    // dispose so that the next use looks it up again.
    const DirectionData* dirData = nullptr;
    // Filled by UIEpisode::Initialization and used only to find the button to scroll to; touches
    // read the scene from dirData.
    int SCENE_NUMBER = 0;

    void RefreshButton();
    void OnTouch();
    // The bundle text of the button's title: the episode's own, or the kind's for dates and endings.
    static int TitleTextOf(const DirectionData& data);
    // Holds the result of the last RefreshButton that found a record; until then it is
    // default-constructed.
    const EpisodeButtonState& State() const { return m_State; }
    void DisposeObject() override { dirData = nullptr; }

private:
    void Enter();
    void OpenChangePopup();
    void TouchCritical();
    EpisodeButtonState m_State;
};

class UIChapter : public SObject {
    ENGINE_COMPONENT(UIChapter, SObject)
public:
    engine::ui::ScrollView* m_ScrollView = nullptr;
    std::vector<UIEpisodeButton*> episodeBtns;
    void DisposeObject() override { episodeBtns.clear(); }

protected:
    void onCreate() override {}
};

class ChapterButton : public SObject {
    ENGINE_COMPONENT(ChapterButton, SObject)
public:
    // Zero-based, compared directly with UIEpisode::Chapter().
    int btnChapter = 0;  // layout
    engine::GameObject* m_Selected = nullptr;
    void RefreshButton();
    void DisposeObject() override {}
};

class UIEpisode : public SLayer {
    ENGINE_COMPONENT(UIEpisode, SLayer)
public:
    enum class kNOTIFY { Refresh = 0, CheckEpisodeReward = 1 };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, Refresh, CheckEpisodeReward)
    static constexpr const char* kPREF_CHAPTER = "Chapter";
    static constexpr float kSPRING_STRENGTH = 8;

    engine::ui::Label* m_LabelOfChapter = nullptr;
    engine::GameObject* m_ChapterSelector = nullptr;
    std::vector<ChapterButton*> m_ChapterButtons;
    std::vector<UIChapter*> chapters;
    // Bundle text ids by zero-based chapter: chapter 2 is titled with 1072. A page past the end of
    // this array would leave the label as it was.
    std::array<int, 4> chapterStrCode{1070, 1071, 1072, 1073};

    static int Chapter();
    static void SetChapter(int chapter);

    void Initialization() override;
    void Show() override;
    void Hide() override;
    void Notify(EnumValue value) override;
    void OnEscapeEvent() override;
    void DisposeObject() override;

    void SelectChapter(int chapter);
    void RefreshButtons();
    void CheckEpisodeReward();
    void OnTouchChapter();
    void OnTouchChapterSelectBtn(const std::string& btnName);
    // Follows the saved preference, so its result changes as soon as SetChapter is called.
    UIChapter* ShownChapter() const;

private:
    void BringIntoView(UIChapter* page);
};

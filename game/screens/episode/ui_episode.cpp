/*
 * Runs the episode list and the touches on its buttons. The chapter on show is kept only as a
 * saved preference: SelectChapter finds the old page through it, swaps pages, writes the new index
 * and then refreshes the buttons. A button builds its state from its own direction record and the
 * next one in the story. A touch compares that record with the user's current scene and either
 * enters the episode, opens the change popup, or goes through the critical, ending or date
 * screens.
 */
#include "game/screens/episode/ui_episode.h"

#include <charconv>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "game/frame/enum_extension.h"
#include "game/frame/game_manager.h"
#include "game/frame/preference_manager.h"
#include "game/screens/episode/episode_entry.h"
#include "game/screens/episode/ui_episode_change_popup.h"
#include "game/screens/episode/ui_episode_reward_popup.h"
#include "game/screens/episode/ui_special.h"
#include "game/screens/episode/ui_story_progress.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/services/event_log.h"
#include "game/tables/constants.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

namespace {

int UserScene() {
    const StoryData* story = DataManager::Instance().UserStoryData();
    return story ? story->SCENE_NUMBER : 0;
}

}  // namespace

// ---- UIEpisodeButton ----

void UIEpisodeButton::RefreshButton() {
    // The record is looked up on first use and kept until DisposeObject clears it. A lookup that
    // gave null is tried again on the next call.
    if (!dirData)
        dirData = LobbyLinks::Get().m_GetDirectionData(dir_seq_index);
    if (!dirData)
        return;  // not in the direction table: the button is left as it is
    const DirectionData* next = LobbyLinks::Get().m_GetNextDirectionData();
    m_State = EpisodeRules::ButtonState(*dirData, next, criticalSceneNum);
    // m_State is already replaced here, so State() reports the unlisted result while the labels
    // and roots keep what they showed before.
    if (!m_State.m_IsListed)
        return;
    if (m_LabelOfNumber)
        m_LabelOfNumber->setText(engine::format("{0:00}", m_State.m_Number));
    if (m_LabelOfTitle)
        m_LabelOfTitle->setText(TextManager::Instance()->GetBundleText(TitleTextOf(*dirData)));
    if (m_RootOfClear)
        m_RootOfClear->setActive(m_State.m_IsCleared);
    if (m_RootOfNext)
        m_RootOfNext->setActive(m_State.m_IsNext);
    if (m_RootOfLock)
        m_RootOfLock->setActive(m_State.m_IsLocked);
    if (m_RootOfCount)
        m_RootOfCount->setActive(m_State.m_IsCountVisible);
    // With 2 of 4 cleared this reads "2/4". The text is set even while the count root is hidden.
    if (m_LabelOfCount)
        m_LabelOfCount->setText(engine::format("{0}/{1}", m_State.m_ClearCount, m_State.m_ClearTotal));
}

int UIEpisodeButton::TitleTextOf(const DirectionData& data) {
    // A date button stands for its four variants and an ending button for all endings.
    switch (data.TYPE) {
        case DirectionData::kTYPE::Special:
            return kTEXT_DATE;
        case DirectionData::kTYPE::Ending:
            return kTEXT_ENDINGS;
        default:
            return data.STRING_INDEX;
    }
}

void UIEpisodeButton::OnTouch() {
    if (!dirData)
        dirData = LobbyLinks::Get().m_GetDirectionData(dir_seq_index);
    if (!dirData)
        return;
    // The current scene passes even if it was not played yet; another scene must have been played,
    // or the touch ends in a toast.
    const bool isCurrent = UserScene() == dirData->SCENE_NUMBER.CURRENT;
    if (!isCurrent && !EpisodeRules::WasPlayed(*dirData)) {
        LobbyFeedback::ShowToast(kTEXT_NOT_PLAYED);
        return;
    }
    switch (dirData->TYPE) {
        case DirectionData::kTYPE::Prologue:
        case DirectionData::kTYPE::Main:
            if (isCurrent)
                Enter();
            else
                OpenChangePopup();
            break;
        case DirectionData::kTYPE::Critical:
            TouchCritical();
            break;
        case DirectionData::kTYPE::Ending:
            // The effect plays whether or not the ending layer is built; only the push depends on
            // that check.
            LobbyFeedback::PlayEffect(kSFX::EPISODE);
            if (GameManager::IsBuilt(Constants::kPATH_UI_ENDING))
                GameManager::Instance()->PushLayer(Constants::kPATH_UI_ENDING, nullptr);
            break;
        case DirectionData::kTYPE::Special:
            if (isCurrent) {
                LobbyFeedback::PlayEffect(kSFX::EPISODE);
                UISpecial::Open(*dirData);
            } else {
                OpenChangePopup();
            }
            break;
        default:
            break;
    }
}

// Clothes conditions decide the route. The first one that differs from the worn clothes opens the
// critical popup with no callback, so the touch ends there. If there are some and all match, the
// episode goes on without that popup. If there are none, the popup gets a callback that goes on.
// For example, with clothes 3 worn, a condition of 3 proceeds and a condition of 5 stops. Missing
// user data counts as wearing 0.
void UIEpisodeButton::TouchCritical() {
    const DirectionData* entry = dirData;
    const int scene = entry->SCENE_NUMBER.CURRENT;
    const bool isCurrent = UserScene() == scene;
    const UserData* user = DataManager::Instance().GetUserData();
    const int worn = user ? user->CLOTHES_INDEX : 0;
    bool hasClothes = false;
    for (const IfData& condition : entry->IF) {
        if (condition.NEED_TYPE != IfData::kTYPE::Clothes)
            continue;
        if (condition.NEED_INDEX != worn) {
            LobbyLinks::Get().m_ShowCriticalPopup(scene, true, nullptr);
            return;
        }
        hasClothes = true;
    }
    if (hasClothes) {
        if (isCurrent)
            Enter();
        else
            OpenChangePopup();
        return;
    }
    // The callback may run after the button is gone, hence the weak reference. isCurrent is the
    // answer at the time of the touch and is not worked out again.
    engine::Weak<UIEpisodeButton> self(this);
    LobbyLinks::Get().m_ShowCriticalPopup(scene, false, [self, isCurrent] {
        UIEpisodeButton* button = self.get();
        if (!button)
            return;
        if (isCurrent)
            button->Enter();
        else
            button->OpenChangePopup();
    });
}

// Hiding the list and the lobby is left to the callback handed to EpisodeEntry rather than done
// straight after the call.
void UIEpisodeButton::Enter() {
    EpisodeEntry::Enter(dir_seq_index, [] { EpisodeEntry::HideListAndLobby(); });
}

void UIEpisodeButton::OpenChangePopup() {
    // dirData must be set before this is called, as OnTouch ensures. The record pointer is
    // captured instead of the button, so filling the popup does not need the button to be alive.
    const DirectionData* entry = dirData;
    GameManager::Instance()->Push<UIEpisodeChangePopup>(
        ActionOf<UIEpisodeChangePopup*>([entry](UIEpisodeChangePopup* popup) { popup->UpdateUI(*entry); }),
        Constants::kPATH_UI_EPISODE_CHANGE_POPUP);
}

// ---- ChapterButton ----

void ChapterButton::RefreshButton() {
    if (m_Selected)
        m_Selected->setActive(btnChapter == UIEpisode::Chapter());
}

// ---- UIEpisode ----

int UIEpisode::Chapter() {
    return PreferenceManager::Instance()->LoadInt(kPREF_CHAPTER, 0);
}

void UIEpisode::SetChapter(int chapter) {
    PreferenceManager::Instance()->SaveInt(kPREF_CHAPTER, chapter);
}

void UIEpisode::Initialization() {
    SLayer::Initialization();
    GameManager::Instance()->Push<UIStoryProgress>(Constants::kPATH_UI_STORY_PROGRESS);
    const int chapter = Chapter();
    // Valid chapters are 0 to 3, matching the four entries of chapterStrCode; a saved 4 or -1 goes
    // back to 0.
    if (chapter < 0 || chapter > 3)
        SetChapter(0);
    for (UIChapter* page : chapters) {
        if (!page)
            continue;
        // Each button gets its scene number up front so that BringIntoView can match without a
        // table lookup. A button with no record keeps its old value.
        for (UIEpisodeButton* button : page->episodeBtns) {
            if (const DirectionData* d = LobbyLinks::Get().m_GetDirectionData(button->dir_seq_index))
                button->SCENE_NUMBER = d->SCENE_NUMBER.CURRENT;
        }
    }
    if (m_ChapterSelector)
        m_ChapterSelector->setActive(false);
}

void UIEpisode::Show() {
    // SelectChapter hides only the page of the saved chapter, so any other page left active has to
    // be switched off here.
    for (UIChapter* page : chapters)
        if (page)
            page->CacheGameObject().setActive(false);
    SLayer::Show();
    const DirectionData* next = LobbyLinks::Get().m_GetNextDirectionData();
    // CHAPTER counts from 1 and pages from 0, so CHAPTER 3 opens page 2. With no next episode the
    // saved chapter is used.
    SelectChapter(next ? next->CHAPTER - 1 : Chapter());
    // Sent after SelectChapter because Chapter() reads the preference that call has just written.
    EventLog::Instance().Emit({"episode-list", 0, {{"chapter", static_cast<std::int64_t>(Chapter())}}});
    const std::deque<ItemQtyData> rewards = LobbyLinks::Get().m_TakeClearRewards();
    // Clear rewards come first. The episode reward is checked only when there are none, so one
    // Show does not open both popups.
    if (!rewards.empty())
        LobbyLinks::Get().m_ShowItemPopup(rewards);
    else
        CheckEpisodeReward();
    GameManager::Instance()->Show<UIStoryProgress>();
    LobbyFeedback::PlayLobbyBGM();
}

void UIEpisode::Hide() {
    SLayer::Hide();
    GameManager::Instance()->Hide<UIStoryProgress>();
}

// Gives null both for a saved index outside the pages and for an empty slot.
UIChapter* UIEpisode::ShownChapter() const {
    const int chapter = Chapter();
    if (chapter < 0 || chapter >= static_cast<int>(chapters.size()))
        return nullptr;
    return chapters[static_cast<size_t>(chapter)];
}

void UIEpisode::SelectChapter(int chapter) {
    // An index without a page returns before anything changes, leaving the shown page and the
    // saved chapter as they were.
    if (chapter < 0 || chapter >= static_cast<int>(chapters.size()) ||
        !chapters[static_cast<size_t>(chapter)])
        return;
    // The old page must be hidden before SetChapter, since ShownChapter reads the saved index, and
    // before the new page is activated. Selecting the page already on show thus turns it off and
    // on again, and it ends up visible.
    if (UIChapter* old = ShownChapter())
        old->CacheGameObject().setActive(false);
    if (m_LabelOfChapter && chapter < static_cast<int>(chapterStrCode.size()))
        m_LabelOfChapter->setText(
            TextManager::Instance()->GetBundleText(chapterStrCode[static_cast<size_t>(chapter)]));
    chapters[static_cast<size_t>(chapter)]->CacheGameObject().setActive(true);
    // Saved before the refresh, because RefreshButtons finds its page through the preference.
    SetChapter(chapter);
    RefreshButtons();
}

void UIEpisode::RefreshButtons() {
    UIChapter* page = ShownChapter();
    if (!page)
        return;
    // Buttons to refresh come from the page's object hierarchy, while BringIntoView walks
    // episodeBtns; a button has to be in both to be refreshed and scrolled to.
    for (UIEpisodeButton* button : page->CacheGameObject().getComponentsInChildren<UIEpisodeButton>())
        button->RefreshButton();
    BringIntoView(page);
}

// Scrolls to the first button whose scene is the user's current one, and only if the panel does
// not already show it. The target is the button's local y negated: a button at y -600 springs the
// view to 600.
void UIEpisode::BringIntoView(UIChapter* page) {
    if (!page->m_ScrollView)
        return;
    const int scene = UserScene();
    for (UIEpisodeButton* button : page->episodeBtns) {
        if (button->SCENE_NUMBER != scene)
            continue;
        auto* panel = page->m_ScrollView->gameObject().getComponent<engine::ui::Panel>();
        if (panel && !panel->isVisible(button->CacheTransform().position()))
            page->m_ScrollView->springTo({0, -button->CacheTransform().localPosition().y}, kSPRING_STRENGTH);
        return;
    }
}

void UIEpisode::CheckEpisodeReward() {
    if (DataManager::Instance().IsEarnEpisodeReward())
        GameManager::Instance()->Push<UIEpisodeRewardPopup>(Constants::kPATH_UI_EPISODE_REWARD_POPUP);
}

// Values that do not parse as kNOTIFY are ignored. The else branch stands for CheckEpisodeReward,
// so a new enumerator would need its own case.
void UIEpisode::Notify(EnumValue value) {
    const auto notify = EnumExtension::Parse<kNOTIFY>(value);
    if (!notify)
        return;
    if (*notify == kNOTIFY::Refresh)
        RefreshButtons();
    else
        CheckEpisodeReward();
}

void UIEpisode::OnEscapeEvent() {
    GameManager* gm = GameManager::Instance();
    // The lobby is shown before anything is popped, and this layer is popped last, with no member
    // used afterwards.
    gm->Show<UILobby>();
    LobbyFeedback::PlayEffect(kSFX::CANCEL);
    gm->Pop<UIStoryProgress>();
    gm->Pop<UIEpisode>();
}

void UIEpisode::OnTouchChapter() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    if (!m_ChapterSelector)
        return;
    const bool open = !m_ChapterSelector->activeSelf();
    m_ChapterSelector->setActive(open);
    // The selection marks are brought up to date only on opening, since the saved chapter may have
    // changed while the selector was closed.
    if (open)
        for (ChapterButton* button : m_ChapterSelector->getComponentsInChildren<ChapterButton>())
            button->RefreshButton();
}

void UIEpisode::OnTouchChapterSelectBtn(const std::string& btnName) {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    int chapter = 0;
    // The name must start with the zero-based chapter number: "2" gives page 2, and so does "2_b",
    // because trailing characters are not checked. "b2" fails and is logged. A number without a
    // page still closes the selector, and SelectChapter then ignores it.
    const auto [end, error] = std::from_chars(btnName.data(), btnName.data() + btnName.size(), chapter);
    if (error != std::errc{}) {
        engine::logWarning("Not a chapter button : " + btnName);
        return;
    }
    if (m_ChapterSelector)
        m_ChapterSelector->setActive(false);
    SelectChapter(chapter);
}

void UIEpisode::DisposeObject() {
    // Clearing drops the pointers only; the pages and buttons are not deleted here.
    chapters.clear();
    m_ChapterButtons.clear();
    SLayer::DisposeObject();
}

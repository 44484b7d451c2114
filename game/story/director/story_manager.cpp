/*
 * Takes the player into an episode: the next one by progress, a chosen one, a replay, an ending, a
 * gift story, the local prologue or a given row. An entry method copies the chosen table row into
 * m_CurrentDirection, loads its script through LoadStoryData and starts playback, in some cases
 * only after a server answer or the logo. m_CurrentDirection must be set before LoadStoryData or
 * PushLogo is of use, and a failed load empties it. Callbacks that may run later hold the director
 * through a weak handle and do nothing once it is gone.
 */
#include "game/story/director/story_manager.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/ui_system.h"
#include "game/environment/game_environment.h"
#include "game/frame/game_manager.h"
#include "game/frame/popups/popup_manager.h"
#include "game/frame/popups/ui_fade.h"
#include "game/screens/story/director_templates.h"
#include "game/screens/story/story_templates.h"
#include "game/server/network_manager.h"
#include "game/services/event_manager.h"
#include "game/services/sound_manager.h"
#include "game/shop/ad_manager.h"
#include "game/stage/background/ui_base_background.h"
#include "game/stage/character/ui_base_character.h"
#include "game/stage/effect/ui_screen_effect.h"
#include "game/stage/illust/ui_illust.h"
#include "game/stage/script/ui_log.h"
#include "game/stage/script/ui_script.h"
#include "game/stage/script/vn_stage_text.h"
#include "game/stage/select/screen_links.h"
#include "game/stage/select/ui_select.h"
#include "game/story/vn_story_logo.h"
#include "game/story/vn_story_parse.h"
#include "game/story/vn_story_path.h"
#include "game/story/vn_tools.h"
#include "game/tables/constants.h"
#include "game/tables/table_manager.h"
#include "game/user/data_manager.h"

namespace {

// Chooses the file variant for both the select table and the episode scripts; without server data
// it is the regular one.
bool IsReviewVariant() {
    const ServerData* server = DataManager::Instance().GetServerData();
    return server && VNStoryPath::IsReview(server->REVIEW_VERSION);
}

}  // namespace

void StoryManager::onCreate() {
    VNScriptManager<StoryManager>::onCreate();
    engine::Weak<StoryManager> self(this);
    // The hook is stored outside this object, so it asks the weak handle each time and reports 0
    // when there is no director.
    GameEnvironmentHooks::Get().m_CurrentDirectionIndex = [self] {
        StoryManager* director = self.get();
        return director ? director->CurrentDirectionIndex() : 0;
    };
}

void StoryManager::onDestroy() {
    GameEnvironmentHooks::Get().m_CurrentDirectionIndex = nullptr;
    VNScriptManager<StoryManager>::onDestroy();
}

// A DirectionTable stores just a reference and a pointer, so it can be built for each question.
// The entries it returns lie in the table list, not in this temporary object.
DirectionTable StoryManager::Table() const {
    return DirectionTable(TableManager::Instance()->GetDirectionData(), &DataManager::Instance());
}

// An index that is not in the table reads as Prologue, so the result alone does not prove that the
// episode exists.
StoryManager::kTYPE StoryManager::GetDirectionType(int index) const {
    const DirectionData* data = GetDirectionData(index);
    return data ? data->TYPE : kTYPE::Prologue;
}

// Keeps each index once, in the order of first selection.
void StoryManager::AddSelectIndex(int index) {
    if (std::find(m_ListOfSelectIndex.begin(), m_ListOfSelectIndex.end(), index) == m_ListOfSelectIndex.end())
        m_ListOfSelectIndex.push_back(index);
}

void StoryManager::LoadDefaultResources() {
    OnSelectEvent<UISelect>(DirectorTemplates::kSELECT,
                            VNStoryParse::LoadSelectData(VNStoryPath::GetSelectPath(IsReviewVariant())));
    OnBackgroundEvent<UIBackground>(StoryTemplates::kBACKGROUND);
    OnScreenEffectEvent<UIScreenEffect>(DirectorTemplates::kSCREEN_EFFECT);
    OnScriptEvent<UIScript>(StoryTemplates::kSCRIPT);
    OnCharacterEvent<UICharacter>(StoryTemplates::kCHARACTER);
    OnIllustEvent<UIIllust>(DirectorTemplates::kILLUST);
    Hide();
}

// Needs m_CurrentDirection. The rows are replaced only after a successful parse, so a missing or
// empty script leaves the earlier episode data untouched.
bool StoryManager::LoadStoryData() {
    if (!m_CurrentDirection)
        return false;
    const std::string path = VNStoryPath::GetEpisodePath(m_CurrentDirection->DIRECTION_FILE,
                                                         IsReviewVariant(), !VNTools::IsBundle());
    std::optional<std::vector<VNStoryData>> rows = VNStoryParse::ParseToBundleJson(path);
    if (!rows || rows->empty()) {
        engine::logError("No rows in the episode " + path);
        return false;
    }
    SetEpisodeData(std::move(*rows));
    return true;
}

// Callers must stop on false: m_CurrentDirection is empty by then, and PushLogo and EnterStory
// dereference it.
bool StoryManager::LoadOrReturn() {
    if (LoadStoryData())
        return true;
    // The player stays where the episode was entered from, with a message instead of an empty stage.
    m_CurrentDirection.reset();
    PopupManager::Instance()->ShowPopup(kTEXT_EPISODE_LOAD_FAILED, false, nullptr);
    return false;
}

void StoryManager::StopMusic() {
    if (SoundManager::HasInstance())
        SoundManager::Instance()->StopBGM();
}

void StoryManager::StartStoryOptions() {
    ScreenLinks::Push(Constants::kPATH_UI_STORY_OPTION);
}

// Requires m_CurrentDirection. The callback starts the story, and it is handed to the logo, tied
// to the disposal of another kind of layer, or called right here.
void StoryManager::PushLogo(Action callback) {
    GameManager* gm = GameManager::Instance();
    // A copy, so resetting m_CurrentDirection during the push cannot pull the data away.
    const DirectionData data = *m_CurrentDirection;
    bool handled = false;
    const bool pushed = gm->PushLayer(Constants::kPATH_UI_STORY_LOGO, [&](SLayer* layer) {
        if (auto* logo = dynamic_cast<VNStoryLogo*>(layer)) {
            logo->UpdateUI(data, callback);
        } else {
            // A logo that takes no episode still starts the story when it leaves.
            layer->SetDisposeCallback(callback);
        }
        handled = true;
    });
    // If the push failed or the lambda did not run, no layer holds the callback, and without this
    // call the story would never start.
    if (!pushed || !handled)
        callback();
}

// Enters the episode that the progress points to. The server is asked first, and the script is
// loaded only in the answer, so m_CurrentDirection is set here to carry the choice over to
// EnterStory().
void StoryManager::EnterStory(Action successCallback) {
    const DirectionData* next = GetNextDirectionData();
    if (!next)
        return;
    m_CurrentDirection = *next;
    NetworkManager* network = NetworkManager::Instance();
    if (!network) {
        engine::logError("No server connection to start the episode");
        return;
    }
    engine::Weak<StoryManager> self(this);
    network->ReqStartStory(next->INDEX, [self, successCallback] {
        StoryManager* director = self.get();
        if (!director)
            return;
        director->StopMusic();
        const UserData* user = DataManager::Instance().GetUserData();
        bool asked = false;
        // A player without a name is asked for one first; the story then starts when the popup is
        // disposed of, not when it opens.
        if (user && user->NAME.empty()) {
            asked = GameManager::Instance()->PushLayer(Constants::kPATH_UI_INPUT_NAME, [self](SLayer* popup) {
                popup->SetDisposeCallback([self] {
                    if (StoryManager* d = self.get())
                        d->EnterStory();
                });
            });
        }
        // Covers a player who already has a name as well as a popup that could not be pushed, so
        // the story starts either way.
        if (!asked)
            director->EnterStory();
        // Reports that the request was answered, not that the story has begun: with the name popup
        // open, this runs before the episode is loaded.
        if (successCallback)
            successCallback();
    });
}

// Enters a chosen episode directly, without the server request of the overload above. An unknown
// index returns without calling successCallback.
void StoryManager::EnterStory(int index, Action successCallback) {
    const DirectionData* data = GetDirectionData(index);
    if (!data)
        return;
    m_CurrentDirection = *data;
    StopMusic();
    EnterStory();
    if (successCallback)
        successCallback();
}

// The common last part of a regular entry; m_CurrentDirection must already hold the episode.
// Clearing m_IsReplay here ends the mark of an earlier replay.
void StoryManager::EnterStory() {
    m_IsReplay = false;
    UILog::Clear();
    if (!LoadOrReturn())
        return;
    AdManager::Instance()->ShowBanner();
    EventManager::Instance()->EpisodePlayEvent(m_CurrentDirection->DIRECTION_FILE);
    StopMusic();
    StartStoryOptions();
    DataManager& user = DataManager::Instance();
    const StoryData* story = user.UserStoryData();
    // Only an interrupted prologue skips the logo. Scene 0 with a PrologueLastIndex of 12 resumes
    // below, while scene 3, or an index of 0, takes the logo and plays from Play.
    if ((story && story->SCENE_NUMBER != 0) || user.PrologueLastIndex == 0) {
        engine::Weak<StoryManager> self(this);
        PushLogo([self] {
            if (StoryManager* d = self.get())
                d->Play(kSCRIPT_TYPE::Script);
        });
        return;
    }
    PlayFollowing(user.PrologueLastIndex + 1, nullptr, kSCRIPT_TYPE::Script);
    MoveToNext(false);
    // Used up by this resume, so the next entry goes through the logo branch.
    user.PrologueLastIndex = 0;
}

// Plays an episode again after the server has answered. Unlike EnterStory() it shows no logo or
// banner and sends no EpisodePlayEvent.
void StoryManager::EnterReplay(int directionIndex, Action successCallback) {
    const DirectionData* data = GetDirectionData(directionIndex);
    if (!data)
        return;
    m_CurrentDirection = *data;
    NetworkManager* network = NetworkManager::Instance();
    if (!network)
        return;
    engine::Weak<StoryManager> self(this);
    network->ReqStartStory(data->INDEX, [self, successCallback] {
        StoryManager* d = self.get();
        if (!d)
            return;
        UILog::Clear();
        // A script that does not load leaves no replay behind: the next episode entered is reported as usual.
        if (!d->LoadOrReturn())
            return;
        d->m_IsReplay = true;
        d->StopMusic();
        d->StartStoryOptions();
        d->Play(kSCRIPT_TYPE::Script);
        if (successCallback)
            successCallback();
    });
}

// Accepts nullptr, as an ending lookup may return it, and then does nothing. The entry is copied,
// so the caller's pointer is not needed when the answer arrives.
void StoryManager::EnterEnding(Action successCallback, const DirectionData* data) {
    if (!data)
        return;
    m_CurrentDirection = *data;
    NetworkManager* network = NetworkManager::Instance();
    if (!network)
        return;
    engine::Weak<StoryManager> self(this);
    network->ReqStartStory(data->INDEX, [self, successCallback] {
        StoryManager* d = self.get();
        if (!d)
            return;
        UILog::Clear();
        if (!d->LoadOrReturn())
            return;
        d->StopMusic();
        // The option layer is pushed only when the logo is done, whereas EnterStory() pushes it
        // before the logo.
        d->PushLogo([self] {
            if (StoryManager* director = self.get()) {
                director->StartStoryOptions();
                director->Play(kSCRIPT_TYPE::Script);
            }
        });
        if (successCallback)
            successCallback();
    });
}

// Starts without a server request, so it can answer at once: false means that there is no Hidden
// entry or its script did not load. On true the logo may still be showing.
bool StoryManager::EnterReplayHiddenEnding(Action successCallback) {
    const DirectionData* hidden = Table().GetFirstOfType(kTYPE::Hidden);
    if (!hidden)
        return false;
    m_CurrentDirection = *hidden;
    UILog::Clear();
    if (!LoadOrReturn())
        return false;
    m_IsReplay = true;
    StopMusic();
    engine::Weak<StoryManager> self(this);
    PushLogo([self] {
        if (StoryManager* d = self.get()) {
            d->StartStoryOptions();
            d->Play(kSCRIPT_TYPE::Script);
        }
    });
    if (successCallback)
        successCallback();
    return true;
}

// Plays without a request or logo; a nullptr from a gift lookup simply gives false.
bool StoryManager::EnterGiftStory(const DirectionData* data) {
    if (!data)
        return false;
    m_CurrentDirection = *data;
    UILog::Clear();
    StopMusic();
    if (!LoadOrReturn())
        return false;
    StartStoryOptions();
    Play(kSCRIPT_TYPE::Script);
    return true;
}

// Plays the prologue without asking the server. The replay mark and the log are reset only after
// the load, so a failure leaves both as they were.
bool StoryManager::EnterLocalStory() {
    const DirectionData* prologue = Table().GetFirstOfType(kTYPE::Prologue);
    if (!prologue)
        return false;
    m_CurrentDirection = *prologue;
    if (!LoadOrReturn())
        return false;
    StopMusic();
    StartStoryOptions();
    m_IsReplay = false;
    UILog::Clear();
    Play(kSCRIPT_TYPE::Script);
    return true;
}

// Starts an episode at a given row. It calls LoadStoryData and not LoadOrReturn, so a failure
// reaches the caller as text in error instead of a popup.
bool StoryManager::EnterWarp(int index, int row, std::string& error) {
    const DirectionData* data = GetDirectionData(index);
    if (!data) {
        error = "there is no episode " + std::to_string(index) + " in the served content";
        return false;
    }
    m_CurrentDirection = *data;
    if (!LoadStoryData()) {
        m_CurrentDirection.reset();
        error = "the script of episode " + std::to_string(index) + " did not load";
        return false;
    }
    // A row follows the one before it; a gap ends an episode, so a row behind a gap is never reached.
    auto has = [this](int wanted) {
        for (const VNStoryData& r : ListOfStoryData())
            if (r.INDEX == wanted)
                return true;
        return false;
    };
    // With rows 1, 2, 3 and 5, row 3 passes, row 5 is refused because 4 is missing, and row 0 is
    // refused as below the range. Row 1 needs no predecessor.
    if (row < 1 || !has(row) || (row > 1 && !has(row - 1))) {
        m_CurrentDirection.reset();
        error = "episode " + std::to_string(index) + " has no row " + std::to_string(row) +
                " (its rows run 1 to " + std::to_string(LargestIndex()) + ")";
        return false;
    }
    m_IsReplay = false;
    UILog::Clear();
    StopMusic();
    StartStoryOptions();
    if (row == 1) {
        Play(kSCRIPT_TYPE::Script);
    } else {
        // For row 5 the position is set from row 4, and MoveToNext then steps on to 5. Row 1 has
        // no row before it and therefore uses Play.
        PlayFollowing(row - 1, nullptr, kSCRIPT_TYPE::Script);
        MoveToNext(false);
    }
    return true;
}

void StoryManager::UpdateVibrate() {
    Vibration(DataManager::Instance().GetSettingData().VIB);
}

void StoryManager::DisposeObject() {
    // The fades are stopped and the episode, selections, replay mark and rewards dropped before
    // the base class disposes of its own part.
    m_BGMFade.stop();
    m_SFXFade.stop();
    m_CurrentDirection.reset();
    m_ListOfSelectIndex.clear();
    m_IsReplay = false;
    ClearRewards.reset();
    VNScriptManager<StoryManager>::DisposeObject();
}

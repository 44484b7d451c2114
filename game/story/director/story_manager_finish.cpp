// The end of an episode (clear, jump, give up), the way back to the screen it came from, and the player's
// music, touch and text rules.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/ui_system.h"
#include "game/frame/game_manager.h"
#include "game/frame/popups/ui_fade.h"
#include "game/server/network_manager.h"
#include "game/services/event_log.h"
#include "game/services/event_manager.h"
#include "game/services/sound_manager.h"
#include "game/shop/ad_manager.h"
#include "game/stage/script/ui_log.h"
#include "game/stage/script/ui_script.h"
#include "game/stage/script/vn_stage_text.h"
#include "game/stage/select/screen_links.h"
#include "game/story/director/story_manager.h"
#include "game/story/vn_story_logo.h"
#include "game/story/vn_tools.h"
#include "game/tables/constants.h"
#include "game/tables/table_manager.h"
#include "game/user/data_manager.h"

namespace {

// Notifications of screens the director reaches by name; the receivers read them by value name.
enum class kLOBBY_NAV_NOTIFY { ShowLobby = 5, ShowRoom = 6, ShowDiary = 7 };
STORY_ENUM_NAMES(kLOBBY_NAV_NOTIFY, ShowLobby, ShowRoom, ShowDiary)
enum class kEPISODE_NOTIFY { Refresh = 0 };
STORY_ENUM_NAMES(kEPISODE_NOTIFY, Refresh)
enum class kSTORY_PROGRESS_NOTIFY { UpdateProgress = 0 };
STORY_ENUM_NAMES(kSTORY_PROGRESS_NOTIFY, UpdateProgress)
enum class kDIARY_NOTIFY { ForceRefresh = 1 };
STORY_ENUM_NAMES(kDIARY_NOTIFY, ForceRefresh)
enum class kROOM_NOTIFY { UpdateThumbnail = 1 };
STORY_ENUM_NAMES(kROOM_NOTIFY, UpdateThumbnail)

// A layer whose finish never clears its flag must not hang a tap.
constexpr int kMAX_FINISH_PASSES = 64;

SoundManager* Sound() {
    return SoundManager::HasInstance() ? SoundManager::Instance() : nullptr;
}

}  // namespace

bool StoryManager::IsDoNotSaveStory() const {
    if (!VNTools::IsBundle())
        return true;
    return m_CurrentDirection && DataManager::Instance().IsClearStory(m_CurrentDirection->INDEX);
}

void StoryManager::FinishEpisode(VNStoryData::kESCAPE escapeType, bool giveUp) {
    if (!m_CurrentDirection)
        return;
    if (escapeType == VNStoryData::kESCAPE::Success && m_CurrentDirection->TYPE == kTYPE::Prologue &&
        VNTools::IsBundle()) {
        // The prologue goes on past its success row.
        m_EscapeType = VNStoryData::kESCAPE::None;
        MoveToNext(false);
        return;
    }
    AdManager::Instance()->HideBanner();
    DataManager& user = DataManager::Instance();
    engine::Weak<StoryManager> self(this);
    if (giveUp || m_IsReplay) {
        if (!VNTools::IsBundle())
            user.PrologueLastIndex = m_Index;
        ClearRewards.reset();
        EscapeStory(giveUp);
        return;
    }
    NetworkManager* network = NetworkManager::Instance();
    if (!IsDoNotSaveStory()) {
        if (!network) {
            engine::logError("No server connection to report the clear");
            return;
        }
        network->ReqClearStory(
            m_CurrentDirection->INDEX, m_ListOfSelectIndex, [self, giveUp](std::deque<ItemQtyData> items) {
                StoryManager* d = self.get();
                if (!d)
                    return;
                d->ClearRewards =
                    items.empty() ? std::nullopt : std::optional<std::deque<ItemQtyData>>(items);
                ScreenLinks::Notify("UIRoom", kROOM_NOTIFY::UpdateThumbnail);
                d->EscapeStory(giveUp);
            });
        return;
    }
    if (!VNTools::IsBundle())
        user.PrologueLastIndex = m_Index;
    ClearRewards.reset();
    const DirectionData* next = Table().GetFirstAtScene(m_CurrentDirection->SCENE_NUMBER.NEXT);
    if (next && next->SCENE_NUMBER.CURRENT != 0 && network && VNTools::IsBundle()) {
        network->ReqJumpStory(next->SCENE_NUMBER.CURRENT, [self, giveUp] {
            if (StoryManager* d = self.get())
                d->EscapeStory(giveUp);
        });
        return;
    }
    EscapeStory(giveUp);
}

void StoryManager::EscapeStory(bool isGiveUp) {
    if (!m_CurrentDirection)
        return;
    const kTYPE type = m_CurrentDirection->TYPE;
    const std::string file = m_CurrentDirection->DIRECTION_FILE;
    const int character = GetWhoIsEndingData(m_CurrentDirection->INDEX);
    const bool isReplay = m_IsReplay;
    const int index = m_CurrentDirection->INDEX;
    m_ListOfSelectIndex.clear();
    m_CurrentDirection.reset();

    engine::Weak<StoryManager> self(this);
    Action rest = [self, type, file, character, isGiveUp, isReplay, index] {
        StoryManager* d = self.get();
        if (!d)
            return;
        d->DisposeState();
        d->Hide();
        if (SoundManager* sound = Sound()) {
            sound->StopBGM();
            sound->StopStoryEffect();
        }
        if (SLayer* options = ScreenLinks::Find("UIStoryOption"))
            GameManager::Instance()->Pop(options);
        if (!VNTools::IsBundle()) {
            if (SoundManager* sound = Sound())
                sound->PlayBGM(kBGM::TITLE);
            return;
        }
        if (!isGiveUp && !isReplay)
            EventManager::Instance()->EpisodeClearEvent(file);
        if (isReplay) {
            ScreenLinks::Show("UIDiaryIllust");
            ScreenLinks::Show("UILobby");
            ScreenLinks::Notify("UILobbyNav", kLOBBY_NAV_NOTIFY::ShowDiary);
            d->m_IsReplay = false;
            return;
        }
        if (!isGiveUp && (type == kTYPE::Ending || type == kTYPE::Hidden)) {
            EventLog::Instance().Ending(index);
            GameManager::Instance()->PushLayer(Constants::kPATH_UI_ENDING_ILLUST, [&](SLayer* layer) {
                if (auto* ending = dynamic_cast<VNEndingIllust*>(layer))
                    ending->UpdateUI(character, file);
            });
            if (UserData* user = DataManager::Instance().GetUserData())
                user->NAME.clear();
            return;
        }
        const int adEpisode = TableManager::Instance()->GetValue(Constants::kVALUE_START_AD_IS_EPISODE_INDEX);
        if (!DataManager::Instance().IsClearStory(adEpisode)) {
            d->ShowLobby(type);
            return;
        }
        AdManager::Instance()->ShowInterstitial([self, type] {
            if (StoryManager* director = self.get())
                director->ShowLobby(type);
        });
    };
    GameManager* gm = GameManager::Instance();
    gm->Push<UIFade>(Constants::kPATH_UI_FADE, rest);
    if (!gm->HasKey<UIFade>())
        rest();  // no fade to wait for
}

void StoryManager::ShowLobby(kTYPE latestType) {
    if (latestType == kTYPE::Gift) {
        ScreenLinks::Show("UILobby");
        ScreenLinks::Show("UIRoomInfo");
        ScreenLinks::Notify("UILobbyNav", kLOBBY_NAV_NOTIFY::ShowRoom);
        return;
    }
    if (ScreenLinks::Find("UIEpisode")) {
        ScreenLinks::Show("UIEpisode");
        ScreenLinks::Notify("UIEpisode", kEPISODE_NOTIFY::Refresh);
        ScreenLinks::Notify("UIStoryProgress", kSTORY_PROGRESS_NOTIFY::UpdateProgress);
        if (latestType == kTYPE::Special || latestType == kTYPE::Memory)
            ScreenLinks::Notify("UIDiary", kDIARY_NOTIFY::ForceRefresh);
        return;
    }
    ScreenLinks::Show("UILobby");
    if (latestType == kTYPE::Memory) {
        ScreenLinks::Notify("UILobbyNav", kLOBBY_NAV_NOTIFY::ShowDiary);
        ScreenLinks::Notify("UIDiary", kDIARY_NOTIFY::ForceRefresh);
        return;
    }
    ScreenLinks::Notify("UILobbyNav", kLOBBY_NAV_NOTIFY::ShowLobby);
    if (latestType == kTYPE::Special)
        ScreenLinks::Notify("UIDiary", kDIARY_NOTIFY::ForceRefresh);
}

// ---- music and story effects

void StoryManager::FinishFade(bool music) {
    engine::RoutineHandle& handle = music ? m_BGMFade : m_SFXFade;
    handle.stop();
    handle.reset();
    SoundManager* sound = Sound();
    if (!sound)
        return;
    const SettingData& settings = DataManager::Instance().GetSettingData();
    if (music) {
        sound->StopBGM();
        sound->SetBGMVolume(settings.BGM_VOLUMN);
    } else {
        sound->StopStoryEffect();
        sound->SetStoryEffectVolume(settings.SFX_VOLUMN);
    }
}

engine::Routine StoryManager::UpdateFadeOut(bool music) {
    float remaining = kFADE_OUT_TIME;
    while (true) {
        SoundManager* sound = Sound();
        const SettingData& settings = DataManager::Instance().GetSettingData();
        if (remaining < 0) {
            (music ? m_BGMFade : m_SFXFade).reset();
            if (sound) {
                if (music) {
                    sound->StopBGM();
                    sound->SetBGMVolume(settings.BGM_VOLUMN);
                } else {
                    sound->StopStoryEffect();
                    sound->SetStoryEffectVolume(settings.SFX_VOLUMN);
                }
            }
            co_return;
        }
        remaining -= engine::Time::deltaTime();
        if (sound) {
            if (music)
                sound->SetBGMVolume(settings.BGM_VOLUMN * remaining * 0.5f);
            else
                sound->SetStoryEffectVolume(settings.SFX_VOLUMN * remaining * 0.5f);
        }
        co_await engine::NextFrame{};
    }
}

void StoryManager::PlayBGM(const VNSoundData& data) {
    if (data.BGM.empty())
        return;
    if (m_BGMFade)
        FinishFade(true);
    if (data.BGM == "1") {
        m_BGMFade = startRoutine(UpdateFadeOut(true));
        return;
    }
    if (SoundManager* sound = Sound()) {
        if (VNTools::IsBundle())
            sound->PlayBGM(kBUNDLE::BGM, data.BGM);
        else
            sound->PlayBGM(data.BGM);
    }
}

void StoryManager::PlayEffect(const VNSoundData& data) {
    if (data.SFX.empty())
        return;
    if (m_SFXFade)
        FinishFade(false);
    if (data.SFX == "1") {
        m_SFXFade = startRoutine(UpdateFadeOut(false));
        return;
    }
    if (SoundManager* sound = Sound()) {
        if (VNTools::IsBundle())
            sound->PlayStoryEffect(kBUNDLE::SFX, data.SFX, 1.0f);
        else
            sound->PlayStoryEffect(data.SFX, 1.0f);
    }
}

// ---- rows, taps and text

void StoryManager::UpdateToNext() {
    GameManager::Instance()->Notify<UIScript>(UIScript::kNOTIFY::CheckAuto);
}

namespace {

// The row's line with the user's name put in, added to the log (the first line of a row wins there).
VNScriptData LogLineOf(const VNStoryData& row) {
    VNScriptData line = row.SCRIPT;
    UIScript::CheckUserName(line);
    UILog::AddLog(row.INDEX, line);
    return line;
}

}  // namespace

bool StoryManager::CheckFollowingData(const VNStoryData& srcData, VNStoryData& dstData, bool isSkip) {
    VNScriptData line = LogLineOf(srcData);
    const bool merged = VNScriptManager<StoryManager>::CheckFollowingData(srcData, dstData, isSkip);
    dstData.SCRIPT = std::move(line);  // the merge takes the row's line; the one with the name is shown
    return merged;
}

bool StoryManager::OnSkipRow(const VNStoryData& row) {
    if (!UILog::Entries().contains(row.INDEX))
        LogLineOf(row);
    return true;
}

bool StoryManager::OnTouchIgnore() {
    GameManager* gm = GameManager::Instance();
    SLayer* top = gm->GetTopLayer();
    if (top && top->isExactly<UIFade>())
        return true;
    // Without story options (the resources of a build that lacks them) nothing may lie over the stage.
    SLayer* options = ScreenLinks::Find("UIStoryOption");
    if (options ? top != options : top != nullptr)
        return true;
    if (m_Auto != kAUTO::None)
        return false;
    engine::ui::UiSystem* ui = engine::ui::UiSystem::current();
    return ui && ui->objectUnderPointer() != nullptr;
}

bool StoryManager::FinishDirection() {
    for (int i = 0; i < kMAX_FINISH_PASSES && IsEnableDirection(); ++i)
        VNScriptManager<StoryManager>::FinishDirection();
    return true;
}

void StoryManager::Skip() {
    for (int i = 0; i < kMAX_FINISH_PASSES && !VNScriptManager<StoryManager>::FinishDirection(); ++i) {
    }
    VNScriptManager<StoryManager>::Skip();
}

std::string StoryManager::GetText(const VNScriptData& data) {
    return VNStageText::Get().IsKorean() ? data.KOREAN : data.ENGLISH;
}

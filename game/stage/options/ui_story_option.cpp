/*
 * Connects the buttons of the options bar to the current script player. The bar keeps no auto-play
 * state of its own: RefreshAuto reads the mode from the player on opening, after a touch and on a
 * RefreshAuto notification. Skip, auto and leaving look the player up anew at the moment they act,
 * and without one they change nothing.
 */
#include "game/stage/options/ui_story_option.h"

#include "engine/core/game_object.h"
#include "game/frame/enum_extension.h"
#include "game/frame/game_manager.h"
#include "game/frame/popups/popup_manager.h"
#include "game/services/sound_manager.h"
#include "game/stage/script/ui_log.h"
#include "game/story/vn_script_player.h"
#include "game/story/vn_tools.h"
#include "game/user/data_manager.h"

namespace {

void SetActive(engine::GameObject* object, bool active) {
    if (object)
        object->setActive(active);
}

void PlayEffect(kSFX sfx) {
    if (SoundManager::HasInstance())
        SoundManager::Instance()->PlayEffect(sfx);
}

}  // namespace

void UIStoryOption::Initialization() {
    SLayer::Initialization();
    RefreshAuto();
    const bool canLeave = VNTools::IsBundle();
    SetActive(m_RootOfEscapeButton, canLeave);
    const StoryData* story = DataManager::Instance().UserStoryData();
    // Skipping takes both bundle mode and a story record with ROUND above 0; a missing record
    // keeps the button hidden.
    SetActive(m_RootOfSkipButton, canLeave && story && story->ROUND > 0);
}

void UIStoryOption::RefreshAuto() {
    VNScriptPlayer* player = VNScriptPlayer::Current();
    SetActive(m_RootOfAutoMark, player && player->GetAuto() != kAUTO::None);
}

void UIStoryOption::OnTouchSkip() {
    PlayEffect(kSFX::CONFIRM);
    if (VNScriptPlayer* player = VNScriptPlayer::Current())
        player->Skip();
}

void UIStoryOption::OnTouchAuto() {
    PlayEffect(kSFX::CONFIRM);
    // Only None turns auto-play on, as Fast; a touch in another mode turns it off.
    if (VNScriptPlayer* player = VNScriptPlayer::Current())
        player->SetAuto(player->GetAuto() == kAUTO::None ? kAUTO::Fast : kAUTO::None);
    RefreshAuto();
}

void UIStoryOption::OnTouchLog() {
    PlayEffect(kSFX::CONFIRM);
    if (GameManager::HasInstance())
        GameManager::Instance()->Push<UILog>(UILog::kTEMPLATE);
}

void UIStoryOption::OnEscapeEvent() {
    // Outside bundle mode the back key is taken here and ignored, matching the hidden escape
    // button.
    if (!VNTools::IsBundle())
        return;
    PlayEffect(kSFX::CANCEL);
    PopupManager::Instance()->ShowYesNoPopup(
        kLEAVE_TEXT_CODE,
        [] {
            // The player may be gone by the time the answer comes.
            if (VNScriptPlayer* player = VNScriptPlayer::Current())
                player->GiveUp();
        },
        nullptr);
}

// Lets code that changes the mode elsewhere bring the mark up to date.
void UIStoryOption::Notify(EnumValue value) {
    if (EnumExtension::Parse<kNOTIFY>(value) == kNOTIFY::RefreshAuto)
        RefreshAuto();
}

void UIStoryOption::DisposeObject() {
    SLayer::DisposeObject();
}

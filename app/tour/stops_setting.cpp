// The settings: both tabs, the volumes kept over a restart, the language switched to the other one and back
// (a restart each time, the next screens in that language), the story reset and the sign-out back to the
// title. The last stops: the reset starts a new round and the sign-out leaves the account.
#include <cmath>
#include <memory>

#include "app/tour/tour_moves.h"
#include "app/tour/tour_stop.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "game/frame/popups/ui_popup.h"
#include "game/frame/popups/ui_popup_button.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/lobby/ui_top_bar.h"
#include "game/screens/notice/ui_notice.h"
#include "game/screens/setting/ui_language_popup.h"
#include "game/screens/setting/ui_setting.h"
#include "game/screens/title/ui_title.h"
#include "game/services/sound_manager.h"
#include "game/tables/constants.h"
#include "game/tables/localization_settings.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

namespace {

using TourMoves::Live;

// The two volumes differ on purpose of the check: were music and effects swapped anywhere, the
// compared values would be 0.25 apart and fail. The same constants are compared again after the
// first language restart, so a change here moves both checks together.
constexpr float kTOUR_BGM = 0.4f;
constexpr float kTOUR_SFX = 0.65f;

// Volumes pass through sliders, storage and the sound manager as floats, so they are compared
// within 0.001 and not for equality. Against 0.4, a value of 0.4005 passes and 0.402 does not.
bool Near(float a, float b) {
    return std::fabs(a - b) < 0.001f;
}

// The context is not used; it is there so that the function has the signature of a stop's step and
// can be called with the same arguments as the other steps.
bool AtLobby(TourContext&, std::string& detail) {
    return TourMoves::Shows("UILobby", detail);
}

bool AtSetting(TourContext&, std::string& detail) {
    return TourMoves::Shows("UISetting", detail);
}

// Back to the lobby from the episode list the story stops end in (the back key, now and then).
bool ToLobby(TourContext& context, std::string& detail) {
    // Being in the lobby ends the step at once, before any key is sent, so a call made there
    // changes nothing. Otherwise detail keeps what this test wrote, as the tests below write into
    // `ignored`.
    if (AtLobby(context, detail))
        return true;
    // Back from the story the lobby shows its arrival banners again: they are passed by with the back key.
    std::string ignored;
    // The arrival banners go first: the episode list is left only when PassArrivalBanners returns
    // false, so one call does not handle both. The back key is sent only on frames divisible by 30
    // (30, 60, 90), which gives the screen time to change before the next key.
    if (!TourMoves::PassArrivalBanners(context.m_Frame) && TourMoves::Shows("UIEpisode", ignored) &&
        context.m_Frame % 30 == 0)
        TourMoves::Back();
    // False even when the key was just sent: arrival is reported only by a later call that finds
    // the lobby showing.
    return false;
}

// Opens the settings from the lobby's top bar; true once they show.
bool OpenSetting(TourContext& context, std::string& detail) {
    // Settings that are already open are taken as they are, so stops that begin with this step can
    // follow one another without closing the screen in between.
    if (AtSetting(context, detail))
        return true;
    // The failure text stays the one about UISetting, which is what the caller waits for; the
    // lobby's and the button's own messages are dropped here.
    std::string ignored;
    // Works in two stages over several calls: ToLobby has to report the lobby first, and only then
    // is the button pressed, at most once in 30 frames. A press on each frame could hit the button
    // again while the settings are still opening.
    if (ToLobby(context, ignored) && context.m_Frame % 30 == 0)
        TourMoves::Press(Live<UITopBar>(), "Setting", ignored);
    return false;
}

// Read anew on each use, since the answer changes in the course of the tour: it stays the old
// language until the choice is confirmed, and is the new one after the restart.
std::string Language() {
    return LocalizationSettings::Instance()->GetCurrentLanguage();
}

// The language the tour switches to: the other of the two the demo offers.
std::string OtherLanguage(const std::string& language) {
    // Korean gives English, and whatever else is in use gives Korean. The round trip therefore
    // ends where it began only when it starts from one of these two.
    return language == "Korean" ? "English" : "Korean";
}

// The popup's button whose caption reads the confirm text.
bool PressPopupConfirm(std::string& detail) {
    // Used for both the story reset and the sign-out. It presses nothing and returns false while
    // no popup is found, so it can be called again until one is there.
    UIPopUp* popup = engine::GameObject::findFirst<UIPopUp>(false);
    if (!popup) {
        detail = "no popup";
        return false;
    }
    // The caption is looked up at the time of the call, in the language then in use, so the match
    // does not depend on which language the tour has reached.
    const std::string ok = TextManager::Instance()->GetLocalText(UISetting::kTEXT_OK);
    // Goes by caption and not by position, so the order of the buttons does not matter. Entries
    // without a button or a label are passed over, and the first match is clicked.
    for (UIPopUpButton* button : popup->m_ButtonList)
        if (button && button->m_Button && button->m_ButtonLabelText &&
            button->m_ButtonLabelText->text() == ok) {
            button->m_Button->click();
            return true;
        }
    detail = "the popup has no \"" + ok + "\" button";
    return false;
}

// The settings show the stored volumes, and the sound manager plays at them.
bool VolumesHeld(float bgm, float sfx, std::string& detail) {
    // Three places have to agree for each volume: the stored record, the slider and what the sound
    // manager reports. The sliders are tested for null first, because both the comparison and the
    // failure text read them.
    UISetting* setting = Live<UISetting>();
    const SettingData& stored = DataManager::Instance().GetSettingData();
    if (!setting || !setting->m_SliderOfBGMVol || !setting->m_SliderOfSFXVol) {
        detail = "the settings are not open";
        return false;
    }
    SoundManager* sound = SoundManager::Instance();
    engine::AudioSource* effects = sound->GetAudioSourceForEffect();
    // With no effects source the value is -1, which is far from either tour volume (1.65 away from
    // 0.65), so a missing source fails the comparison below and appears as -1 in the message.
    const float played = effects ? effects->volume() : -1;
    if (!Near(stored.BGM_VOLUMN, bgm) || !Near(stored.SFX_VOLUMN, sfx) ||
        !Near(setting->m_SliderOfBGMVol->value(), bgm) || !Near(setting->m_SliderOfSFXVol->value(), sfx) ||
        !Near(sound->GetBGMVolume(), bgm) || !Near(played, sfx)) {
        // All six numbers go into the message, music before effects in each pair, so a failure
        // shows which of the three places is out of step.
        detail = "stored " + std::to_string(stored.BGM_VOLUMN) + "/" + std::to_string(stored.SFX_VOLUMN) +
                 ", sliders " + std::to_string(setting->m_SliderOfBGMVol->value()) + "/" +
                 std::to_string(setting->m_SliderOfSFXVol->value()) + ", sound " +
                 std::to_string(sound->GetBGMVolume()) + "/" + std::to_string(played);
        return false;
    }
    detail = "music " + std::to_string(bgm) + " and effects " + std::to_string(sfx) +
             " in the stored settings, the sliders and the sound manager";
    return true;
}

// After a restart: the title in `language`, then into the lobby (its arrival notices closed).
TourStop::Step BackIntoLobby() {
    // One thing is handled per call, in a fixed order: the lobby ends the wait, then a notice is
    // closed, then banners are passed, and last the title is touched. Each action returns false,
    // so its outcome is judged by a later call.
    return [](TourContext& context, std::string& detail) {
        std::string ignored;
        if (AtLobby(context, detail))
            return true;
        if (TourMoves::Shows("UINotice", ignored)) {
            TourMoves::Press(Live<UINotice>(), "CloseButton", ignored);
            return false;
        }
        if (TourMoves::PassArrivalBanners(context.m_Frame))
            return false;
        // The title's start button is pressed only while its touch-to-start root is active in the
        // hierarchy. Until then the step just waits, since the title may show before the sign-in
        // is done.
        if (TourMoves::Shows("UITitle", ignored)) {
            UITitle* title = Live<UITitle>();
            if (title && title->m_RootOfTouchStart && title->m_RootOfTouchStart->activeInHierarchy())
                TourMoves::Press(title, "TouchStartButton", ignored);
        }
        return false;
    };
}

// The title after a restart, signed in again (its touch-to-start shows), in `language`.
TourStop::Step TitleIn(std::shared_ptr<std::string> language) {
    // The shared pointer is captured, not the text: when the stops are built the string is still
    // empty, and ChooseLanguage fills it in only when its action runs. A copy taken here would
    // compare the language with an empty name.
    return [language](TourContext&, std::string& detail) {
        if (!TourMoves::Shows("UITitle", detail))
            return false;
        UITitle* title = Live<UITitle>();
        if (!title || !title->m_RootOfTouchStart || !title->m_RootOfTouchStart->activeInHierarchy()) {
            detail = "the title has not signed in";
            return false;
        }
        // Tested only after the title has signed in, so the message tells a wrong language apart
        // from a title that is not yet ready.
        if (Language() != *language) {
            detail = "the language is " + Language() + ", not " + *language;
            return false;
        }
        // The restart must keep the sign-in as well: a login type other than Guest fails here even
        // when the language is right.
        if (DataManager::Instance().GetSettingData().LOGIN_TYPE != SettingData::kLOGIN_TYPE::Guest) {
            detail = "signed in again, but not with the guest account";
            return false;
        }
        detail = "restarted in " + *language + ", signed in with the same guest account";
        return true;
    };
}

// Gives null both when the popup is not open and when no slot carries the language, so callers
// have one test to make before they use the slot.
UILanguageSlot* SlotOf(const std::string& language) {
    UILanguagePopup* popup = Live<UILanguagePopup>();
    if (!popup)
        return nullptr;
    for (UILanguageSlot* slot : popup->m_ListOfBtnLanguageSlot)
        if (slot->Language() == language)
            return slot;
    return nullptr;
}

// The screen name is a parameter because the tour opens this popup twice, once before and once
// after the first restart, and the two stops need names of their own.
TourStop OpenLanguagePopup(std::string screen) {
    TourStop stop;
    stop.m_Screen = std::move(screen);
    stop.m_Action = "press LanguageButton";
    stop.m_Templates = {Constants::kPATH_UI_SETTING, Constants::kPATH_UI_LANGUAGE_POPUP};
    stop.m_Ready = OpenSetting;
    stop.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UISetting>(), "LanguageButton", detail);
    };
    stop.m_Check = [](TourContext&, std::string& detail) {
        if (!TourMoves::Shows("UILanguagePopup", detail))
            return false;
        UILanguagePopup* popup = Live<UILanguagePopup>();
        UILanguageSlot* current = SlotOf(Language());
        // The language in use has to be highlighted and its object named "0", the first place in
        // the list, and there must be a second language to switch to. A null popup makes SlotOf
        // return null, so the first test ends the chain before the popup's list is read.
        if (!current || !current->IsSelected() || current->gameObject().name() != "0" ||
            popup->m_ListOfBtnLanguageSlot.size() < 2) {
            detail = "the language in use is not listed first and highlighted";
            return false;
        }
        detail = std::to_string(popup->m_ListOfBtnLanguageSlot.size()) + " languages, " + Language() +
                 " first and highlighted";
        return true;
    };
    return stop;
}

// Has no ready step of its own: it works on the popup that the stop before it left open, so it
// must directly follow OpenLanguagePopup.
TourStop ChooseLanguage(std::shared_ptr<std::string> target) {
    TourStop stop;
    stop.m_Screen = "UILanguagePopup (chosen)";
    stop.m_Action = "touch the other language";
    stop.m_Templates = {Constants::kPATH_UI_LANGUAGE_POPUP};
    // The target is worked out when the action runs, from the language in use at that moment. This
    // lets the same function serve both trips: English in use writes Korean, and after the restart
    // Korean in use writes English.
    stop.m_Act = [target](TourContext&, std::string& detail) {
        *target = OtherLanguage(Language());
        UILanguageSlot* slot = SlotOf(*target);
        if (!slot) {
            detail = "no slot for " + *target;
            return false;
        }
        slot->OnTouchLanguage();
        return true;
    };
    stop.m_Check = [target](TourContext&, std::string& detail) {
        UILanguageSlot* chosen = SlotOf(*target);
        UILanguageSlot* current = SlotOf(Language());
        // Touching a slot only moves the highlight. Language() still gives the old language here,
        // so its slot must have lost the highlight while the popup's pending choice equals the
        // target.
        if (!chosen || !current || !chosen->IsSelected() || current->IsSelected() ||
            Live<UILanguagePopup>()->m_SelectSystemLanguage != *target) {
            detail = "the chosen language is not the only one highlighted";
            return false;
        }
        detail = *target + " highlighted instead of " + Language();
        return true;
    };
    return stop;
}

// Confirming restarts the game, so the check waits for the title in the target language, and
// leaving means going all the way into the lobby. The stop after this one can then open the
// settings from the top bar.
TourStop ConfirmLanguage(std::shared_ptr<std::string> target) {
    TourStop stop;
    stop.m_Screen = "UITitle (language restart)";
    stop.m_Action = "press ConfirmButton";
    stop.m_Templates = {Constants::kPATH_UI_LANGUAGE_POPUP};
    stop.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UILanguagePopup>(), "ConfirmButton", detail);
    };
    stop.m_Check = TitleIn(target);
    stop.m_Left = BackIntoLobby();
    return stop;
}

}  // namespace

// The order of the list is part of the test: several stops have no ready step and go on from the
// screen the previous one left, and some share values through pointers captured by their steps.
// Moving or removing a stop means checking its neighbours.
std::vector<TourStop> SettingStops() {
    std::vector<TourStop> stops;

    TourStop open;
    open.m_Screen = "UISetting";
    open.m_Action = "press Setting";
    open.m_Templates = {Constants::kPATH_UI_SETTING};
    open.m_Ready = ToLobby;
    open.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UITopBar>(), "Setting", detail);
    };
    open.m_Check = [](TourContext& context, std::string& detail) {
        if (!AtSetting(context, detail))
            return false;
        UISetting* setting = Live<UISetting>();
        if (!TourMoves::IsActive(setting, "Default/AOS") || TourMoves::IsActive(setting, "Privacy")) {
            detail = "the default tab is not the one shown";
            return false;
        }
        const SettingData& stored = DataManager::Instance().GetSettingData();
        // The stored values are passed in as the expected ones, so here the test is that the
        // sliders and the sound manager agree with the record, whatever volumes it holds.
        return VolumesHeld(stored.BGM_VOLUMN, stored.SFX_VOLUMN, detail);
    };
    stops.push_back(std::move(open));

    TourStop privacy;
    privacy.m_Screen = "UISetting (privacy)";
    privacy.m_Action = "press PrivacyTab";
    privacy.m_Templates = {Constants::kPATH_UI_SETTING};
    privacy.m_Ready = AtSetting;
    privacy.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UISetting>(), "PrivacyTab", detail);
    };
    privacy.m_Check = [](TourContext&, std::string& detail) {
        UISetting* setting = Live<UISetting>();
        // Both sides are tested, the privacy tab active and the default one not, so two tabs shown
        // on top of each other would fail. The advertising label must also have text.
        if (!setting || !TourMoves::IsActive(setting, "Privacy/AOS") ||
            TourMoves::IsActive(setting, "Default") || !setting->m_LabelOfPersonalAd ||
            setting->m_LabelOfPersonalAd->text().empty()) {
            detail = "the privacy tab does not show";
            return false;
        }
        detail = "\"" + setting->m_LabelOfPersonalAd->text() + "\"";
        return true;
    };
    // Goes back to the default tab, so that the next stop finds the settings as they were when
    // they opened.
    privacy.m_Leave = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UISetting>(), "DefaultTab", detail);
    };
    privacy.m_Left = [](TourContext&, std::string& detail) {
        if (TourMoves::IsActive(Live<UISetting>(), "Default/AOS"))
            return true;
        detail = "the default tab did not come back";
        return false;
    };
    stops.push_back(std::move(privacy));

    TourStop volumes;
    volumes.m_Screen = "UISetting (volumes)";
    volumes.m_Action = "move the music and effect sliders";
    volumes.m_Templates = {Constants::kPATH_UI_SETTING};
    volumes.m_Ready = AtSetting;
    volumes.m_Act = [](TourContext&, std::string& detail) {
        UISetting* setting = Live<UISetting>();
        if (!setting || !setting->m_SliderOfBGMVol || !setting->m_SliderOfSFXVol) {
            detail = "no sliders";
            return false;
        }
        // As a drag does: the slider's value, then its change handler.
        setting->m_SliderOfBGMVol->setValue(kTOUR_BGM);
        setting->OnTouchBGM(kTOUR_BGM);
        setting->m_SliderOfSFXVol->setValue(kTOUR_SFX);
        setting->OnTouchSFX(kTOUR_SFX);
        return true;
    };
    // Looks only at the sound manager, while the settings are still open: the new volumes must be
    // heard before anything is closed. Whether they were stored is tested once the screen has been
    // left.
    volumes.m_Check = [](TourContext&, std::string& detail) {
        SoundManager* sound = SoundManager::Instance();
        engine::AudioSource* effects = sound->GetAudioSourceForEffect();
        if (!Near(sound->GetBGMVolume(), kTOUR_BGM) || !effects || !Near(effects->volume(), kTOUR_SFX)) {
            detail = "the sound manager does not play at the sliders' volumes";
            return false;
        }
        detail = "the sound manager plays at once at the new volumes";
        return true;
    };
    volumes.m_Leave = [](TourContext&, std::string&) {
        TourMoves::Back();
        return true;
    };
    // Storing is tied to closing the screen, so the record is read only after the lobby is back.
    // Read earlier, it could still hold the old volumes.
    volumes.m_Left = [](TourContext& context, std::string& detail) {
        if (!AtLobby(context, detail))
            return false;
        const SettingData& stored = DataManager::Instance().GetSettingData();
        if (!Near(stored.BGM_VOLUMN, kTOUR_BGM) || !Near(stored.SFX_VOLUMN, kTOUR_SFX)) {
            detail = "closing did not store the volumes";
            return false;
        }
        return true;
    };
    stops.push_back(std::move(volumes));

    // To the other language and back, a restart each time.
    auto target = std::make_shared<std::string>();
    // Both trips share one target string. Started in English, the first three stops write Korean
    // and restart in it; the second three, further down, overwrite it with English and restart
    // again.
    stops.push_back(OpenLanguagePopup("UILanguagePopup"));
    stops.push_back(ChooseLanguage(target));
    stops.push_back(ConfirmLanguage(target));

    TourStop kept;
    kept.m_Screen = "UISetting (after the restart)";
    kept.m_Action = "press Setting";
    kept.m_Templates = {Constants::kPATH_UI_SETTING};
    kept.m_Ready = OpenSetting;
    // Nothing to press: the ready step has already opened the settings through the top bar, and
    // the check only reads what they show.
    kept.m_Act = [](TourContext&, std::string&) { return true; };
    kept.m_Check = [](TourContext&, std::string& detail) {
        // Compared with the constants and not with the stored record, because a record that fell
        // back to other volumes in the restart would still agree with its own sliders.
        return VolumesHeld(kTOUR_BGM, kTOUR_SFX, detail);
    };
    stops.push_back(std::move(kept));

    // A copy of the second stop in the list, the privacy tab, with all its steps; only the name
    // changes. The index depends on the order of the push_back calls above, so a stop inserted
    // before it would make this copy the wrong one.
    TourStop privacyAgain = stops[1];
    privacyAgain.m_Screen = "UISetting (privacy, after the restart)";
    stops.push_back(std::move(privacyAgain));

    stops.push_back(OpenLanguagePopup("UILanguagePopup (after the restart)"));
    stops.push_back(ChooseLanguage(target));
    stops.push_back(ConfirmLanguage(target));

    // The story reset: a new round at the first scene, the name kept.
    auto before = std::make_shared<StoryData>();
    // Shared by the next two stops: the first fills both values before anything is reset, the
    // second compares with them afterwards. They are copies of the data, since the live record is
    // what the reset changes.
    auto name = std::make_shared<std::string>();
    TourStop ask;
    ask.m_Screen = "UIPopUp (story reset)";
    ask.m_Action = "press ResetButton";
    ask.m_Templates = {Constants::kPATH_UI_SETTING};
    ask.m_Ready = OpenSetting;
    // The record is copied before the button is pressed, while the old round is still in place. If
    // there is no story or user yet, the defaults stay.
    ask.m_Act = [before, name](TourContext&, std::string& detail) {
        if (const StoryData* story = DataManager::Instance().UserStoryData())
            *before = *story;
        if (const UserData* user = DataManager::Instance().GetUserData())
            *name = user->NAME;
        return TourMoves::Press(Live<UISetting>(), "ResetButton", detail);
    };
    ask.m_Check = [](TourContext&, std::string& detail) { return TourMoves::Shows("UIPopUp", detail); };
    stops.push_back(std::move(ask));

    TourStop reset;
    reset.m_Screen = "UILobby (story reset)";
    reset.m_Action = "confirm the reset";
    reset.m_Templates = {Constants::kPATH_UI_SETTING};
    // Relies on the popup that the previous stop opened and left up.
    reset.m_Act = [](TourContext&, std::string& detail) { return PressPopupConfirm(detail); };
    reset.m_Check = [before, name](TourContext& context, std::string& detail) {
        if (!AtLobby(context, detail))
            return false;
        const StoryData* story = DataManager::Instance().UserStoryData();
        const UserData* user = DataManager::Instance().GetUserData();
        // The round must have gone up by exactly one, so from round 2 only 3 passes, and the scene
        // must be back at 0. The null tests come first because the rest of the chain reads through
        // both pointers.
        if (!story || !user || story->ROUND != before->ROUND + 1 || story->SCENE_NUMBER != 0 ||
            user->NAME != *name) {
            detail = "the record is not in a new round with the name kept";
            return false;
        }
        detail = "round " + std::to_string(before->ROUND) + " -> " + std::to_string(story->ROUND) +
                 ", scene " + std::to_string(before->SCENE_NUMBER) + " -> 0, name \"" + user->NAME +
                 "\" kept";
        return true;
    };
    stops.push_back(std::move(reset));

    // The story reset ends in the lobby, from where OpenSetting opens the settings once more. This
    // has to come after the stops that need an account, as the next one ends the session.
    TourStop signOut;
    signOut.m_Screen = "UIPopUp (sign out)";
    signOut.m_Action = "press SignOutButton";
    signOut.m_Templates = {Constants::kPATH_UI_SETTING};
    signOut.m_Ready = OpenSetting;
    signOut.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UISetting>(), "SignOutButton", detail);
    };
    signOut.m_Check = [](TourContext&, std::string& detail) { return TourMoves::Shows("UIPopUp", detail); };
    stops.push_back(std::move(signOut));

    TourStop out;
    out.m_Screen = "UITitle (signed out)";
    out.m_Action = "confirm the sign-out";
    out.m_Templates = {Constants::kPATH_UI_SETTING};
    out.m_Act = [](TourContext&, std::string& detail) { return PressPopupConfirm(detail); };
    out.m_Check = [](TourContext&, std::string& detail) {
        if (!TourMoves::Shows("UITitle", detail))
            return false;
        UITitle* title = Live<UITitle>();
        // Two signs of a finished sign-out are needed: the sign-in buttons are active on the
        // title, and the stored login type is None, where the checks after the restarts asked for
        // Guest.
        if (!title || !title->m_RootOfSignIn || !title->m_RootOfSignIn->activeInHierarchy() ||
            DataManager::Instance().GetSettingData().LOGIN_TYPE != SettingData::kLOGIN_TYPE::None) {
            detail = "the title does not offer the sign-in buttons";
            return false;
        }
        detail = "back at the title with the sign-in buttons, login type None";
        return true;
    };
    stops.push_back(std::move(out));

    // Before sign-in, from the title: no id to show, the link dimmed (it still opens), the restore dimmed.
    TourStop fromTitle;
    fromTitle.m_Screen = "UISetting (from the title, signed out)";
    fromTitle.m_Action = "press SettingButton";
    fromTitle.m_Templates = {Constants::kPATH_UI_SETTING};
    // Only waits for the title and does not go there, so this stop has to follow the sign-out,
    // which ends on it.
    fromTitle.m_Ready = [](TourContext&, std::string& detail) { return TourMoves::Shows("UITitle", detail); };
    fromTitle.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UITitle>(), "SettingButton", detail);
    };
    fromTitle.m_Check = [](TourContext& context, std::string& detail) {
        if (!AtSetting(context, detail))
            return false;
        UISetting* setting = Live<UISetting>();
        const std::string noUser = TextManager::Instance()->GetLocalText(UISetting::kTEXT_NO_USER);
        // The label is compared with the localized text for no user, looked up in the language in
        // use, so an id or an empty label both fail. The link and restore sprites must each have
        // the exact off colour.
        if (!setting->m_LabelOfUserId || setting->m_LabelOfUserId->text() != noUser ||
            !setting->m_SpriteOfAosAccountLink ||
            setting->m_SpriteOfAosAccountLink->color() != UISetting::kBUTTON_SPRITE_OFF ||
            setting->m_SpriteOfAosRestoreAccount->color() != UISetting::kBUTTON_SPRITE_OFF) {
            detail = "the signed-out settings show an id or lit account controls";
            return false;
        }
        detail = "\"" + noUser + "\", account link and restore dimmed";
        return true;
    };
    fromTitle.m_Leave = [](TourContext&, std::string&) {
        TourMoves::Back();
        return true;
    };
    fromTitle.m_Left = [](TourContext&, std::string& detail) { return TourMoves::Shows("UITitle", detail); };
    stops.push_back(std::move(fromTitle));
    return stops;
}

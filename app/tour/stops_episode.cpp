// The episode list the lobby's story button opens: the main-episode reward popup when one is offered, the
// chapter selector, the change popup of a cleared episode, the toast of a locked one, and the next episode.
#include "app/tour/tour_moves.h"
#include "app/tour/tour_stop.h"
#include "engine/core/game_object.h"
#include "game/frame/popups/ui_toast.h"
#include "game/screens/episode/lobby_game.h"
#include "game/screens/episode/ui_episode.h"
#include "game/screens/episode/ui_episode_reward_popup.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/tables/constants.h"

namespace {

using TourMoves::Live;

bool AtList(TourContext&, std::string& detail) {
    return TourMoves::Shows("UIEpisode", detail);
}

// The first button of the shown chapter page whose root of that kind shows.
UIEpisodeButton* ButtonWith(engine::GameObject* UIEpisodeButton::*root) {
    // The root is a pointer to member, so this one search serves the cleared, locked and next
    // looks. It returns null while the list or its shown chapter is missing, and otherwise the
    // first match in page order.
    UIEpisode* list = Live<UIEpisode>();
    UIChapter* page = list ? list->ShownChapter() : nullptr;
    if (!page)
        return nullptr;
    for (UIEpisodeButton* button : page->episodeBtns)
        if (button->*root && (button->*root)->activeSelf())
            return button;
    return nullptr;
}

// A stop that touches an episode button of one look (cleared, locked, next).
TourStop TouchEpisode(std::string screen, std::string look, engine::GameObject* UIEpisodeButton::*root) {
    // Fills in what the three stops share: the wait for a matching button and the touch. The
    // caller adds its own check, and the ways of leaving where it needs them.
    TourStop stop;
    stop.m_Screen = std::move(screen);
    stop.m_Action = "touch a " + look + " episode";
    stop.m_Templates = {Constants::kPATH_UI_EPISODE};
    stop.m_Ready = [root, look](TourContext& context, std::string& detail) {
        // The list must be in front before its buttons are searched; a popup left over from an
        // earlier stop would otherwise be touched through.
        if (!AtList(context, detail))
            return false;
        if (ButtonWith(root))
            return true;
        detail = "no " + look + " episode on the shown page";
        return false;
    };
    stop.m_Act = [root](TourContext&, std::string& detail) {
        // Searched again instead of kept from the ready test, because the page may have changed in
        // between.
        UIEpisodeButton* button = ButtonWith(root);
        if (!button) {
            detail = "the button went away";
            return false;
        }
        button->OnTouch();
        return true;
    };
    return stop;
}

}  // namespace

std::vector<TourStop> EpisodeStops() {
    // The order matters: the first stop opens the list, the middle ones come back to it, and the
    // one that starts an episode is last because it leaves the list.
    std::vector<TourStop> stops;

    TourStop list;
    list.m_Screen = "UIEpisode";
    list.m_Action = "press StoryButton";
    list.m_Templates = {Constants::kPATH_UI_EPISODE};
    list.m_Ready = [](TourContext&, std::string& detail) { return TourMoves::Shows("UILobby", detail); };
    list.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UILobby>(), "StoryButton", detail);
    };
    list.m_Check = [](TourContext& context, std::string& detail) {
        if (!Live<UIEpisode>()) {
            detail = "the list is not open";
            return false;
        }
        std::string shown;
        // Either screen counts as success, because the reward popup may open over the list and
        // hide it. If neither shows, the text kept is the one from the popup test, which ran last.
        if (AtList(context, shown) || TourMoves::Shows("UIEpisodeRewardPopup", shown)) {
            detail = "the list shows its chapter";
            return true;
        }
        detail = shown;
        return false;
    };
    stops.push_back(std::move(list));

    // Offered by the game itself after a main episode with an unclaimed reward.
    TourStop reward;
    reward.m_Screen = "UIEpisodeRewardPopup";
    reward.m_Action = "press ConfirmButton";
    reward.m_Templates = {Constants::kPATH_UI_EPISODE_REWARD_POPUP};
    reward.m_Offered = [](TourContext&, std::string& detail) {
        if (Live<UIEpisodeRewardPopup>())
            return true;
        detail = "no unclaimed episode reward";
        return false;
    };
    // There is nothing to press, as the popup is already open when the stop is offered; the
    // confirm button is pressed on leaving, after it has been seen.
    reward.m_Act = [](TourContext&, std::string&) { return true; };
    reward.m_Check = [](TourContext&, std::string& detail) {
        if (!TourMoves::IsActive(Live<UIEpisodeRewardPopup>(), "ConfirmButton")) {
            detail = "the confirm button does not show";
            return false;
        }
        detail = "the confirm button shows";
        return true;
    };
    reward.m_Leave = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UIEpisodeRewardPopup>(), "ConfirmButton", detail);
    };
    // Waits for the list itself, because the chapter stop that follows works on it.
    reward.m_Left = AtList;
    stops.push_back(std::move(reward));

    TourStop chapters;
    chapters.m_Screen = "UIEpisode/ChapterSelector";
    chapters.m_Action = "press ChapterTitle, then chapter 1";
    chapters.m_Templates = {Constants::kPATH_UI_EPISODE};
    chapters.m_Ready = AtList;
    chapters.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UIEpisode>(), "ChapterTitle", detail);
    };
    chapters.m_Check = [](TourContext&, std::string& detail) {
        if (!TourMoves::IsActive(Live<UIEpisode>(), "ChapterSelector")) {
            detail = "the chapter selector does not open";
            return false;
        }
        detail = "the chapter selector opens";
        return true;
    };
    chapters.m_Leave = [](TourContext&, std::string& detail) {
        // The selector's entries are named from zero, so "0" is the chapter 1 of the action text.
        return TourMoves::Press(Live<UIEpisode>(), "ChapterSelector/0", detail);
    };
    // The selector closing is the sign that the chapter was taken; the stops after this one search
    // the page shown then.
    chapters.m_Left = [](TourContext&, std::string& detail) {
        if (!TourMoves::IsActive(Live<UIEpisode>(), "ChapterSelector"))
            return true;
        detail = "the chapter selector stays open";
        return false;
    };
    stops.push_back(std::move(chapters));

    TourStop change = TouchEpisode("UIEpisodeChangePopup", "cleared", &UIEpisodeButton::m_RootOfClear);
    change.m_Templates.push_back(Constants::kPATH_UI_EPISODE_CHANGE_POPUP);
    change.m_Check = [](TourContext&, std::string& detail) {
        if (!TourMoves::Shows("UIEpisodeChangePopup", detail))
            return false;
        detail = "the change popup offers the episode again";
        return true;
    };
    // The back key turns the offer down, so the cleared episode is not started and the list is in
    // front again for the locked stop.
    change.m_Leave = [](TourContext&, std::string&) {
        TourMoves::Back();
        return true;
    };
    change.m_Left = AtList;
    stops.push_back(std::move(change));

    // The label passed here goes into the action and the failure text, while the member pointer
    // decides which button is touched.
    TourStop locked = TouchEpisode("UIToast (locked episode)", "locked", &UIEpisodeButton::m_RootOfLock);
    locked.m_Templates.push_back(Constants::kPATH_UI_TOAST);
    locked.m_ShotFrames = 8;
    locked.m_Check = [](TourContext&, std::string& detail) {
        if (!engine::GameObject::findFirst<UIToast>(false)) {
            detail = "no toast";
            return false;
        }
        detail = "the locked toast shows";
        return true;
    };
    // Nothing is pressed to close the toast; the stop waits until none is found, so that it is
    // gone before the next episode is touched.
    locked.m_Left = [](TourContext&, std::string& detail) {
        if (!engine::GameObject::findFirst<UIToast>(false))
            return true;
        detail = "the toast stays";
        return false;
    };
    stops.push_back(std::move(locked));

    // Has no way back of its own: the check ends with the episode on the stage, and that is where
    // these stops finish.
    TourStop next = TouchEpisode("Story (next episode)", "next", &UIEpisodeButton::m_RootOfNext);
    next.m_Check = [](TourContext&, std::string& detail) {
        // Compares the name of the stage screen, so a touch that opened some other screen does not
        // pass for a started episode.
        if (LobbyGame::StageScreen() == "Story") {
            detail = "the episode plays";
            return true;
        }
        detail = "the episode does not start";
        return false;
    };
    stops.push_back(std::move(next));
    return stops;
}

// The story with its options bar: a tap on the stage, the auto-play toggle, the skip button (hidden in the
// first play-through), the log, and the back key's leave question, answered no and then yes.
#include <memory>

#include "app/tour/tour_moves.h"
#include "app/tour/tour_stop.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/frame/popups/ui_popup.h"
#include "game/frame/popups/ui_popup_button.h"
#include "game/screens/episode/lobby_game.h"
#include "game/stage/options/ui_story_option.h"
#include "game/stage/script/ui_log.h"
#include "game/story/director/story_manager.h"
#include "game/tables/constants.h"

namespace {

using TourMoves::Live;

// AtOptions runs this first, so when no episode plays, detail says that instead of complaining
// about a missing options bar.
bool Playing(TourContext&, std::string& detail) {
    if (LobbyGame::StageScreen() == "Story")
        return true;
    detail = "no episode plays";
    return false;
}

// Stricter than Playing: the options bar must also be the top layer, so anything layered over it
// makes this false. The log stop and the question answered no use it again as m_Left, where it
// holds once the bar is back on top.
bool AtOptions(TourContext& context, std::string& detail) {
    if (!Playing(context, detail))
        return false;
    UIStoryOption* options = Live<UIStoryOption>();
    if (options && GameManager::Instance()->GetTopLayer() == options)
        return true;
    detail = options ? "the options bar is not on top" : "no options bar";
    return false;
}

// False also when the bar or its mark object is missing, so a caller that wants the mark to be off
// must test for the bar as well, as autoPlay.m_Left does.
bool AutoMarkShows() {
    UIStoryOption* options = Live<UIStoryOption>();
    return options && options->m_RootOfAutoMark && options->m_RootOfAutoMark->activeInHierarchy();
}

// Presses the first (no) or the last (yes) button of the open yes/no popup.
bool Answer(bool yes, std::string& detail) {
    UIPopUp* popup = engine::GameObject::findFirst<UIPopUp>(false);
    // The list must not be empty below this point: front() and back() have no element to return
    // then.
    if (!popup || popup->m_ButtonList.empty()) {
        detail = "no question open";
        return false;
    }
    // Position alone tells the answers apart. With two buttons, yes takes index 1 and no takes
    // index 0; with a single button both answers would press the same one.
    UIPopUpButton* button = yes ? popup->m_ButtonList.back() : popup->m_ButtonList.front();
    if (!button || !button->m_Button) {
        detail = "the question has no button";
        return false;
    }
    button->m_Button->click();
    return true;
}

// Builds one round of the leave question: m_Act presses back, m_Check looks for the popup, m_Leave
// answers it. The answer also picks m_Left, since no must end with the options bar on top and yes
// must end at UIEpisode.
TourStop Question(std::string screen, bool yes) {
    TourStop stop;
    stop.m_Screen = std::move(screen);
    stop.m_Action = yes ? "press back, answer yes" : "press back, answer no";
    stop.m_Templates = {Constants::kPATH_UI_STORY_OPTION};
    stop.m_Ready = AtOptions;
    stop.m_Act = [](TourContext&, std::string&) {
        TourMoves::Back();
        return true;
    };
    stop.m_Check = [](TourContext&, std::string& detail) {
        if (!TourMoves::Shows("UIPopUp", detail))
            return false;
        detail = "the leave question shows";
        return true;
    };
    // Captures yes by value because the lambda runs after Question has returned, when a reference
    // to the parameter would dangle.
    stop.m_Leave = [yes](TourContext&, std::string& detail) { return Answer(yes, detail); };
    if (yes)
        stop.m_Left = [](TourContext&, std::string& detail) { return TourMoves::Shows("UIEpisode", detail); };
    else
        stop.m_Left = AtOptions;
    return stop;
}

}  // namespace

// The order matters: the stops need the options bar on top, so the question answered yes, which
// leaves for UIEpisode, has to come last.
std::vector<TourStop> StoryStops() {
    std::vector<TourStop> stops;

    // Taps until a new row shows (the first tap may only finish the row's typing); at a choice the bot's
    // move takes an option.
    TourStop tap;
    tap.m_Screen = "Story";
    tap.m_Action = "tap the stage";
    // Once the episode's logo has made way for the options bar and a row takes taps.
    tap.m_Ready = [](TourContext& context, std::string& detail) {
        if (!AtOptions(context, detail))
            return false;
        const auto state = StoryManager::Instance()->State();
        if (state == StoryManager::kSTATE::Talk || state == StoryManager::kSTATE::SelectTalk)
            return true;
        detail = "the row does not take taps yet";
        return false;
    };
    // m_Act writes this count and m_Check reads it, both after this function has returned; the
    // shared pointer keeps the one value alive for the two lambdas.
    auto rowsBefore = std::make_shared<int>(0);
    tap.m_Act = [rowsBefore](TourContext& context, std::string&) {
        *rowsBefore = context.m_Rows;
        return LobbyGame::BotStoryMove();
    };
    tap.m_Check = [rowsBefore](TourContext& context, std::string& detail) {
        // Measured against the count taken just before the first tap: with 12 rows then, the check
        // holds from 13 on.
        if (context.m_Rows > *rowsBefore) {
            detail = "the next row shows";
            return true;
        }
        // Taps again only on frame numbers divisible by 30 (30, 60, 90), so a row gets time to
        // react between two taps.
        if (context.m_Frame % 30 == 0)
            LobbyGame::BotStoryMove();
        detail = "the row stays";
        return false;
    };
    stops.push_back(std::move(tap));

    TourStop autoPlay;
    autoPlay.m_Screen = "UIStoryOption/Auto";
    autoPlay.m_Action = "press Auto, then again";
    autoPlay.m_Templates = {Constants::kPATH_UI_STORY_OPTION};
    autoPlay.m_Ready = AtOptions;
    autoPlay.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UIStoryOption>(), "Auto", detail);
    };
    autoPlay.m_Check = [](TourContext&, std::string& detail) {
        detail = AutoMarkShows() ? "the auto-play mark shows" : "the auto-play mark does not show";
        return AutoMarkShows();
    };
    // Presses Auto a second time to undo the first press, so the following stops do not inherit
    // the auto-play mark.
    autoPlay.m_Leave = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UIStoryOption>(), "Auto", detail);
    };
    autoPlay.m_Left = [](TourContext&, std::string& detail) {
        detail = "the auto-play mark stays";
        return Live<UIStoryOption>() && !AutoMarkShows();
    };
    stops.push_back(std::move(autoPlay));

    TourStop skip;
    skip.m_Screen = "UIStoryOption/Skip";
    skip.m_Action = "look for Skip (first play-through)";
    skip.m_Templates = {Constants::kPATH_UI_STORY_OPTION};
    skip.m_Ready = AtOptions;
    // Nothing is pressed here; the stop only inspects the bar, so the act succeeds at once.
    skip.m_Act = [](TourContext&, std::string&) { return true; };
    skip.m_Check = [](TourContext&, std::string& detail) {
        UIStoryOption* options = Live<UIStoryOption>();
        // A missing bar or a missing button root does not count as hidden: the root must exist and
        // be inactive.
        if (!options || !options->m_RootOfSkipButton || options->m_RootOfSkipButton->activeInHierarchy()) {
            detail = "the skip button shows in the first play-through";
            return false;
        }
        detail = "the skip button is hidden until the second play-through";
        return true;
    };
    stops.push_back(std::move(skip));

    TourStop log;
    log.m_Screen = "UILog";
    log.m_Action = "press Log";
    log.m_Templates = {Constants::kPATH_UI_STORY_OPTION, UILog::kTEMPLATE};
    log.m_Ready = AtOptions;
    log.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UIStoryOption>(), "Log", detail);
    };
    log.m_Check = [](TourContext&, std::string& detail) {
        if (!TourMoves::Shows("UILog", detail))
            return false;
        detail = "the log lists the episode's lines";
        return true;
    };
    log.m_Leave = [](TourContext&, std::string&) {
        TourMoves::Back();
        return true;
    };
    log.m_Left = AtOptions;
    stops.push_back(std::move(log));

    stops.push_back(Question("UIPopUp (leave question, no)", false));
    stops.push_back(Question("UIPopUp (leave question, yes)", true));
    return stops;
}

/*
 * Takes a new account from sign-in to an open episode and watches that episode until it ends. The
 * event listener and the request callbacks mostly set flags, and update reads them to move from
 * Booting through Naming and Starting to Playing. Naming is skipped when there is no name to send.
 * Ended and Refused are final, and the owner learns of them through m_OnEnded and m_OnRefused.
 */
#include "app/warp/warp_runner.h"

#include <cstdio>

#include "app/boot/launch_clock.h"
#include "app/run_watchers.h"
#include "engine/core/object.h"
#include "game/frame/game_manager.h"
#include "game/server/network_manager.h"
#include "game/services/event_log.h"
#include "game/story/director/story_manager.h"
#include "game/user/data_manager.h"

namespace {

bool Failed(const GameEvent& answer) {
    const bool* faulted = std::get_if<bool>(answer.Find("faulted"));
    // get_if gives null for anything but a bool, so only a true bool counts as faulted; a non-zero
    // error is enough on its own.
    return answer.Int("error") != 0 || (faulted && *faulted);
}

}  // namespace

void WarpRunner::onCreate() {
    if (m_Bot)
        m_Bot->m_Paused = true;
    // Registered at creation so that the sign-in event, which Booting waits for, is not missed.
    m_Listener = EventLog::Instance().AddListener([this](const GameEvent& event) {
        if (event.m_Kind == "signed-in") {
            m_SignedIn = true;
        } else if (event.m_Kind == "row" && m_State == kSTATE::Playing && !m_LineShown) {
            m_LineShown = true;
            boot::NoteLaunchStep("line given");
        } else if (event.m_Kind == "request-answered" && event.Text("function") == "story" && Failed(event)) {
            const std::int64_t api = event.Int("api_type");
            if (m_State == kSTATE::Starting && api == NetworkManager::kAPI_TYPE_STORY_START_V2) {
                // An episode the new account may not start yet still opens; the server refuses its choices.
                std::fprintf(stderr,
                             "storygame: the server does not start episode %d for a new account; it opens "
                             "anyway, and choices the server grants are refused\n",
                             m_Episode);
                m_StartRefused = true;
                m_Answered = true;
            } else if (m_State == kSTATE::Naming && api == NetworkManager::kAPI_TYPE_STORY_INPUT_NAME) {
                // A refused name does not stop the warp: it counts as answered and the episode is
                // started all the same.
                m_Answered = true;
            } else if (m_State == kSTATE::Playing && m_StartRefused && m_BotPlays &&
                       (api == NetworkManager::kAPI_TYPE_STORY_SELECT_REWARD ||
                        api == NetworkManager::kAPI_TYPE_STORY_SELECT_BUY)) {
                // The bot would take the refused option again and again: the run ends where it cannot go on.
                if (m_Bot)
                    m_Bot->m_Paused = true;
                Refuse(
                    "the server refused a choice of an episode it did not start for the warp's new "
                    "account; the bot cannot play past it");
            }
        }
        // The episode's clear goes to the warp's own account; its answer, granted or refused, ends the run.
        if (event.m_Kind == "request-answered" && m_State == kSTATE::Playing &&
            event.Text("function") == "story" &&
            event.Int("api_type") == NetworkManager::kAPI_TYPE_STORY_CLEAR_V2)
            m_ClearAnswered = true;
    });
}

void WarpRunner::onDestroy() {
    // The listener captures this directly, so it has to go before the component does.
    EventLog::Instance().RemoveListener(m_Listener);
}

void WarpRunner::update() {
    // The line is drawn by the first frame rendered with the story on top after it was given: the update
    // after the one that saw both.
    if (m_LineShown && !m_TimelinePrinted) {
        if (m_StageSeen) {
            boot::NoteLaunchStep("line drawn");
            PrintTimeline();
        } else {
            m_StageSeen = CurrentScreen() == "Story";
        }
    }
    switch (m_State) {
        case kSTATE::Booting:
            if (m_SignedIn)
                Name();
            break;
        case kSTATE::Naming:
            if (m_Answered)
                Start();
            break;
        case kSTATE::Starting:
            if (m_Answered)
                Enter();
            break;
        case kSTATE::Playing: {
            StoryManager* director = StoryManager::Instance();
            // First tested in the update after Enter, when EnterWarp has already returned, so
            // missing direction data is taken as the player having left.
            if (m_ClearAnswered || !director || !director->GetCurrentDirectionData())
                End();
            break;
        }
        case kSTATE::Ended:
        case kSTATE::Refused:
            break;
    }
}

void WarpRunner::Name() {
    StoryManager* director = StoryManager::Instance();
    NetworkManager* network = NetworkManager::Instance();
    if (!director || !network) {
        Refuse("the story director or the network is not running");
        return;
    }
    // Checked before any request goes out, so an unknown episode is refused without naming the
    // account.
    if (!director->GetDirectionData(m_Episode)) {
        Refuse("there is no episode " + std::to_string(m_Episode) + " in the served content");
        return;
    }
    const UserData* user = DataManager::Instance().GetUserData();
    // Goes straight to the start request when no name was given, the user data is missing or the
    // account already has a name.
    if (m_PlayerName.empty() || !user || !user->NAME.empty()) {
        Start();
        return;
    }
    m_State = kSTATE::Naming;
    // State and flag are set before the request: the listener matches a refusal against m_State,
    // and clearing the flag afterwards could lose an early answer.
    m_Answered = false;
    // The answer may come after this component is destroyed; the weak handle then gives null and
    // the answer is dropped.
    engine::Weak<WarpRunner> self(this);
    network->ReqInputName(m_PlayerName, [self] {
        if (WarpRunner* runner = self.get())
            runner->m_Answered = true;
    });
}

void WarpRunner::Start() {
    boot::NoteLaunchStep("named");
    NetworkManager* network = NetworkManager::Instance();
    // Still true from the naming answer. Left so, the next update would enter the episode before
    // the server answered the start request.
    m_Answered = false;
    m_State = kSTATE::Starting;
    engine::Weak<WarpRunner> self(this);
    network->ReqStartStory(m_Episode, [self] {
        if (WarpRunner* runner = self.get())
            runner->m_Answered = true;
    });
}

void WarpRunner::Enter() {
    boot::NoteLaunchStep("episode started");
    StoryManager* director = StoryManager::Instance();
    // Used only when there is no director; otherwise EnterWarp supplies the reason.
    std::string error = "the story director is not running";
    if (director) {
        director->LoadDefaultResources();
        director->UpdateVibrate();
        boot::NoteLaunchStep("stage resources");
    }
    // Playing before the episode opens: its first line may be given while it opens.
    m_State = kSTATE::Playing;
    if (!director || !director->EnterWarp(m_Episode, m_Row, error)) {
        Refuse(error);
        return;
    }
    boot::NoteLaunchStep("episode opened");
    // Reached only once the episode is open, so a refused warp leaves the bot paused.
    if (m_Bot)
        m_Bot->m_Paused = !m_BotPlays;
}

void WarpRunner::PrintTimeline() {
    m_TimelinePrinted = true;
    std::fprintf(stderr, "storygame: warp timeline (ms since launch): %s\n", boot::LaunchTimeline().c_str());
}

void WarpRunner::Refuse(const std::string& why) {
    // Leaving the current state first keeps update and the listener from refusing or ending the
    // run a second time.
    m_State = kSTATE::Refused;
    if (m_OnRefused)
        m_OnRefused(why);
}

void WarpRunner::End() {
    m_State = kSTATE::Ended;
    // Stops the bot from pressing on in whatever follows the episode.
    if (m_Bot)
        m_Bot->m_Paused = true;
    if (m_OnEnded)
        m_OnEnded();
}

#include "app/warp/warp_runner.h"

#include "app/run_watchers.h"
#include "game/frame/game_manager.h"
#include "game/screens/title/ui_title.h"
#include "game/server/network_manager.h"
#include "game/services/event_log.h"
#include "game/story/director/story_manager.h"

void WarpRunner::onCreate() {
    m_Listener = EventLog::Instance().AddListener([this](const GameEvent& event) {
        if (event.m_Kind == "signed-in")
            m_SignedIn = true;
        else if (event.m_Kind == "request-sent" && m_State == kSTATE::Playing &&
                 event.Int("api_type") == NetworkManager::kAPI_TYPE_STORY_CLEAR_V2)
            m_ClearAsked = true;
    });
}

void WarpRunner::onDestroy() {
    EventLog::Instance().RemoveListener(m_Listener);
}

void WarpRunner::update() {
    switch (m_State) {
        case kSTATE::Booting:
            // The title alone on top, signed in: the moment a player would touch to start.
            if (m_SignedIn && CurrentScreen() == "UITitle")
                Enter();
            break;
        case kSTATE::Playing: {
            StoryManager* director = StoryManager::Instance();
            if (m_ClearAsked || !director || !director->GetCurrentDirectionData())
                End();
            break;
        }
        case kSTATE::Ended:
        case kSTATE::Refused:
            break;
    }
}

void WarpRunner::Enter() {
    StoryManager* director = StoryManager::Instance();
    std::string error = "the story director is not running";
    if (m_Bot)
        m_Bot->m_Paused = true;
    if (director) {
        director->LoadDefaultResources();
        director->UpdateVibrate();
    }
    if (!director || !director->EnterWarp(m_Episode, m_Row, error)) {
        m_State = kSTATE::Refused;
        if (m_OnRefused)
            m_OnRefused(error);
        return;
    }
    GameManager::Instance()->Pop<UITitle>();
    m_State = kSTATE::Playing;
    if (m_Bot)
        m_Bot->m_Paused = !m_BotPlays;
}

void WarpRunner::End() {
    m_State = kSTATE::Ended;
    if (m_Bot)
        m_Bot->m_Paused = true;
    if (m_OnEnded)
        m_OnEnded();
}

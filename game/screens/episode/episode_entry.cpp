/*
 * Starts an episode in two steps, a request to the server and then, in its callback, the
 * director's entry through LobbyLinks. It also offers the hiding of the list and the lobby as a
 * step for callers to run once the story has started.
 */
#include "game/screens/episode/episode_entry.h"

#include "engine/core/log.h"
#include "game/frame/game_manager.h"
#include "game/screens/episode/ui_episode.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/server/network_manager.h"

void EpisodeEntry::Enter(int index, Action onStarted) {
    LobbyFeedback::PlayEffect(kSFX::EPISODE);
    NetworkManager* network = NetworkManager::Instance();
    if (!network) {
        engine::logWarning("No network manager: the episode is not started");
        return;
    }
    // The callback owns `onStarted`, since it may run after Enter has returned.
    network->ReqStartStory(index, [index, onStarted = std::move(onStarted)] {
        LobbyLinks::Get().m_EnterStoryIndex(index, onStarted);
    });
}

void EpisodeEntry::HideListAndLobby() {
    GameManager::Instance()->Hide<UIEpisode>();
    GameManager::Instance()->Hide<UILobby>();
}

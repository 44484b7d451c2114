#pragma once
// The warp of `storygame --episode INDEX [--row N]`: the boot starts no logo, title or download screen; its
// `DirectBoot` reads the bundles and tables and signs a new guest in, and at once the warp asks the server
// for the player's name and to start the episode (so choices the server grants work wherever the new account
// may play it) and opens it at the row. The run ends when the episode does: at its clear request (the warp
// waits for no clear) or when the player leaves it. Each step is noted on the launch's timeline, printed at
// the first line.
#include <functional>
#include <string>

#include "engine/core/component.h"

class BotPlayer;

class WarpRunner : public engine::Component {
    ENGINE_COMPONENT(WarpRunner, engine::Component)
public:
    int m_Episode = 0;
    int m_Row = 1;
    BotPlayer* m_Bot = nullptr;  // stays paused until the episode opens, and plays it only with m_BotPlays
    bool m_BotPlays = false;
    // The name the new account is given (the text box shows it for the player's own lines).
    std::string m_PlayerName;
    // The episode or row does not exist, or a bot met a choice the server refused: the reason, once; the run
    // should end non-zero.
    std::function<void(const std::string&)> m_OnRefused;
    // The warped episode ended (its clear was answered, or the player left it).
    std::function<void()> m_OnEnded;

    bool Entered() const { return m_State == kSTATE::Playing || m_State == kSTATE::Ended; }

protected:
    void onCreate() override;
    void onDestroy() override;
    void update() override;

private:
    enum class kSTATE { Booting, Naming, Starting, Playing, Ended, Refused };
    void Name();
    void Start();
    void Enter();
    void End();
    void Refuse(const std::string& why);
    void PrintTimeline();

    kSTATE m_State = kSTATE::Booting;
    bool m_SignedIn = false;
    bool m_ClearAnswered = false;
    bool m_LineShown = false;  // the first line reached the text box
    bool m_StageSeen = false;  // ... and an update since saw the story on top
    bool m_TimelinePrinted = false;
    bool m_Answered = false;      // the server answered the name or start request (or refused it)
    bool m_StartRefused = false;  // the server did not start the episode: it refuses the choices it grants
    int m_Listener = 0;
};

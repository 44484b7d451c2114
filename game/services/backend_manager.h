#pragma once
// The hosted authentication and functions wrapper. This holds its start-up check only: the dependency
// check answers "available" on the next frame (answers from the service are always handed to the next
// frame), and at once once it has succeeded. Sign-in and account actions come with the server protocol.
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "game/frame/action.h"
#include "game/frame/singleton_game_object.h"

class BackendManager : public SingletonGameObject<BackendManager> {
    ENGINE_COMPONENT(BackendManager, SingletonGameObject<BackendManager>)
public:
    // Raised with true when a service call starts and false when it ends (the network overlay listens).
    static engine::Event<bool> OnConnect;

    void CheckAndFixDependenciesAsync(ActionOf<bool> callback);
    // Activates the platform's game-services sign-in.
    void Initialization() { m_IsGameServicesActive = true; }
    bool IsGameServicesActive() const { return m_IsGameServicesActive; }

    // Tests and tools: what the next dependency check answers.
    void SetDependencyStatus(bool available) { m_Available = available; }

    void DisposeObject() override { SingletonGameObject<BackendManager>::DisposeObject(); }

private:
    engine::Routine AnswerNextFrame(ActionOf<bool> callback);

    bool m_Available = true;
    bool m_Checked = false;
    bool m_IsGameServicesActive = false;
};

#include "game/services/backend_manager.h"

engine::Event<bool> BackendManager::OnConnect;

void BackendManager::CheckAndFixDependenciesAsync(ActionOf<bool> callback) {
    if (m_Checked) {
        if (callback)
            callback(true);
        return;
    }
    startRoutine(AnswerNextFrame(std::move(callback)));
}

engine::Routine BackendManager::AnswerNextFrame(ActionOf<bool> callback) {
    co_await engine::NextFrame{};
    m_Checked = m_Available;
    if (callback)
        callback(m_Available);
}

#include "game/environment/install_game_environment.h"

#include <algorithm>

#include "engine/core/calendar.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/environment/game_environment.h"
#include "game/frame/boot/boot_seams.h"
#include "game/server/active_user_tracker.h"
#include "game/server/network_manager.h"
#include "game/tables/table_manager.h"
#include "game/user/data_manager.h"

namespace {

// The restart's disposal of the record; a named type, so that it can be found among the disposers again.
struct DisposeUserState {
    void operator()() const { DataManager::Dispose(); }
};

bool IsDisposeUserState(const Action& action) {
    return action.target<DisposeUserState>() != nullptr;
}

NetworkManager* MakeNetworkManager() {
    if (NetworkManager* live = NetworkManager::Instance())
        return live;
    if (!engine::Scene::current()) {
        engine::logError("No scene for the NetworkManager");
        return nullptr;
    }
    engine::GameObject* object = engine::GameObject::create("NetworkManager");
    object->setSurvivesSceneChange(true);
    auto* network = object->addComponent<NetworkManager>();
    object->addComponent<ActiveUserTracker>()->SetNetworkManager(network);
    return network;
}

}  // namespace

InstalledGameEnvironment InstallGameEnvironment(sdk::FunctionService* functions) {
    auto environment = std::make_shared<GameEnvironment>();

    DataManager::SetDefaultEnvironment(environment);
    DataManager::Instance().SetEnvironment(environment);

    NetworkManager* network = MakeNetworkManager();
    if (network) {
        network->SetEnvironment(environment);
        network->SetFunctionService(functions);
    }

    std::weak_ptr<GameEnvironment> weak = environment;
    TableManager::SetClock([weak] {
        auto live = weak.lock();
        return live ? live->ServerNow() : engine::systemNowEpochMs();
    });

    BootSeams& seams = BootSeams::Get();
    seams.m_LoadSettingData = [] {
        DataManager& data = DataManager::Instance();
        data.LoadSettingData();
        const SettingData& settings = data.GetSettingData();
        return BootSeams::Volumes{settings.BGM_VOLUMN, settings.SFX_VOLUMN};
    };
    // The next Instance() after it makes an empty record with the same environment.
    if (std::none_of(seams.m_RestartDisposers.begin(), seams.m_RestartDisposers.end(), IsDisposeUserState))
        seams.m_RestartDisposers.push_back(DisposeUserState{});
    return {environment, network};
}

void UninstallGameEnvironment() {
    if (NetworkManager* network = NetworkManager::Instance()) {
        network->SetEnvironment(std::make_shared<ServerEnvironment>());
        network->SetFunctionService(nullptr);
    }
    TableManager::SetClock({});
    DataManager::SetDefaultEnvironment(nullptr);
    DataManager::Dispose();
    BootSeams& seams = BootSeams::Get();
    seams.m_LoadSettingData = nullptr;
    std::erase_if(seams.m_RestartDisposers, IsDisposeUserState);
}

#include "game/environment/install_game_environment.h"

#include <algorithm>

#include "engine/core/calendar.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/assets/packet_manager.h"
#include "game/environment/game_environment.h"
#include "game/frame/boot/boot_seams.h"
#include "game/frame/popups/ui_base_network_progress.h"
#include "game/frame/util_manager.h"
#include "game/server/active_user_tracker.h"
#include "game/server/network_manager.h"
#include "game/shop/ad_manager.h"
#include "game/tables/table_manager.h"
#include "game/user/data_manager.h"
#include "sdk/vibration/vibration.h"

namespace {

// The story director stands above this library (it asks the record's environment), so it is found by its
// class name, the way screens are.
constexpr std::string_view kSTORY_DIRECTOR = "StoryManager";

engine::Weak<ActiveUserTracker>& Heartbeat() {
    static engine::Weak<ActiveUserTracker> heartbeat;
    return heartbeat;
}

// A fresh heartbeat on its own object: disposing it destroys that object, which ends a heartbeat in flight
// with it (its answer could otherwise land in the next player's record).
void MakeHeartbeat(NetworkManager* network) {
    if (!engine::Scene::current())
        return;
    engine::GameObject* object = engine::GameObject::create("ActiveUserTracker");
    object->setSurvivesSceneChange(true);
    auto* tracker = object->addComponent<ActiveUserTracker>();
    tracker->SetNetworkManager(network);
    Heartbeat() = tracker;
}

void DisposeHeartbeat() {
    if (ActiveUserTracker* tracker = Heartbeat().get())
        engine::DestroyImmediate(&tracker->gameObject());
    Heartbeat().reset();
}

void DisposeSingletonNamed(std::string_view className) {
    engine::Scene* scene = engine::Scene::current();
    if (!scene)
        return;
    for (engine::GameObject* root : scene->roots()) {
        for (SObject* object : root->getComponentsInChildren<SObject>(true)) {
            if (className == object->type().m_Name && !object->isPendingDestroy()) {
                object->DisposeObject();
                return;
            }
        }
    }
}

// The restart's disposal of the record: requests in flight end unanswered, the heartbeat is replaced, and
// the record is dropped. A named type, so that it can be found among the disposers again.
struct DisposeUserState {
    void operator()() const {
        NetworkManager* network = NetworkManager::Instance();
        if (network)
            network->EndRequests();
        DisposeHeartbeat();
        MakeHeartbeat(network);
        DataManager::Dispose();
    }
};

struct DisposeStoryDirector {
    void operator()() const { DisposeSingletonNamed(kSTORY_DIRECTOR); }
};

struct DisposeAds {
    void operator()() const {
        if (AdManager::HasInstance())
            AdManager::Instance()->DisposeObject();
    }
};

template <class Disposer>
bool Is(const Action& action) {
    return action.target<Disposer>() != nullptr;
}

bool IsOwnDisposer(const Action& action) {
    return Is<DisposeUserState>(action) || Is<DisposeStoryDirector>(action) || Is<DisposeAds>(action);
}

template <class Disposer>
void AddDisposer(std::vector<Action>& disposers) {
    if (std::none_of(disposers.begin(), disposers.end(), Is<Disposer>))
        disposers.push_back(Disposer{});
}

// The busy signals of the bundle downloads and of the ad network, which the network overlay follows.
std::vector<engine::Event<bool>*> ConnectEventsOfTheGame() {
    return {&PacketManager::OnConnect, &AdManager::OnConnect};
}

void SetAdsIgnore(bool ignore) {
    if (AdManager* ads = AdManager::Instance())
        ads->SetAdsIgnore(ignore);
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
    return object->addComponent<NetworkManager>();
}

}  // namespace

InstalledGameEnvironment InstallGameEnvironment(sdk::FunctionService* functions, GameDevices devices) {
    auto environment = std::make_shared<GameEnvironment>();

    DataManager::SetDefaultEnvironment(environment);
    DataManager::Instance().SetEnvironment(environment);

    NetworkManager* network = MakeNetworkManager();
    if (network) {
        network->SetEnvironment(environment);
        network->SetFunctionService(functions);
        if (!Heartbeat().get())
            MakeHeartbeat(network);
    }

    GameEnvironmentHooks::Get().m_SetAdsIgnore = SetAdsIgnore;
    auto& connectEvents = UIBaseNetworkProgress::ConnectEvents();
    for (engine::Event<bool>* event : ConnectEventsOfTheGame()) {
        if (std::find(connectEvents.begin(), connectEvents.end(), event) == connectEvents.end())
            connectEvents.push_back(event);
    }
    if (sdk::Vibration* vibration = devices.m_Vibration) {
        UtilManager::Instance()->SetVibrationService(
            [vibration](int milliseconds, int amplitude) { vibration->vibrate(milliseconds, amplitude); });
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
    // After the bundles (added before this call): the record (the next Instance() makes an empty one with the
    // same environment), the story director, the ad wrapper.
    AddDisposer<DisposeUserState>(seams.m_RestartDisposers);
    AddDisposer<DisposeStoryDirector>(seams.m_RestartDisposers);
    AddDisposer<DisposeAds>(seams.m_RestartDisposers);
    return {environment, network};
}

ActiveUserTracker* LiveHeartbeat() {
    return Heartbeat().get();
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
    std::erase_if(seams.m_RestartDisposers, IsOwnDisposer);
    DisposeHeartbeat();
    if (GameEnvironmentHooks::Get().m_SetAdsIgnore.target<void (*)(bool)>())
        GameEnvironmentHooks::Get().m_SetAdsIgnore = nullptr;
    std::erase_if(UIBaseNetworkProgress::ConnectEvents(), [](engine::Event<bool>* event) {
        auto game = ConnectEventsOfTheGame();
        return std::find(game.begin(), game.end(), event) != game.end();
    });
    UtilManager::Instance()->SetVibrationService(nullptr);
}

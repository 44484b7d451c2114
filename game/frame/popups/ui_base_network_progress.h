#pragma once
// The overlay shown while a request runs: active at once (it takes the touches and blocks the back key),
// the spinner only after kDELAY_TIME. It never becomes the top layer.
#include <vector>

#include "engine/core/event.h"
#include "game/frame/s_layer.h"

class UIBaseNetworkProgress : public SLayer {
    ENGINE_COMPONENT(UIBaseNetworkProgress, SLayer)
public:
    static constexpr float kDELAY_TIME = 0.15f;
    engine::GameObject* m_Root = nullptr;
    float m_ShowTime = 0;

    // Connect events (true = a request started) of the services that run requests; they register here.
    static std::vector<engine::Event<bool>*>& ConnectEvents();

    void Initialization() override;
    void UpdateState(bool connect);
    void Show() override;
    void DisposeObject() override;

protected:
    void update() override;
    void Subscribe(engine::Event<bool>& event);

private:
    struct Subscribed {
        engine::Event<bool>* m_Event;
        engine::Subscription m_Subscription;
    };
    std::vector<Subscribed> m_Subscriptions;
};

class UINetworkProgress : public UIBaseNetworkProgress {
    ENGINE_COMPONENT(UINetworkProgress, UIBaseNetworkProgress)
};

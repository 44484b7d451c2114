#pragma once
// The overlay shown while a request runs: active at once (it takes the touches and blocks the back key),
// the spinner only after kDELAY_TIME. It never becomes the top layer. Several things can keep it up at once
// (a server request through Show()/Hide(), and each connect event it follows): it stays until all are idle.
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
    // The requests' own state (the same as Show() / Hide()).
    void UpdateState(bool connect);
    void Show() override;
    // Hides once no followed connect event is busy any more.
    void Hide() override;
    void DisposeObject() override;
    bool IsBusy() const;

protected:
    void update() override;
    void Subscribe(engine::Event<bool>& event);

private:
    struct Subscribed {
        engine::Event<bool>* m_Event;
        engine::Subscription m_Subscription;
        bool m_IsBusy = false;
    };
    void UpdateSourceState(engine::Event<bool>* event, bool connect);
    void Activate();
    void Refresh();

    std::vector<Subscribed> m_Subscriptions;
    bool m_IsRequestBusy = false;
};

class UINetworkProgress : public UIBaseNetworkProgress {
    ENGINE_COMPONENT(UINetworkProgress, UIBaseNetworkProgress)
};

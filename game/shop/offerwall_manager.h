#pragma once
// The entry point the screens call with an offerwall kind: starts the walls after a sign-in, shows one, and
// lists the walls offered in the current language.
#include <functional>
#include <vector>

#include "engine/core/event.h"
#include "game/frame/singleton_game_object.h"
#include "game/shop/offerwall_setting.h"

class OfferwallManager : public SingletonGameObject<OfferwallManager> {
    ENGINE_COMPONENT(OfferwallManager, SingletonGameObject<OfferwallManager>)
public:
    using kFLAG_OFFERWALL = OfferwallSettingData::kFLAG_OFFERWALL;

    // Raised with the kind at every show (nothing in the game listens).
    static engine::Event<int> OnTouchOfferwallEvent;

    // For each provider in ascending order, starts its wall (only OFFERWALL_SDK has one).
    void Initialization();
    // OFFERWALL_SDK: the wall, `callback` gets the collected amount; the other providers never answer; a kind
    // that is no provider answers 0 at once.
    void ShowOfferwall(int kind, std::function<void(int reward)> callback);
    // The provider flags of the settings entries offered in the current language, in settings order.
    std::vector<int> GetOfferwallList() const;
    // As GetOfferwallList, for a given language (tests, and the list before the texts are loaded).
    static std::vector<int> GetOfferwallList(const OfferwallSetting& setting, bool isKorean);

    void DisposeObject() override;

private:
    OfferwallSetting m_Setting;
    bool m_IsSettingLoaded = false;
};

#pragma once
// Device vibration for the story and the screens (UtilManager::Vibrator() calls it with 200 ms at 65). The
// device handle is made on the first vibration and released with the manager.
#include <cstdint>

#include "game/frame/singleton_game_object.h"

namespace sdk {
class Vibration;
}

class VibrationManager : public SingletonGameObject<VibrationManager> {
    ENGINE_COMPONENT(VibrationManager, SingletonGameObject<VibrationManager>)
public:
    // The device's vibration service; it must outlive the manager. nullptr: vibrations do nothing.
    static void SetService(sdk::Vibration* service);

    // `amplitude` on the platform's 1..255 scale.
    void Vibrate(std::int64_t milliseconds, int amplitude);
    bool HasVibrator() const { return m_Vibrator != nullptr; }

    void DisposeObject() override;

private:
    sdk::Vibration* m_Vibrator = nullptr;
};

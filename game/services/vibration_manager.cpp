/*
 * Forwards vibrations to the service registered through SetService, which is picked up on the
 * first Vibrate call that finds one and then kept until DisposeObject.
 */
#include "game/services/vibration_manager.h"

#include "sdk/vibration/vibration.h"

namespace {
sdk::Vibration* s_Service = nullptr;
}

void VibrationManager::SetService(sdk::Vibration* service) {
    s_Service = service;
}

void VibrationManager::Vibrate(std::int64_t milliseconds, int amplitude) {
    if (!m_Vibrator)
        m_Vibrator = s_Service;
    if (m_Vibrator)
        m_Vibrator->vibrate(milliseconds, amplitude);
}

void VibrationManager::DisposeObject() {
    m_Vibrator = nullptr;
    SingletonGameObject<VibrationManager>::DisposeObject();
}

/*
 * Plays device rumble through SDL's haptic API and keeps a list of the calls. vibrate() clamps and
 * records the request, opens the device on first use, then plays it or, with no device or a failed
 * play, writes a log line instead. The destructor closes the device before it quits the subsystem
 * it belongs to.
 */
#include "sdk/vibration/vibration.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"
#include "sdk/common/json_fields.h"

namespace sdk {

void Vibration::applySettings(Settings& settings, std::string_view sectionJson) {
    fields::read(fields::object(sectionJson), "haptic", settings.m_UseHaptic);
}

Vibration::~Vibration() {
    if (m_Device != nullptr) {
        SDL_HapticClose(static_cast<SDL_Haptic*>(m_Device));
    }
    if (m_OwnsSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
}

void Vibration::open() {
    // Set before the early returns, so an open that fails or is switched off is not tried again.
    m_Opened = true;
    if (!m_Settings.m_UseHaptic) {
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        return;
    }
    // The returns below leave the subsystem running, so the destructor has to quit it.
    m_OwnsSubsystem = true;
    if (SDL_NumHaptics() <= 0) {
        return;
    }
    SDL_Haptic* haptic = SDL_HapticOpen(0);
    if (haptic == nullptr) {
        return;
    }
    if (SDL_HapticRumbleInit(haptic) != 0) {
        SDL_HapticClose(haptic);
        return;
    }
    m_Device = haptic;
}

void Vibration::vibrate(std::int64_t milliseconds, int amplitude) {
    milliseconds = std::clamp<std::int64_t>(milliseconds, 0, 10000);
    amplitude = std::clamp(amplitude, 1, 255);
    m_Calls.push_back({milliseconds, amplitude});
    if (!m_Opened) {
        open();
    }
    // Strength is a fraction: amplitude 255 plays at 1.0, 51 at 0.2.
    if (m_Device != nullptr &&
        SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(m_Device), static_cast<float>(amplitude) / 255.0f,
                             static_cast<Uint32>(milliseconds)) == 0) {
        return;
    }
    engine::logInfo("vibrate " + std::to_string(milliseconds) + " ms at amplitude " +
                    std::to_string(amplitude));
}

}  // namespace sdk

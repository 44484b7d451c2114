/*
 * Keeps the reading settings in memory in front of the stored preferences. Getters and setters go
 * through Load, which reads the store once until Reload clears the flag; setters then change the
 * copy and save it at once. The factor functions translate the chosen step into a multiplier, and
 * the Next functions cycle through the steps.
 */
#include "game/services/read_aloud/reading_settings.h"

#include "game/frame/preference_manager.h"

namespace {

// An out-of-range number is replaced by the fallback, not by the nearest step: a stored 7 gives
// Normal, not Fast. The bounds 0 and 2 fit both enums, so a fourth step has to widen them.
template <typename E>
E Clamped(int value, E fallback) {
    return value >= 0 && value <= 2 ? static_cast<E>(value) : fallback;
}

}  // namespace

ReadingSettings& ReadingSettings::Instance() {
    static ReadingSettings settings;
    return settings;
}

void ReadingSettings::Load() {
    if (m_IsLoaded)
        return;
    m_IsLoaded = true;
    PreferenceManager& prefs = *PreferenceManager::Instance();
    m_IsReadAloud = prefs.LoadInt(kPREF_READ_ALOUD, 0) != 0;
    m_Speed = Clamped(prefs.LoadInt(kPREF_TEXT_SPEED, static_cast<int>(kSPEED::Normal)), kSPEED::Normal);
    m_Size = Clamped(prefs.LoadInt(kPREF_TEXT_SIZE, static_cast<int>(kSIZE::Normal)), kSIZE::Normal);
}

bool ReadingSettings::IsReadAloud() {
    Load();
    return m_IsReadAloud;
}

ReadingSettings::kSPEED ReadingSettings::Speed() {
    Load();
    return m_Speed;
}

ReadingSettings::kSIZE ReadingSettings::Size() {
    Load();
    return m_Size;
}

void ReadingSettings::SetReadAloud(bool value) {
    Load();
    m_IsReadAloud = value;
    PreferenceManager::Instance()->SaveInt(kPREF_READ_ALOUD, value ? 1 : 0);
}

// Loading first sets the loaded flag, so the next getter returns this value from memory.
void ReadingSettings::SetSpeed(kSPEED value) {
    Load();
    m_Speed = value;
    PreferenceManager::Instance()->SaveInt(kPREF_TEXT_SPEED, static_cast<int>(value));
}

void ReadingSettings::SetSize(kSIZE value) {
    Load();
    m_Size = value;
    PreferenceManager::Instance()->SaveInt(kPREF_TEXT_SIZE, static_cast<int>(value));
}

float ReadingSettings::SpeedFactor() {
    switch (Speed()) {
        case kSPEED::Slow:
            return 0.5f;
        case kSPEED::Fast:
            return 2.0f;
        default:
            return 1.0f;
    }
}

float ReadingSettings::SizeScale() {
    switch (Size()) {
        case kSIZE::Small:
            return 0.85f;
        case kSIZE::Large:
            return 1.2f;
        default:
            return 1.0f;
    }
}

// Wraps after the last step: Fast is 2, (2 + 1) % 3 is 0, which is Slow.
ReadingSettings::kSPEED ReadingSettings::NextSpeed(kSPEED value) {
    return static_cast<kSPEED>((static_cast<int>(value) + 1) % 3);
}

ReadingSettings::kSIZE ReadingSettings::NextSize(kSIZE value) {
    return static_cast<kSIZE>((static_cast<int>(value) + 1) % 3);
}

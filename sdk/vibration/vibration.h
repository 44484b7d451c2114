#pragma once
// Device vibration.
#include <cstdint>
#include <string_view>
#include <vector>

namespace sdk {

class Vibration {
public:
    struct Settings {
        bool m_UseHaptic = true;  // false: never touch the haptic device (tests, headless)
    };
    // Reads "vibration" settings: {"haptic": bool}.
    static void applySettings(Settings& settings, std::string_view sectionJson);

    struct Call {
        std::int64_t m_Milliseconds;
        int m_Amplitude;
    };

    Vibration() = default;
    explicit Vibration(Settings settings) : m_Settings(settings) {}
    ~Vibration();
    Vibration(const Vibration&) = delete;
    Vibration& operator=(const Vibration&) = delete;

    // The amplitude is clamped to 1..255, the time to 0..10000 ms. The device is opened on the first call.
    void vibrate(std::int64_t milliseconds, int amplitude);
    const std::vector<Call>& calls() const { return m_Calls; }
    bool hasDevice() const { return m_Device != nullptr; }

private:
    void open();

    Settings m_Settings;
    std::vector<Call> m_Calls;
    void* m_Device = nullptr;  // SDL_Haptic*
    bool m_Opened = false;
    bool m_OwnsSubsystem = false;
};

}  // namespace sdk

#pragma once
// Facts about the device the game asks for.
#include <string_view>

namespace sdk {

class DeviceInfo {
public:
    struct Settings {
        int m_AndroidApiLevel = 34;
    };
    // Reads "device" settings: {"androidApiLevel": n}.
    static void applySettings(Settings& settings, std::string_view sectionJson);

    DeviceInfo() = default;
    explicit DeviceInfo(Settings settings) : m_Settings(settings) {}

    int androidApiLevel() const { return m_Settings.m_AndroidApiLevel; }
    void setAndroidApiLevel(int level) { m_Settings.m_AndroidApiLevel = level; }

private:
    Settings m_Settings;
};

}  // namespace sdk

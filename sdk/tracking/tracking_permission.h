#pragma once
// Permission to track the player across other companies' apps.
#include <functional>
#include <string_view>

namespace sdk {

class TrackingPermission {
public:
    static constexpr int kNOT_DETERMINED = 0;
    static constexpr int kRESTRICTED = 1;
    static constexpr int kDENIED = 2;
    static constexpr int kAUTHORIZED = 3;

    struct Settings {
        int m_Answer = kDENIED;
    };
    // Reads "tracking" settings: {"answer": 0..3}.
    static void applySettings(Settings& settings, std::string_view sectionJson);

    TrackingPermission() = default;
    explicit TrackingPermission(Settings settings) : m_Settings(settings) {}

    // Asks once; later requests answer the stored status. The callback runs at once.
    void request(const std::function<void(int status)>& done);
    int status() const { return m_Status; }

private:
    Settings m_Settings;
    int m_Status = kNOT_DETERMINED;
};

}  // namespace sdk

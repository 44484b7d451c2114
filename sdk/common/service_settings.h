#pragma once
// The stand-ins' settings file: one JSON object with a member per service, e.g. {"ads": {"rewarded":
// "reward"}}.
#include <filesystem>
#include <string>
#include <string_view>

namespace sdk {

class ServiceSettings {
public:
    ServiceSettings() = default;
    // A missing file gives empty settings; a malformed one too, with a log line.
    static ServiceSettings load(const std::filesystem::path& path);
    static ServiceSettings fromText(std::string_view text);

    // The member's compact JSON text, or "{}" when there is none (or it is not an object).
    std::string section(std::string_view name) const;

private:
    std::string m_Text = "{}";
};

}  // namespace sdk

#pragma once
// The online services core, started once at boot.
#include <string>

namespace sdk {

class OnlineServices {
public:
    struct Options {
        std::string m_Environment = "production";
    };
    bool isInitialized() const { return m_Initialized; }
    // An empty environment name is refused (false, with a log line); a second start does nothing.
    bool initialize(const Options& options);
    const std::string& environment() const { return m_Environment; }

private:
    bool m_Initialized = false;
    std::string m_Environment;
};

}  // namespace sdk

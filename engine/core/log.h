#pragma once
// Plain log lines with levels. Tests capture them with engine::LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

void log(LogLevel level, std::string_view message);
inline void logDebug(std::string_view message) {
    log(LogLevel::Debug, message);
}
inline void logInfo(std::string_view message) {
    log(LogLevel::Info, message);
}
inline void logWarning(std::string_view message) {
    log(LogLevel::Warning, message);
}
inline void logError(std::string_view message) {
    log(LogLevel::Error, message);
}

// Lines below this level are not written to stderr (they still reach captures).
void setLogLevel(LogLevel level);

struct LogLine {
    LogLevel m_Level;
    std::string m_Text;
};

// Collects every line logged on any thread while it lives; captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    bool contains(std::string_view fragment) const;
    void clear();
    // The lines so far, removed from the capture in one step (no line logged meanwhile is lost).
    std::vector<LogLine> take();

    struct State;

private:
    State* m_State;
};

}  // namespace engine

/*
 * Sends each message to every registered capture and, from the minimum level upwards, to stderr.
 * One global mutex guards the list of captures and keeps output lines whole, while each capture
 * has its own mutex for its lines. Code that needs both takes the global one first.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {

struct LogCapture::State {
    mutable std::mutex m_Mutex;
    std::vector<LogLine> m_Lines;
};

namespace {
std::mutex g_Mutex;
// Built on first use, so logging during static initialisation finds a ready list.
std::vector<LogCapture::State*>& captures() {
    static std::vector<LogCapture::State*> list;
    return list;
}
std::atomic<int> g_MinLevel{static_cast<int>(LogLevel::Info)};

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void setLogLevel(LogLevel level) {
    g_MinLevel = static_cast<int>(level);
}

void log(LogLevel level, std::string_view message) {
    std::lock_guard lock(g_Mutex);
    // Captures come before the level test: with the default Info, a Debug line reaches them but
    // not stderr.
    for (auto* state : captures()) {
        std::lock_guard stateLock(state->m_Mutex);
        state->m_Lines.push_back({level, std::string(message)});
    }
    if (static_cast<int>(level) >= g_MinLevel.load()) {
        // The view need not end in a null character, so its length is passed along.
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()),
                     message.data());
    }
}

LogCapture::LogCapture() : m_State(new State) {
    std::lock_guard lock(g_Mutex);
    captures().push_back(m_State);
}

LogCapture::~LogCapture() {
    {
        // log() uses the states only under this mutex, so once the entry is removed no thread can
        // still be writing to it and it can be deleted.
        std::lock_guard lock(g_Mutex);
        auto& list = captures();
        list.erase(std::remove(list.begin(), list.end(), m_State), list.end());
    }
    delete m_State;
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(m_State->m_Mutex);
    return m_State->m_Lines;
}

bool LogCapture::contains(std::string_view fragment) const {
    std::lock_guard lock(m_State->m_Mutex);
    return std::any_of(m_State->m_Lines.begin(), m_State->m_Lines.end(),
                       [&](const LogLine& line) { return line.m_Text.find(fragment) != std::string::npos; });
}

std::vector<LogLine> LogCapture::take() {
    std::lock_guard lock(m_State->m_Mutex);
    std::vector<LogLine> out;
    // The swap empties the capture under a single lock.
    out.swap(m_State->m_Lines);
    return out;
}

void LogCapture::clear() {
    std::lock_guard lock(m_State->m_Mutex);
    m_State->m_Lines.clear();
}

}  // namespace engine

#pragma once
// The error-level log lines of a run, from any thread: each becomes a `log-error` event; in a strict run the
// first one ends the run, named.
#include <string>

#include "engine/core/log.h"

class ErrorLineWatch {
public:
    explicit ErrorLineWatch(bool strict) : m_Strict(strict) {}

    // Turns the error lines logged since the last call into events. False once a strict run must end.
    bool Poll();
    bool Failed() const { return m_Strict && m_Errors > 0; }
    int Errors() const { return m_Errors; }
    const std::string& FirstError() const { return m_FirstError; }

private:
    engine::LogCapture m_Capture;  // from construction on: lines logged while the run starts count too
    bool m_Strict = false;
    int m_Errors = 0;
    std::string m_FirstError;
};

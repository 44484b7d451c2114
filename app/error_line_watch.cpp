/*
 * Drains the captured log on each poll, keeps the first error's text, counts errors and forwards
 * them as events.
 */
#include "app/error_line_watch.h"

#include "game/services/event_log.h"

bool ErrorLineWatch::Poll() {
    for (const engine::LogLine& line : m_Capture.take()) {
        if (line.m_Level != engine::LogLevel::Error)
            continue;
        if (m_Errors++ == 0)
            m_FirstError = line.m_Text;
        EventLog::Instance().LogError(line.m_Text);
    }
    return !Failed();
}

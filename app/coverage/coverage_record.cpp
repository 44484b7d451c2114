/*
 * Folds the run's events into sets, so a repeated row, option or ending adds nothing. m_Seen grows
 * just with new entries, so comparing it between two moments tells whether anything new was shown.
 */
#include "app/coverage/coverage_record.h"

#include "game/services/event_log.h"

namespace Coverage {

bool RunRecord::Book(const GameEvent& event) {
    bool added = false;
    if (event.m_Kind == "row") {
        added = m_Rows[static_cast<int>(event.Int("episode"))]
                    .insert(static_cast<int>(event.Int("index")))
                    .second;
    } else if (event.m_Kind == "choice-taken") {
        const int option = static_cast<int>(event.Int("option"));
        // Counted on repeats too, unlike m_Options: the bot uses the counts to choose the least
        // taken option.
        ++m_Takes[option];
        added = m_Options.insert(option).second;
    } else if (event.m_Kind == "ending") {
        ++m_Rounds;
        added = m_Endings.insert(static_cast<int>(event.Int("episode"))).second;
    }
    if (added)
        ++m_Seen;
    return added;
}

}  // namespace Coverage

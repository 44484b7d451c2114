/*
 * Gathers the rows this player may get, draws one with the given random source and returns a copy
 * of it.
 */
#include "game/screens/attendance/attendance_rules.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace AttendanceRules {

std::optional<AttendanceData> ChooseRow(const std::vector<AttendanceData>& rows, int lastIndex,
                                        engine::Random& random) {
    std::vector<const AttendanceData*> candidates;
    for (const AttendanceData& row : rows)
        if ((lastIndex == 0) == (row.INDEX == 1))
            candidates.push_back(&row);
    if (candidates.empty()) {
        engine::logError(engine::format("The attendance table ({0} rows) has no row for a player at row {1}",
                                        rows.size(), lastIndex));
        return std::nullopt;
    }
    const AttendanceData& chosen =
        *candidates[static_cast<size_t>(random.below(static_cast<int>(candidates.size())))];
    // Logged but still returned: UIAttendance::Initialization checks for the empty reward and
    // closes the popup.
    if (chosen.REWARD.empty())
        engine::logError(engine::format("Attendance row {0} has no reward", chosen.INDEX));
    return chosen;
}

}  // namespace AttendanceRules

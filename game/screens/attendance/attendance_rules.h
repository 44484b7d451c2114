#pragma once
// Which attendance row the popup offers: row 1 on the very first visit, afterwards any other row.
#include <optional>
#include <vector>

#include "engine/core/random.h"
#include "game/tables/table_records.h"

namespace AttendanceRules {

// The row for a player whose last attendance row is `lastIndex` (0 = never attended); nothing (and a log
// line) when the table has no such row.
std::optional<AttendanceData> ChooseRow(const std::vector<AttendanceData>& rows, int lastIndex,
                                        engine::Random& random);

}  // namespace AttendanceRules

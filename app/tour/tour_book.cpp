/*
 * Collects stop outcomes in the order they are recorded and reports them to stderr and the event
 * log as they come in. TourRunner calls Record as it books a stop, then Finish after the last one.
 * Finish takes its totals from the recorded entries, so a Record after it would be missing from
 * the closing event.
 */
#include "app/tour/tour_book.h"

#include <algorithm>
#include <cstdio>

#include "game/services/event_log.h"

const char* TourResultName(kTOUR_RESULT result) {
    switch (result) {
        case kTOUR_RESULT::Ok:
            return "ok";
        case kTOUR_RESULT::Failed:
            return "failed";
        case kTOUR_RESULT::NotBuilt:
            return "not built";
        case kTOUR_RESULT::NotOffered:
            return "not offered";
    }
    return "?";
}

void TourBook::Record(const std::string& screen, const std::string& action, kTOUR_RESULT result,
                      const std::string& detail) {
    m_Entries.push_back({screen, action, result, detail});
    std::fprintf(stderr, "tour: %-34s %-40s %s%s%s\n", screen.c_str(), action.c_str(), TourResultName(result),
                 detail.empty() ? "" : ": ", detail.c_str());
    EventLog::Instance().TourStop(screen, action, TourResultName(result), detail);
}

int TourBook::Count(kTOUR_RESULT result) const {
    return static_cast<int>(std::count_if(m_Entries.begin(), m_Entries.end(),
                                          [result](const Entry& e) { return e.m_Result == result; }));
}

bool TourBook::Finish() {
    m_Finished = true;
    const int stops = static_cast<int>(m_Entries.size());
    const int failed = Count(kTOUR_RESULT::Failed);
    const int notBuilt = Count(kTOUR_RESULT::NotBuilt);
    std::fprintf(stderr, "tour: %d stops, %d failed, %d not built, %d not offered\n", stops, failed, notBuilt,
                 Count(kTOUR_RESULT::NotOffered));
    // Only failures decide the verdict: 10 stops with 0 failed and 3 not built still end in
    // TourDone and true, and so does a tour with no stops.
    if (failed == 0)
        EventLog::Instance().TourDone(stops, failed, notBuilt);
    else
        EventLog::Instance().TourFailed(stops, failed, notBuilt);
    return failed == 0;
}

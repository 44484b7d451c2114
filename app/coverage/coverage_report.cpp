/*
 * Compares the pack's model with the run's record and writes the result as text and as a list of
 * what is missing. BuildReport makes one pass over the episodes, adding up totals, a line per
 * episode and the missing entries with their reasons. The heading is put in front afterwards,
 * since it needs the totals. The helpers choose the reason from the model alone, starting with
 * causes that hold for any run.
 */
#include "app/coverage/coverage_report.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/enum_names.h"

namespace Coverage {

namespace {

// Hidden episodes count as endings too, in the totals as well as in the missing list.
bool IsEnding(const DirectionData& data) {
    return data.TYPE == DirectionData::kTYPE::Ending || data.TYPE == DirectionData::kTYPE::Hidden;
}

std::string Conditions(const std::vector<IfData>& conditions) {
    std::string text;
    for (const IfData& condition : conditions) {
        if (condition.NEED_TYPE == IfData::kTYPE::Character)
            continue;  // says whose episode it is, never false
        text += (text.empty() ? "" : ", ") + DescribeCondition(condition);
    }
    return text;
}

// Why an episode was never played.
std::string EpisodeReason(const EpisodeModel& episode) {
    // Ordered from the firmest cause to the weakest: a condition the pack cannot meet, a script
    // without rows, conditions that were not met in this run, and last an episode that has none to
    // blame.
    if (!episode.m_NeverTrue.empty()) {
        std::string text;
        for (const std::string& condition : episode.m_NeverTrue)
            text += (text.empty() ? "" : ", ") + condition;
        return "condition never true (" + text + ")";
    }
    if (!episode.m_Loaded)
        return "unreachable row (the script " + episode.m_Direction.DIRECTION_FILE + " has no rows)";
    const std::string conditions = Conditions(episode.m_Direction.IF);
    if (!conditions.empty())
        return "condition never true in the run (" + conditions + ")";
    return "condition never true in the run (never offered)";
}

std::string OptionReason(const OptionModel& option) {
    // An unreachable question explains the option by itself, so price and conditions are looked at
    // just for options that could have been offered.
    if (!option.m_Reachable)
        return "unreachable row (its question row " + std::to_string(option.m_QuestionRow) +
               " is never reached)";
    std::string what;
    if (option.m_Data.AD)
        what = "an advertisement option";
    else if (option.m_Data.PAY.NEED_QTY > 0)
        what = "priced " + std::to_string(option.m_Data.PAY.NEED_QTY) + " of item " +
               std::to_string(option.m_Data.PAY.NEED_INDEX);
    // A price of 30 of item 5 with two conditions reads "never taken: priced 30 of item 5, 2
    // conditions".
    if (!option.m_Data.IF.empty())
        what +=
            std::string(what.empty() ? "" : ", ") + std::to_string(option.m_Data.IF.size()) + " conditions";
    return "condition never true (never taken" + (what.empty() ? "" : ": " + what) + ")";
}

// The attribute lets the compiler check the arguments against the format, as it does for printf.
std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Line(const char* format, ...) {
    char buffer[512];
    va_list args;
    // Formats into a fixed buffer: up to 511 characters are kept, a longer line is cut, and the
    // newline is added after that.
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return std::string(buffer) + "\n";
}

}  // namespace

Report BuildReport(const PackModel& pack, const RunRecord& record, double seconds, int frames) {
    Report report;
    std::string body;
    int rowsAll = 0, rowsShown = 0, optionsAll = 0, optionsTaken = 0;
    for (const EpisodeModel& episode : pack.m_Episodes) {
        const DirectionData& data = episode.m_Direction;
        auto seenRows = record.m_Rows.find(data.INDEX);
        // Declared outside the expression below because shown may refer to it for the rest of the
        // iteration.
        const std::set<int> none;
        const std::set<int>& shown = seenRows == record.m_Rows.end() ? none : seenRows->second;
        int rowCount = 0, optionCount = 0;
        for (int row : episode.m_Rows)
            rowCount += shown.count(row) ? 1 : 0;
        for (const OptionModel& option : episode.m_Options)
            optionCount += record.m_Options.count(option.SELECT_INDEX) ? 1 : 0;
        // Episodes that were not played count in the totals as well, so the heading measures the
        // whole pack.
        rowsAll += static_cast<int>(episode.m_Rows.size());
        rowsShown += rowCount;
        optionsAll += static_cast<int>(episode.m_Options.size());
        optionsTaken += optionCount;
        std::string line = Line("episode %d %s (%s): rows %d of %zu, options %d of %zu", data.INDEX,
                                data.DIRECTION_FILE.c_str(), std::string(engine::enumName(data.TYPE)).c_str(),
                                rowCount, episode.m_Rows.size(), optionCount, episode.m_Options.size());
        if (IsEnding(data)) {
            ++report.m_Endings;
            const bool reached = record.m_Endings.count(data.INDEX) > 0;
            report.m_EndingsReached += reached ? 1 : 0;
            // Takes off the newline that Line added, so the ending's result can follow on the same
            // line.
            line.pop_back();
            line += reached ? ", ending reached\n" : ", ending not reached\n";
            if (!reached)
                report.m_Missing.push_back({data.INDEX, "ending", EpisodeReason(episode)});
        }
        body += line;
        // An ending with no row shown is listed twice, once as "ending" and once as "episode". An
        // episode without a script always lands here, so a pack that holds one cannot be reported
        // complete.
        if (shown.empty()) {
            // Never played: the episode stands for its rows and options.
            report.m_Missing.push_back({data.INDEX, "episode", EpisodeReason(episode)});
            continue;
        }
        for (int row : episode.m_Rows) {
            if (shown.count(row))
                continue;
            // Both kinds are reported as missing; the reason tells a row that another choice could
            // have shown from one that no choice leads to.
            const bool reachable = episode.m_Reachable.count(row) > 0;
            report.m_Missing.push_back({data.INDEX, "row " + std::to_string(row),
                                        reachable ? "condition never true (its branch was never taken)"
                                                  : "unreachable row (no path from the first row)"});
        }
        for (const OptionModel& option : episode.m_Options)
            if (!record.m_Options.count(option.SELECT_INDEX))
                report.m_Missing.push_back(
                    {data.INDEX, "option " + std::to_string(option.SELECT_INDEX), OptionReason(option)});
    }
    std::string text = Line("coverage of the content pack: %d rounds in %.1f s (%d frames)", record.m_Rounds,
                            seconds, frames);
    text += Line("rows %d of %d, options %d of %d, endings %d of %d", rowsShown, rowsAll, optionsTaken,
                 optionsAll, report.m_EndingsReached, report.m_Endings);
    text += "\n" + body;
    if (!report.m_Missing.empty()) {
        text += "\nnever reached:\n";
        for (const Missing& missing : report.m_Missing)
            text += Line("- episode %d %s: %s", missing.m_Episode, missing.m_What.c_str(),
                         missing.m_Reason.c_str());
    }
    // The complete text carries its own newline because it does not pass through Line.
    text += report.m_Missing.empty() ? "\ncoverage: complete\n"
                                     : Line("\ncoverage: %zu never reached", report.m_Missing.size());
    report.m_Text = std::move(text);
    return report;
}

}  // namespace Coverage

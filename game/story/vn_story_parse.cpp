/*
 * Turns JSON text into episode rows and choice records. A path first goes through ReadText, which
 * picks its source by VNTools::ResourcePath, and the text then goes to ParseStoryText or
 * ParseSelectText. The two loaders fail differently: an unreadable script comes back as no value,
 * an unreadable choice table as an empty list. The bundle reader is one process-wide object, so in
 * bundle mode SetBundleTextReader has to run before the first read.
 */
#include "game/story/vn_story_parse.h"

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/json/record_value.h"
#include "engine/res/resources.h"
#include "game/story/vn_tools.h"

namespace VNStoryParse {
namespace {

// Built on first use, so a reader can be installed even during static initialization. It starts
// empty, which ReadText tests for.
BundleTextReader& Reader() {
    static BundleTextReader reader;
    return reader;
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// A missing key or a null leaves the list as it is without a message; a value that does not
// convert leaves it too, but with a warning. The index is used for that warning only.
template <class T>
void AppendSingle(std::optional<engine::json::Value> value, std::vector<T>& list, std::string_view key,
                  std::string_view what, int index) {
    if (!value || value->is_null())
        return;
    if (auto record = engine::json::fromValue<T>(*value)) {
        list.push_back(std::move(*record));
        return;
    }
    engine::logWarning(std::string(what) + ": row " + std::to_string(index) + " has a " + std::string(key) +
                       " that is not an object");
}

}  // namespace

// An empty array is a valid script with zero rows, which callers can tell from the missing value
// of a failure.
std::optional<std::vector<VNStoryData>> ParseStoryText(std::string_view text, std::string_view what) {
    if (IsBlank(text))
        return std::nullopt;
    auto document = engine::json::parse(text, what);
    if (!document)
        return std::nullopt;
    if (!document->is_array()) {
        engine::logError(std::string(what) + ": a script must be a JSON array of rows");
        return std::nullopt;
    }
    std::vector<VNStoryData> rows;
    rows.reserve(document->size());
    int position = 0;
    for (auto& element : *document) {
        // Counts skipped elements too, starting at 1: in [{}, 5, {}] the warning names element 2.
        ++position;
        if (!element.is_object()) {
            engine::logWarning(std::string(what) + ": element " + std::to_string(position) +
                               " is not an object and is skipped");
            continue;
        }
        // These two are lists in VNStoryData but single objects in the file, so they are taken out
        // before the conversion sees the element and are added by hand afterwards.
        auto character = engine::json::takeOut(element, "CHARACTER");
        auto illust = engine::json::takeOut(element, "ILLUST");
        // An element that does not convert still yields a default row, so it keeps its place in
        // the order.
        VNStoryData row = engine::json::fromValue<VNStoryData>(element).value_or(VNStoryData{});
        AppendSingle(std::move(character), row.CHARACTER, "CHARACTER", what, row.INDEX);
        AppendSingle(std::move(illust), row.ILLUST, "ILLUST", what, row.INDEX);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Callers cannot tell a malformed table from an empty one by the result.
std::vector<VNSelectData> ParseSelectText(std::string_view text, std::string_view what) {
    if (IsBlank(text))
        return {};
    return engine::json::readRecordList<VNSelectData>(text, what).value_or(std::vector<VNSelectData>{});
}

void SetBundleTextReader(BundleTextReader reader) {
    Reader() = std::move(reader);
}

std::optional<std::string> ReadText(std::string_view path) {
    if (VNTools::ResourcePath == VNTools::kRESOURCE_PATH::ResourcesFolder)
        return engine::Resources::loadText(path);
    // Calling an empty std::function would throw, so a missing reader becomes a logged failure
    // here.
    if (!Reader()) {
        engine::logError("No bundle reader for " + std::string(path));
        return std::nullopt;
    }
    return Reader()("Scripts", path);
}

std::optional<std::vector<VNStoryData>> ParseToBundleJson(std::string_view path) {
    auto text = ReadText(path);
    if (!text) {
        engine::logError("No script at " + std::string(path));
        return std::nullopt;
    }
    return ParseStoryText(*text, path);
}

std::vector<VNSelectData> LoadSelectData(std::string_view path) {
    auto text = ReadText(path);
    return text ? ParseSelectText(*text, path) : std::vector<VNSelectData>{};
}

}  // namespace VNStoryParse

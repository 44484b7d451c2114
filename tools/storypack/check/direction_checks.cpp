// The direction table: which episode is offered at which scene, the scripts it names, its conditions, and
// the scene chain a player walks by clearing episodes.
#include <map>
#include <set>

#include "tools/storypack/check/check_context.h"

namespace storypack {

namespace {

// Reads the direction table in two passes, then treats it as a graph. The first pass gathers the
// INDEX values; the second checks what each row refers to and reduces the row to an Entry. The
// last stage follows the links from CURRENT to NEXT, starting at scene 0, to find scenes that
// leave a player without an episode or without a way back. Findings go to the context and checking
// carries on, except that a table without object rows stops before the graph stage.
constexpr long long kPROLOGUE_INDEX = 100;
constexpr long long kTYPE_PROLOGUE = 0, kTYPE_GIFT = 3, kTYPE_SPECIAL = 5, kTYPE_MEMORY = 6;
// NEED_TYPE values of a condition. The unknown-kind test compares with the first and last of them,
// so they must stay one unbroken range.
constexpr long long kNEED_FAVOR = 1, kNEED_CLOTHES = 2, kNEED_STORY = 3, kNEED_CHARACTER = 4;
constexpr long long kITEM_GIFT = 2, kITEM_CLOTHES = 4;

// The part of a row that the chain stage needs, kept in table order.
struct Entry {
    long long m_Index;
    long long m_Type;
    long long m_Current;
    long long m_Next;
    bool m_Unconditional;
    std::string m_Place;
};

}  // namespace

void checkDirections(CheckContext& ctx) {
    const std::string path = "Scripts/DIRECTION_SEQ";
    const std::string file = ctx.tableFile(path);
    const Value& rows = ctx.table(path);
    std::vector<Entry> entries;
    // Filled completely before the second pass, because a condition may name an episode that
    // stands further down the table.
    std::set<long long> indexes;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].is_object())
            continue;
        std::string place = CheckContext::rowPlace(i, rows[i]);
        long long index = ctx.intOf(rows[i], "INDEX", file, place);
        if (!indexes.insert(index).second)
            ctx.problem(file, place, "INDEX " + std::to_string(index) + " repeats");
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Value& row = rows[i];
        if (!row.is_object())
            continue;
        std::string place = CheckContext::rowPlace(i, row);
        long long index = ctx.intOf(row, "INDEX", file, place);
        long long type = ctx.intOf(row, "TYPE", file, place);
        // INDEX doubles as the text key of the episode name, so it gets no exemption for 0, unlike
        // STRING_INDEX below.
        if (!ctx.hasText(index)) {
            ctx.problem(file, place,
                        "episode name text " + std::to_string(index) + " missing from Scripts/STRING_SERVER");
        }
        long long stringIndex = ctx.intOf(row, "STRING_INDEX", file, place);
        if (stringIndex != 0 && !ctx.hasText(stringIndex)) {
            ctx.problem(
                file, place,
                "STRING_INDEX " + std::to_string(stringIndex) + " missing from Scripts/STRING_SERVER");
        }
        std::string script = ctx.stringOf(row, "DIRECTION_FILE", file, place);
        if (script.empty()) {
            ctx.problem(file, place, "DIRECTION_FILE is empty");
        } else {
            // Both copies must exist: DIRECTION_FILE "EP1" needs Scripts/Story/EP1.json and
            // Scripts/Story/Review/EP1.json, and each absence is reported on its own.
            for (const char* folder : {"Scripts/Story/", "Scripts/Story/Review/"}) {
                std::string asset = folder + script + ".json";
                if (!ctx.hasAsset("scripts", asset))
                    ctx.problem(file, place, "script " + asset + " not found");
            }
        }
        const Value& scene = ctx.objectOf(row, "SCENE_NUMBER", file, place);
        long long current = ctx.intOf(scene, "CURRENT", file, place);
        long long next = ctx.intOf(scene, "NEXT", file, place);
        long long chapter = ctx.intOf(row, "CHAPTER", file, place);
        if (chapter < 1 || chapter > 4)
            ctx.problem(file, place, "CHAPTER must be 1 to 4");

        const Value& pay = ctx.objectOf(row, "PAY", file, place);
        long long need = ctx.intOf(pay, "NEED_INDEX", file, place);
        if (need != 0 && !ctx.hasItem(need)) {
            ctx.problem(file, place,
                        "PAY.NEED_INDEX " + std::to_string(need) + " is not an item of Scripts/ITEM");
        }
        // An unknown item on a Gift row draws both messages, since itemType gives -1 for it.
        if (type == kTYPE_GIFT && ctx.itemType(need) != kITEM_GIFT) {
            ctx.problem(file, place, "a Gift episode needs PAY.NEED_INDEX = a Gift item (ITEM_TYPE 2)");
        }
        const Value& conditions = ctx.arrayOf(row, "IF", file, place);
        for (const auto& c : conditions) {
            long long kind = ctx.intOf(c, "NEED_TYPE", file, place);
            long long what = ctx.intOf(c, "NEED_INDEX", file, place);
            std::string w = std::to_string(what);
            // At most one branch fires per condition. A known kind whose target exists passes them
            // all, and the last branch catches kinds outside 1 to 4.
            if ((kind == kNEED_FAVOR || kind == kNEED_CHARACTER) && !ctx.hasCharacter(what)) {
                ctx.problem(file, place,
                            "condition names character " + w + ", which Scripts/CHARACTER lacks");
            } else if (kind == kNEED_CLOTHES && ctx.itemType(what) != kITEM_CLOTHES) {
                ctx.problem(file, place, "condition names costume " + w + ", which is not a Clothes item");
            } else if (kind == kNEED_STORY && !indexes.count(what)) {
                ctx.problem(file, place, "condition names episode " + w + ", which is not in the table");
            } else if (kind < kNEED_FAVOR || kind > kNEED_CHARACTER) {
                ctx.problem(file, place, "condition NEED_TYPE " + std::to_string(kind) + " is unknown");
            }
        }
        entries.push_back({index, type, current, next, conditions.empty(), place});
    }

    // The return is needed because front() below is undefined on an empty vector.
    if (entries.empty()) {
        ctx.problem(file, "", "has no episodes");
        return;
    }
    const Entry& first = entries.front();
    if (first.m_Type != kTYPE_PROLOGUE || first.m_Current != 0 || first.m_Index != kPROLOGUE_INDEX) {
        ctx.problem(file, first.m_Place,
                    "the first entry must be the Prologue (TYPE 0, INDEX 100) at SCENE_NUMBER.CURRENT 0");
    }

    // The scene chain: clearing an episode at CURRENT moves the player to NEXT. Gift and Memory episodes
    // are replays and never move the player.
    std::map<long long, std::vector<const Entry*>> atScene;
    // backward holds the same links reversed, so one walk from scene 0 finds the scenes that can
    // get back to it. Conditions are ignored here: a conditional entry still counts as a link.
    std::map<long long, std::set<long long>> forward, backward;
    for (const auto& e : entries) {
        if (e.m_Type == kTYPE_GIFT || e.m_Type == kTYPE_MEMORY)
            continue;
        atScene[e.m_Current].push_back(&e);
        forward[e.m_Current].insert(e.m_Next);
        backward[e.m_Next].insert(e.m_Current);
    }
    // Collects the scenes reachable from the start, which is included. Each scene enters seen
    // once, so loops in the story cannot keep the walk going. edges is not const because edges[s]
    // adds an empty set for a scene without links.
    auto walk = [](long long from, std::map<long long, std::set<long long>>& edges) {
        std::set<long long> seen{from};
        std::vector<long long> todo{from};
        while (!todo.empty()) {
            long long s = todo.back();
            todo.pop_back();
            for (long long n : edges[s]) {
                if (seen.insert(n).second)
                    todo.push_back(n);
            }
        }
        return seen;
    };
    // Links 0 to 1, 1 to 2 and 2 to 0 put all three scenes in both sets. If the last link were 2
    // to 3, reachable would hold 0 to 3 but leadsHome only 0, so 1, 2 and 3 would be reported, and
    // 3 also for having no entry.
    std::set<long long> reachable = walk(0, forward);
    std::set<long long> leadsHome = walk(0, backward);
    for (long long s : reachable) {
        bool available = false;
        // For a scene that occurs only as a NEXT, atScene[s] creates an empty list, which leaves
        // available false and selects the first message below.
        for (const Entry* e : atScene[s])
            available |= e->m_Unconditional || e->m_Type == kTYPE_SPECIAL;
        std::string place = "scene " + std::to_string(s);
        if (!available) {
            ctx.problem(file, place,
                        atScene[s].empty()
                            ? "is reached but has no entry: a player there finds no episode"
                            : "has no entry without conditions and no Special entry: a player who meets no "
                              "condition finds no episode");
        }
        if (!leadsHome.count(s)) {
            ctx.problem(file, place, "never leads back to scene 0: the story line would not end");
        }
    }
}

}  // namespace storypack

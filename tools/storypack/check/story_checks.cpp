// Episode scripts: row numbering, the pictures, clips and texts each row names, and the choices it opens.
#include <algorithm>
#include <map>

#include "tools/storypack/check/check_context.h"

namespace storypack {

namespace fs = std::filesystem;

namespace {

// Checks the episode scripts row by row against the assets, texts and sprites they name, and
// against the options of the choices they open. The option tables are first grouped by GROUP_CODE,
// once for the normal scripts and once for the review scripts. Each script then gets its own
// ScriptChecker, which indexes the rows by INDEX before it looks at their content, because a
// choice points at label rows elsewhere in the same script. Problems are reported through the
// shared context and do not stop the remaining checks.
struct Option {
    long long m_SelectIndex;
    long long m_Button;
};

// Collects the options by GROUP_CODE, in table order within a group. Rows with group 0 are left
// out silently here; checkTables reports them.
std::map<long long, std::vector<Option>> choiceGroups(CheckContext& ctx, const std::string& table) {
    std::map<long long, std::vector<Option>> groups;
    std::string file = ctx.tableFile(table);
    const Value& rows = ctx.table(table);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string place = CheckContext::rowPlace(i, rows[i]);
        long long group = ctx.intOf(rows[i], "GROUP_CODE", file, place);
        if (group == 0)
            continue;
        groups[group].push_back({ctx.intOf(rows[i], "SELECT_INDEX", file, place),
                                 ctx.intOf(rows[i], "BUTTON_INDEX", file, place)});
    }
    return groups;
}

// Checks one script table. The constructor does all the work, so creating an object is the whole
// use of the class, and the row maps live only as long as that one script is being checked.
class ScriptChecker {
public:
    ScriptChecker(CheckContext& ctx, const std::string& tablePath, const std::string& selectTable,
                  const std::map<long long, std::vector<Option>>& groups)
        : m_Ctx(ctx), m_File(ctx.tableFile(tablePath)), m_SelectTable(selectTable), m_Groups(groups) {
        const Value& rows = ctx.table(tablePath);
        // Must finish before the first checkRow: checkChoice looks up label rows in m_Types, and
        // those usually stand later in the script than the row that opens the choice.
        numberRows(rows);
        for (std::size_t i = 0; i < rows.size(); ++i)
            checkRow(i, rows[i]);
    }

private:
    // Fills m_Rows and m_Types and reports bad, repeated and missing INDEX values. Rows with an
    // INDEX below 1 enter neither map, so a choice cannot use them as a label.
    void numberRows(const Value& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::string place = CheckContext::rowPlace(i, rows[i]);
            long long index = m_Ctx.intOf(rows[i], "INDEX", m_File, place);
            if (index < 1) {
                m_Ctx.problem(m_File, place, "INDEX must be 1 or more (play starts at INDEX 1)");
                continue;
            }
            // emplace keeps the first row of a repeated INDEX, so the SELECT_TYPE of the later row
            // is not recorded either. The stored position counts from 0, hence the + 1 in the
            // message.
            auto [it, fresh] = m_Rows.emplace(index, i);
            if (!fresh) {
                m_Ctx.problem(
                    m_File, place,
                    "INDEX " + std::to_string(index) + " repeats row " + std::to_string(it->second + 1));
            } else {
                m_Types[index] = selectType(rows[i]);
            }
        }
        if (rows.empty())
            m_Ctx.problem(m_File, "", "has no rows");
        // m_Rows iterates in ascending INDEX, so the order of rows in the file does not matter.
        // With rows 1, 2 and 5, expected is 3 when 5 arrives: the message names the jump from 2 to
        // 5 and the missing 3. expected then restarts at 6, so each gap is reported once, however
        // wide it is.
        long long expected = 1;
        for (const auto& [index, pos] : m_Rows) {
            if (index != expected) {
                m_Ctx.problem(m_File, "INDEX " + std::to_string(index),
                              "rows jump from INDEX " + std::to_string(expected - 1) + " to " +
                                  std::to_string(index) + ": the episode would end at the gap (INDEX " +
                                  std::to_string(expected) + " missing)");
            }
            expected = index + 1;
        }
    }

    // Reads the branch number without reporting anything. An absent or non-numeric value becomes
    // 0, which checkChoice rejects only if an option uses the row as its label.
    long long selectType(const Value& row) {
        if (!row.is_object() || !row.contains("SCRIPT") || !row["SCRIPT"].is_object())
            return 0;
        const Value& script = row["SCRIPT"];
        return script.contains("SELECT_TYPE") && script["SELECT_TYPE"].is_number()
                   ? script["SELECT_TYPE"].get<long long>()
                   : 0;
    }

    void need(bool ok, const std::string& place, const std::string& what) {
        if (!ok)
            m_Ctx.problem(m_File, place, what);
    }

    void needAsset(const std::string& bundle, const std::string& path, const std::string& place,
                   const std::string& what) {
        need(m_Ctx.hasAsset(bundle, path), place, what + " not found (bundle " + bundle + ", " + path + ")");
    }

    // For assets whose extension is free: the name without extension must match exactly one file.
    // No match and several matches are both problems, since with several the name alone does not
    // decide which file is meant.
    void needStem(const std::string& bundle, const std::string& stem, const std::string& place,
                  const std::string& what) {
        std::size_t n = m_Ctx.pack().countStem(bundle, stem);
        if (n == 0)
            m_Ctx.problem(m_File, place, what + " not found (bundle " + bundle + ", " + stem + ".*)");
        if (n > 1)
            m_Ctx.problem(m_File, place, what + " is ambiguous: several files are named " + stem + ".*");
    }

    void checkRow(std::size_t pos, const Value& row) {
        if (!row.is_object())
            return;
        std::string place = CheckContext::rowPlace(pos, row);
        const Value& sound = m_Ctx.objectOf(row, "SOUND", m_File, place);
        std::string bgm = m_Ctx.stringOf(sound, "BGM", m_File, place);
        // An empty name and "1" both skip the file lookup, here and for SFX below.
        if (!bgm.empty() && bgm != "1")
            needAsset("bgm", "Sounds/BGM/" + bgm + ".ogg", place, "music '" + bgm + "'");
        std::string sfx = m_Ctx.stringOf(sound, "SFX", m_File, place);
        if (!sfx.empty() && sfx != "1")
            needStem("sfx", "Sounds/SFX/" + sfx, place, "sound effect '" + sfx + "'");

        const Value& bg = m_Ctx.objectOf(row, "BG", m_File, place);
        std::string bgName = m_Ctx.stringOf(bg, "IMAGE_NAME", m_File, place);
        if (!bgName.empty())
            needAsset("bg", "Textures/BG/" + bgName + ".png", place, "background '" + bgName + "'");

        // Tested for presence first, because checkCharacter has no exemption for 0: on a row
        // without CHARACTER the default codes would demand Char_0/body_0.png and face_0.png.
        if (row.contains("CHARACTER"))
            checkCharacter(m_Ctx.objectOf(row, "CHARACTER", m_File, place), place);
        if (row.contains("ILLUST")) {
            const Value& il = m_Ctx.objectOf(row, "ILLUST", m_File, place);
            std::string name = m_Ctx.stringOf(il, "IMAGE_NAME", m_File, place);
            long long type = m_Ctx.intOf(il, "TYPE", m_File, place);
            if (name.empty()) {
                m_Ctx.problem(m_File, place, "ILLUST names no IMAGE_NAME");
            } else if (type == 2) {
                needAsset("illust", "Textures/Illust/" + name + ".mp4", place, "video '" + name + "'");
            } else {
                needAsset("illust", "Textures/Illust/" + name + ".png", place, "illustration '" + name + "'");
            }
        }
        const Value& fx = m_Ctx.objectOf(row, "SCREEN_EFFECT", m_File, place);
        std::string fxName = m_Ctx.stringOf(fx, "IMAGE_NAME", m_File, place);
        if (!fxName.empty()) {
            // Effect 28 accepts any extension through needStem, while the other effects need a
            // .png file.
            if (m_Ctx.intOf(fx, "EFFECT", m_File, place) == 28) {
                needStem("screeneffect", "Textures/ScreenEffect/" + fxName, place,
                         "custom screen effect '" + fxName + "'");
            } else {
                needAsset("screeneffect", "Textures/ScreenEffect/" + fxName + ".png", place,
                          "screen effect picture '" + fxName + "'");
            }
        }
        const Value& script = m_Ctx.objectOf(row, "SCRIPT", m_File, place);
        long long nameCode = m_Ctx.intOf(script, "NAME_CODE", m_File, place);
        // The two limits differ on purpose of the value 1: NAME_CODE 1 needs a FaceChip sprite but
        // no text, 2 and above need both, and 0 needs neither.
        if (nameCode >= 2)
            need(m_Ctx.hasText(nameCode), place,
                 "speaker NAME_CODE " + std::to_string(nameCode) + " has no text in Scripts/STRING_SERVER");
        if (nameCode >= 1)
            need(m_Ctx.hasSprite("FaceChip", std::to_string(nameCode)), place,
                 "speaker NAME_CODE " + std::to_string(nameCode) + " has no FaceChip sprite '" +
                     std::to_string(nameCode) + "' (the log shows it)");
        long long chip = m_Ctx.intOf(script, "FACE_CHIP", m_File, place);
        if (chip > 0)
            need(m_Ctx.hasSprite("FaceChip", std::to_string(chip)), place,
                 "FACE_CHIP " + std::to_string(chip) + " has no FaceChip sprite");

        const Value& select = m_Ctx.objectOf(row, "SELECT", m_File, place);
        long long group = m_Ctx.intOf(select, "GROUP_CODE", m_File, place);
        if (group != 0)
            checkChoice(place, m_Ctx.intOf(row, "INDEX", m_File, place), group);
    }

    // CODE, BODY and FACE are used even when they are 0. CODE 3, BODY 0 and FACE 2 need body_0.png
    // and face_2.png under Textures/Character/Char_3/. Only EMOTION treats 0 as nothing to check.
    void checkCharacter(const Value& ch, const std::string& place) {
        long long code = m_Ctx.intOf(ch, "CODE", m_File, place);
        long long body = m_Ctx.intOf(ch, "BODY", m_File, place);
        long long face = m_Ctx.intOf(ch, "FACE", m_File, place);
        std::string folder = "Textures/Character/Char_" + std::to_string(code) + "/";
        needAsset("character", folder + "body_" + std::to_string(body) + ".png", place,
                  "character " + std::to_string(code) + " body " + std::to_string(body));
        needAsset("character", folder + "face_" + std::to_string(face) + ".png", place,
                  "character " + std::to_string(code) + " face " + std::to_string(face));
        long long emotion = m_Ctx.intOf(ch, "EMOTION", m_File, place);
        if (emotion > 0) {
            std::string sprite = "Emotion" + std::to_string(emotion) + "_1";
            need(m_Ctx.hasSprite("Emotion", sprite), place,
                 "EMOTION " + std::to_string(emotion) + " has no sprite '" + sprite +
                     "' in the Emotion atlas");
        }
    }

    // Checks that each option of the group leads to a usable branch. Say row 10 opens a group with
    // BUTTON_INDEX 11 and 20: rows 11 and 20 are the labels and need different non-zero
    // SELECT_TYPE values, and the branches start at rows 12 and 21, which must exist.
    void checkChoice(const std::string& place, long long rowIndex, long long group) {
        std::string g = std::to_string(group);
        auto it = m_Groups.find(group);
        if (it == m_Groups.end() || it->second.empty()) {
            m_Ctx.problem(m_File, place, "choice group " + g + " has no options in " + m_SelectTable);
            return;
        }
        // Too many options is reported, but the options are still checked one by one.
        if (it->second.size() > 3) {
            m_Ctx.problem(m_File, place,
                          "choice group " + g + " has " + std::to_string(it->second.size()) +
                              " options; at most 3 can be shown");
        }
        // Maps a SELECT_TYPE to the first option that uses it, so a later option with the same
        // number can name the one it collides with.
        std::map<long long, long long> typeOwner;
        for (const Option& o : it->second) {
            std::string who = "choice group " + g + " option " + std::to_string(o.m_SelectIndex) + ": ";
            auto label = m_Types.find(o.m_Button);
            if (label == m_Types.end()) {
                m_Ctx.problem(m_File, place,
                              who + "BUTTON_INDEX " + std::to_string(o.m_Button) + " names no row");
                // The remaining tests read the label row, so an option without one is done here.
                continue;
            }
            // The choice row may be its own label: its line is the option and the branch starts right after
            // it.
            if (o.m_Button < rowIndex) {
                m_Ctx.problem(
                    m_File, place,
                    who + "label row " + std::to_string(o.m_Button) + " comes before the choice row");
            }
            if (label->second == 0) {
                m_Ctx.problem(m_File, place,
                              who + "label row " + std::to_string(o.m_Button) +
                                  " has SELECT_TYPE 0; a branch needs its own non-zero number");
            } else if (auto [owner, fresh] = typeOwner.emplace(label->second, o.m_SelectIndex); !fresh) {
                m_Ctx.problem(m_File, place,
                              who + "SELECT_TYPE " + std::to_string(label->second) +
                                  " is also the branch of option " + std::to_string(owner->second));
            }
            // This catches a label on the last row of the script, or just before a gap in the
            // numbering.
            if (!m_Types.count(o.m_Button + 1)) {
                m_Ctx.problem(m_File, place,
                              who + "the branch starts at row " + std::to_string(o.m_Button + 1) +
                                  ", which does not exist");
            }
        }
    }

    CheckContext& m_Ctx;
    std::string m_File;
    std::string m_SelectTable;
    // Refers to a map owned by checkStories, which must outlive this object.
    const std::map<long long, std::vector<Option>>& m_Groups;
    std::map<long long, std::size_t> m_Rows;  // INDEX -> position
    std::map<long long, long long> m_Types;   // INDEX -> SELECT_TYPE
};

std::vector<std::string> scriptTables(const PackSource& pack, const std::string& folder) {
    std::vector<std::string> out;
    fs::path dir = pack.m_Root / "bundles/scripts/Scripts" / folder;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string name = e.path().filename().string();
        // The length test comes before substr: it keeps size() - 5 from wrapping around on short
        // names and demands at least one character before ".json".
        if (!e.is_regular_file() || name.size() < 6 || name.substr(name.size() - 5) != ".json")
            continue;
        if (name[0] == '_' || name[0] == '.')
            continue;
        out.push_back("Scripts/" + folder + "/" + name.substr(0, name.size() - 5));
    }
    // Directory order is unspecified, so sorting keeps the order of the report the same from run
    // to run.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Pairs each folder with its own option table: normal scripts look up their groups in
// Scripts/SELECT, review scripts in Scripts/Review/SELECT. Both group maps are built once and
// shared by all scripts of their folder.
void checkStories(CheckContext& ctx) {
    auto groups = choiceGroups(ctx, "Scripts/SELECT");
    auto reviewGroups = choiceGroups(ctx, "Scripts/Review/SELECT");
    for (const auto& t : scriptTables(ctx.pack(), "Story"))
        ScriptChecker(ctx, t, "Scripts/SELECT", groups);
    for (const auto& t : scriptTables(ctx.pack(), "Story/Review")) {
        ScriptChecker(ctx, t, "Scripts/Review/SELECT", reviewGroups);
    }
}

}  // namespace storypack

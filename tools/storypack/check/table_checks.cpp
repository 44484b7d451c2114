// The game tables: every text key, item, character, picture and sprite a row names exists.
#include <fstream>
#include <set>

#include "tools/storypack/check/check_context.h"

namespace storypack {

namespace {

// Checks the game tables for references that lead nowhere, and the text tables for repeated or
// missing keys. A TableChecker wraps one table; its eachRow remembers the current row, so the
// small helpers called from the row function can report a problem at the right place without being
// told where they are. checkTables builds the checkers and runs one row function per table, and
// some of these look into other tables through hasRowWith. The ITEM_TYPE values below decide which
// companion table an item must appear in.
constexpr long long kITEM_OBJECT = 3, kITEM_CLOTHES = 4, kITEM_SELECT = 6, kITEM_RANDOM = 7;

// Binds a table, its file name for messages and the place of the current row. The helpers are
// meant to run inside eachRow, since they report at m_Place.
class TableChecker {
public:
    TableChecker(CheckContext& ctx, const std::string& path) : m_Ctx(ctx), m_File(ctx.tableFile(path)) {
        // Keeps a pointer to the rows held by the context, so the context must outlive the
        // checker.
        m_Rows = &ctx.table(path);
    }

    // Calls fn for each object row and skips other values. m_Place is set before the call and
    // keeps the last row afterwards, so problems about the table as a whole go straight to
    // ctx.problem with an empty place.
    template <class Fn>
    void eachRow(Fn fn) {
        for (std::size_t i = 0; i < m_Rows->size(); ++i) {
            if ((*m_Rows)[i].is_object()) {
                m_Place = CheckContext::rowPlace(i, (*m_Rows)[i]);
                fn((*m_Rows)[i]);
            }
        }
    }

    long long num(const Value& obj, const char* key) { return m_Ctx.intOf(obj, key, m_File, m_Place); }
    std::string str(const Value& obj, const char* key) { return m_Ctx.stringOf(obj, key, m_File, m_Place); }
    const Value& obj(const Value& o, const char* key) { return m_Ctx.objectOf(o, key, m_File, m_Place); }
    const Value& arr(const Value& o, const char* key) { return m_Ctx.arrayOf(o, key, m_File, m_Place); }

    void problem(const std::string& what) { m_Ctx.problem(m_File, m_Place, what); }

    // By default key 0 counts as no text and passes. Callers hand in false where the text is
    // required, such as a name looked up by the row's own code.
    void text(long long key, const char* field, bool zeroAllowed = true) {
        if (key == 0 && zeroAllowed)
            return;
        if (!m_Ctx.hasText(key))
            problem(std::string(field) + " " + std::to_string(key) +
                    ": no such text in Scripts/STRING_SERVER");
    }
    // Code 0 passes as no item, whereas character() below has no such exemption: callers with an
    // optional character must test for 0 themselves, as the CHAR_CODE check of the items does.
    void item(long long code, const char* field) {
        if (code != 0 && !m_Ctx.hasItem(code))
            problem(std::string(field) + " " + std::to_string(code) + " is not in Scripts/ITEM");
    }
    void character(long long code, const char* field) {
        if (!m_Ctx.hasCharacter(code))
            problem(std::string(field) + " " + std::to_string(code) + " is not in Scripts/CHARACTER");
    }
    void asset(const std::string& bundle, const std::string& path, const std::string& what) {
        if (!m_Ctx.hasAsset(bundle, path))
            problem(what + " not found (bundle " + bundle + ", " + path + ")");
    }
    void sprite(const std::string& atlas, const std::string& name) {
        if (!m_Ctx.hasSprite(atlas, name))
            problem("sprite '" + name + "' missing from the " + atlas + " atlas");
    }
    // typed tells whether the entries carry a TYPE. If they do, TYPE 1 makes ITEM_CODE a character
    // code instead of an item code; if not, TYPE is not read and ITEM_CODE is looked up as an
    // item.
    void rewards(const Value& list, bool typed) {
        for (const auto& r : list) {
            if (typed && num(r, "TYPE") == 1) {
                character(num(r, "ITEM_CODE"), "favor reward character");
            } else {
                item(num(r, "ITEM_CODE"), "reward ITEM_CODE");
            }
        }
    }
    std::size_t size() const { return m_Rows->size(); }
    // A linear search that reports nothing and leaves m_Place alone, so it can be called on
    // another table, or on the same one, in the middle of eachRow.
    bool hasRowWith(const char* key, long long value) const {
        for (const auto& r : *m_Rows) {
            if (r.is_object() && r.contains(key) && r[key] == value)
                return true;
        }
        return false;
    }

private:
    CheckContext& m_Ctx;
    std::string m_File;
    std::string m_Place;
    const Value* m_Rows;
};

// Reads the language names that end up in the names of the localized shop atlases. A missing file,
// unreadable JSON or a list without usable entries reports no problem: the result stays empty and
// the two defaults below take its place.
std::vector<std::string> languages(const PackSource& pack) {
    std::ifstream in(pack.m_Root / "package/Settings/LocalizationSettings.json", std::ios::binary);
    std::vector<std::string> out;
    if (in) {
        std::string text{std::istreambuf_iterator<char>(in), {}};
        auto doc = engine::json::parse(text, "LocalizationSettings");
        if (doc && doc->is_object() && doc->contains("m_List") && (*doc)["m_List"].is_array()) {
            for (const auto& l : (*doc)["m_List"]) {
                if (l.is_object() && l.contains("m_Language") && l["m_Language"].is_string()) {
                    out.push_back(l["m_Language"].get<std::string>());
                }
            }
        }
    }
    if (out.empty())
        out = {"Korean", "English"};
    return out;
}

// Gathers the episode numbers quietly, skipping rows without an integer INDEX, because
// checkDirections already reads the same field through the reporting reader.
std::set<long long> directionIndexes(CheckContext& ctx) {
    std::set<long long> out;
    for (const auto& r : ctx.table("Scripts/DIRECTION_SEQ")) {
        if (r.is_object() && r.contains("INDEX") && r["INDEX"].is_number_integer())
            out.insert(r["INDEX"].get<long long>());
    }
    return out;
}

}  // namespace

// The order of the blocks matters in one respect: a table must have its checker before another
// table's row function searches it.
void checkTables(CheckContext& ctx) {
    const std::set<long long> directions = directionIndexes(ctx);
    const std::vector<std::string> langs = languages(ctx.pack());

    // These four are created ahead of their own row checks, because the item rows below search
    // them for companion rows.
    TableChecker costumes(ctx, "Scripts/COSTUME");
    TableChecker shop(ctx, "Scripts/SHOP");
    TableChecker selectItems(ctx, "Scripts/SELECTITEM");
    TableChecker randomItems(ctx, "Scripts/RANDOMITEM");

    TableChecker characters(ctx, "Scripts/CHARACTER");
    characters.eachRow([&](const Value& row) {
        long long c = characters.num(row, "INDEX");
        // A character's INDEX is also the key of its name text, its FaceChip sprite and its
        // picture folder, so one wrong INDEX can cause several problems.
        characters.text(c, "character name", false);
        for (const auto& line : characters.arr(row, "MAP_SCRIPT")) {
            characters.text(characters.num(line, "BASIC"), "MAP_SCRIPT.BASIC");
            characters.text(characters.num(line, "GIFT"), "MAP_SCRIPT.GIFT");
        }
        long long unlock = characters.num(row, "UNLOCK");
        if (unlock != 0 && !directions.count(unlock))
            characters.problem("UNLOCK " + std::to_string(unlock) +
                               " is not an episode of Scripts/DIRECTION_SEQ");
        for (const auto& replay : characters.arr(row, "REPLAY")) {
            std::string name = characters.str(replay, "IMAGE_NAME");
            characters.asset("illust", "Textures/Illust/" + name + ".png",
                             "replay illustration '" + name + "'");
            // No exemption for 0 here, unlike UNLOCK above: each replay must name an existing
            // episode.
            long long d = characters.num(replay, "DIRECTION_INDEX");
            if (!directions.count(d))
                characters.problem("REPLAY DIRECTION_INDEX " + std::to_string(d) + " is not an episode");
        }
        std::string folder = "Textures/Character/Char_" + std::to_string(c) + "/";
        characters.asset("character", folder + "body_0.png", "character " + std::to_string(c) + " body 0");
        characters.asset("character", folder + "face_0.png", "character " + std::to_string(c) + " face 0");
        characters.sprite("FaceChip", std::to_string(c));
    });

    TableChecker items(ctx, "Scripts/ITEM");
    items.eachRow([&](const Value& row) {
        long long code = items.num(row, "ITEM_CODE");
        long long type = items.num(row, "ITEM_TYPE");
        items.text(code, "item name", false);
        items.text(items.num(row, "ITEM_DESC"), "ITEM_DESC");
        items.sprite("Item", std::to_string(code));
        std::string c = std::to_string(code);
        // Items of these four types need a row in a second table, keyed by ITEM_CODE in COSTUME
        // and by INDEX in the others. An item of type 6 with code 500, for example, needs a
        // SELECTITEM row with INDEX 500. Other types need no companion.
        if (type == kITEM_CLOTHES && !costumes.hasRowWith("ITEM_CODE", code))
            items.problem("costume " + c + " has no Scripts/COSTUME row");
        if (type == kITEM_OBJECT && !shop.hasRowWith("INDEX", code))
            items.problem("story object " + c + " has no Scripts/SHOP row with INDEX " + c);
        if (type == kITEM_SELECT && !selectItems.hasRowWith("INDEX", code))
            items.problem("choice box " + c + " has no Scripts/SELECTITEM row");
        if (type == kITEM_RANDOM && !randomItems.hasRowWith("INDEX", code))
            items.problem("random box " + c + " has no Scripts/RANDOMITEM row");
        long long owner = items.num(row, "CHAR_CODE");
        if (owner != 0)
            items.character(owner, "CHAR_CODE");
    });

    shop.eachRow([&](const Value& row) {
        long long index = shop.num(row, "INDEX");
        shop.text(shop.num(row, "ITEM_DESC"), "ITEM_DESC");
        const Value& payment = shop.obj(row, "PAYMENT");
        shop.item(shop.num(payment, "ITEM_CODE"), "PAYMENT.ITEM_CODE");
        shop.rewards(shop.arr(row, "REWARD"), false);
        long long needs = shop.num(row, "IF_INDEX");
        if (needs != 0 && !shop.hasRowWith("INDEX", needs))
            shop.problem("IF_INDEX " + std::to_string(needs) + " is not a shop row");
        // The checks above apply to all shop rows. Only an active row with a non-zero TAB also
        // needs a product name and a picture, so the others leave here.
        bool listed = row.value("ACTIVE", false) == true && shop.num(row, "TAB") != 0;
        if (!listed)
            return;
        shop.text(index, "product name", false);
        if (row.value("IS_LOCALIZATION", false) == true) {
            // A localized product needs its sprite in the atlas of each language: with the default
            // languages, product 12 needs sprite "12" in both Shop_Korean and Shop_English.
            for (const auto& l : langs)
                shop.sprite("Shop_" + l, std::to_string(index));
        } else {
            shop.sprite("Shop", std::to_string(index));
        }
    });

    TableChecker missions(ctx, "Scripts/MISSION");
    missions.eachRow([&](const Value& row) {
        missions.text(missions.num(row, "MISSION_STRING"), "MISSION_STRING", false);
        std::string name = missions.str(row, "IMAGE_NAME");
        missions.asset("mission", "Textures/Mission/" + name + ".png", "mission picture '" + name + "'");
        missions.rewards(missions.arr(row, "REWARD"), false);
    });
    // Reported through ctx because m_Place still names the last mission row at this point.
    if (missions.size() < 2)
        ctx.problem(ctx.tableFile("Scripts/MISSION"), "",
                    "needs at least 2 missions (a change picks another one)");

    TableChecker tutorial(ctx, "Scripts/TUTORIAL");
    tutorial.eachRow(
        [&](const Value& row) { tutorial.text(tutorial.num(row, "STRING_INDEX"), "STRING_INDEX"); });
    if (tutorial.size() == 0)
        ctx.problem(ctx.tableFile("Scripts/TUTORIAL"), "", "needs at least one step");

    TableChecker sales(ctx, "Scripts/CURRENCYSALE");
    sales.eachRow([&](const Value& row) {
        const Value& popup = sales.obj(row, "POPUP_SCRIPT");
        sales.text(sales.num(popup, "TITLE"), "POPUP_SCRIPT.TITLE");
        sales.text(sales.num(popup, "SUB"), "POPUP_SCRIPT.SUB");
        std::string image = sales.str(row, "IMAGE_NAME");
        // Sale pictures are looked up in the language atlases alone; the plain Shop atlas does not
        // count.
        for (const auto& l : langs)
            sales.sprite("Shop_" + l, image);
    });

    costumes.eachRow([&](const Value& row) {
        long long code = costumes.num(row, "ITEM_CODE");
        // The reverse of the costume test in the item rows: there a Clothes item needs a COSTUME
        // row, here the row needs a Clothes item. A code unknown to the item table gives -1 and
        // fails too.
        if (ctx.itemType(code) != kITEM_CLOTHES)
            costumes.problem("ITEM_CODE " + std::to_string(code) + " is not a Clothes item");
        costumes.character(costumes.num(row, "CHAR_CODE"), "CHAR_CODE");
    });

    TableChecker lobby(ctx, "Scripts/LOBBY_CHARACTER");
    lobby.eachRow([&](const Value& row) {
        long long c = lobby.num(row, "CHAR_CODE");
        lobby.text(lobby.num(row, "TALK"), "TALK");
        long long face = lobby.num(row, "FACE");
        // A FACE of 0 or less needs no face picture, but the lobby picture below is required in
        // any case.
        if (face > 0) {
            lobby.asset(
                "character",
                "Textures/Character/Char_" + std::to_string(c) + "/face_" + std::to_string(face) + ".png",
                "lobby face " + std::to_string(face));
        }
        // The file name is a literal 0 followed by GESTURE: character 5 with GESTURE "2" needs
        // Textures/LobbyCharacter/5/02.png.
        std::string picture =
            "Textures/LobbyCharacter/" + std::to_string(c) + "/0" + lobby.str(row, "GESTURE") + ".png";
        lobby.asset("lobbycharacter", picture, "lobby picture");
    });

    TableChecker attendance(ctx, "Scripts/ATTENDANCE");
    attendance.eachRow([&](const Value& row) {
        attendance.text(attendance.num(row, "STRING_INDEX"), "STRING_INDEX");
        attendance.character(attendance.num(row, "CHARACTER_CODE"), "CHARACTER_CODE");
        attendance.rewards(attendance.arr(row, "REWARD"), false);
    });

    selectItems.eachRow([&](const Value& row) {
        selectItems.text(selectItems.num(row, "DESC_STRING"), "DESC_STRING");
        // Choice boxes use typed rewards, so they can hold favor entries; the random boxes below
        // pass false and have each ITEM_CODE checked as an item.
        selectItems.rewards(selectItems.arr(row, "REWARD_LIST"), true);
    });
    randomItems.eachRow([&](const Value& row) {
        randomItems.text(randomItems.num(row, "DESC_STRING"), "DESC_STRING");
        randomItems.rewards(randomItems.arr(row, "REWARD_LIST"), false);
    });

    TableChecker values(ctx, "Scripts/VALUE");
    // Only the presence of a row with each key is checked, not what the row holds.
    for (long long key : {30000, 30001, 30002, 30005, 30006, 30007, 30008, 30009, 30010, 30011, 30013,
                          30014, 30015, 30017, 30020, 30027, 30028, 30029, 30030, 30031, 30039, 30040}) {
        if (!values.hasRowWith("INDEX", key))
            ctx.problem(ctx.tableFile("Scripts/VALUE"), "", "value key " + std::to_string(key) + " missing");
    }

    for (const char* path : {"Scripts/SELECT", "Scripts/Review/SELECT"}) {
        TableChecker choices(ctx, path);
        // Created anew for each table, so an option number is compared within its own table and
        // may occur in both.
        std::set<long long> seen;
        choices.eachRow([&](const Value& row) {
            long long id = choices.num(row, "SELECT_INDEX");
            if (!seen.insert(id).second)
                choices.problem("SELECT_INDEX " + std::to_string(id) +
                                " repeats; it must be unique in the game");
            // choiceGroups in the story checks drops such rows without a word, so this is where
            // they come to light.
            if (choices.num(row, "GROUP_CODE") == 0)
                choices.problem("GROUP_CODE is 0: the option belongs to no choice");
            choices.item(choices.num(choices.obj(row, "PAY"), "NEED_INDEX"), "PAY.NEED_INDEX");
            choices.rewards(choices.arr(row, "REWARD"), true);
        });
    }
}

// Checks the INDEX values of both text tables for repeats. The flag in TextTable selects the
// package instead of the scripts bundle, and the same flag turns on the test for required keys.
void checkTexts(CheckContext& ctx) {
    struct TextTable {
        const char* path;
        bool package;
    };
    for (const TextTable& t :
         {TextTable{"Scripts/STRING_SERVER", false}, TextTable{"Scripts/STRING_LOCAL", true}}) {
        std::string file = ctx.tableFile(t.path, t.package);
        const Value& rows = ctx.table(t.path, t.package);
        std::set<long long> seen;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::string place = CheckContext::rowPlace(i, rows[i]);
            long long index = ctx.intOf(rows[i], "INDEX", file, place);
            if (!seen.insert(index).second)
                ctx.problem(file, place, "INDEX " + std::to_string(index) + " repeats");
        }
        // seen holds the complete table by now, so the required keys can be tested whatever the
        // order of the rows.
        if (t.package) {
            for (long long key : {999, 1000, 1035, 10000, 10003, 10025, 10027, 10031, 10032, 10060}) {
                if (!seen.count(key))
                    ctx.problem(file, "",
                                "text " + std::to_string(key) + " missing (shown before the download)");
            }
        }
    }
}

}  // namespace storypack

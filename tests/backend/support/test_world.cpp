/*
 * Runs the server in-process over a temporary store and drives it as a client would. TestWorld
 * opens the store, loads the fixture tables and config and passes them to the services; Player
 * signs up, wraps its members in an envelope, calls a function and folds the answer into its own
 * record. Both read the world's clock, which moves only when a test advances it. The stored and
 * snapshot readers go to the store directly, so a test can compare the server's state with the
 * player's copy.
 */
#include "tests/backend/support/test_world.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "backend/rules/config.h"
#include "backend/rules/content_source.h"
#include "backend/rules/tables.h"

namespace backend::testing {

std::string sourceDir() {
    const char* dir = std::getenv("STORY_SOURCE_DIR");
    return dir ? dir : ".";
}
std::string fixtureScripts() {
    return sourceDir() + "/tests/backend/fixtures/scripts";
}
std::string fixtureConfig() {
    return sourceDir() + "/tests/backend/fixtures/config.json";
}

Value readJsonFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto v = engine::json::parse(text.str(), path);
    return v ? *v : Value();
}

TempDir::TempDir() {
    std::random_device rd;
    // Two random draws in the name keep test processes that run at the same time out of each
    // other's folders.
    m_Path = std::filesystem::temp_directory_path() /
             ("storyserver-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(m_Path);
}
TempDir::~TempDir() {
    // The error_code overload reports a failed removal instead of throwing, since an exception
    // leaving a destructor would end the process.
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
}

namespace {

// Merges two levels deep, so fields that the part does not mention survive: {"5": {"A": 1, "B":
// 2}} with the part {"5": {"B": 3}} becomes {"5": {"A": 1, "B": 3}}. A target that is still null
// becomes an object first, which lets callers pass record[key] for a key not there yet.
void overwriteKeyed(Value& target, const Value& part) {
    if (!target.is_object())
        target = Value::object();
    for (const auto& [k, v] : part.items()) {
        if (!target.contains(k) || !target[k].is_object())
            target[k] = Value::object();
        for (const auto& [f, x] : v.items())
            target[k][f] = x;
    }
}

void mergeStory(Value& story, const Value& part) {
    for (const auto& [key, value] : part.items()) {
        if (key == "TEMP_FAVOR" || key == "TEMP_REWARD")
            continue;
        bool list = key == "FAVOR" || key == "CLEAR" || key == "CRITICAL" || key == "GIFT";
        // A null for one of these keys empties the list; storing the null itself would leave a
        // value that is no longer an object.
        if (list && value.is_null()) {
            story[key] = Value::object();
            continue;
        }
        if (key == "FAVOR" || key == "CLEAR") {
            overwriteKeyed(story[key], value);
        } else if (key == "CRITICAL" || key == "PURCHASE_SELECT" || key == "PURCHASE_STORY") {
            // Entries already present win here, unlike FAVOR and CLEAR, where the incoming fields
            // overwrite.
            Value& l = story[key];
            if (!l.is_object())
                l = Value::object();
            for (const auto& [k, v] : value.items())
                if (!l.contains(k))
                    l[k] = v;
        } else if (key == "GIFT") {
            Value& l = story[key];
            if (!l.is_object())
                l = Value::object();
            // Looking up a new l[who] creates a null, which contains nothing, so its first code is
            // added and turns it into an object.
            for (const auto& [who, items] : value.items())
                for (const auto& [code, t] : items.items())
                    if (!l[who].contains(code))
                        l[who][code] = t;
        } else {
            story[key] = value;
        }
    }
}

}  // namespace

// Takes the answer by value because it erases parts of it: OBTAIN_ITEM, SERVER and the story's
// SELECT_REWARD never reach the record, and the caller's answer keeps them for checks.
void mergeAnswer(Value& record, Value answer) {
    answer.erase("OBTAIN_ITEM");
    answer.erase("SERVER");
    for (auto& [key, value] : answer.items()) {
        if (key == "ITEM" || key == "USED_ITEM") {
            overwriteKeyed(record[key], value);
        } else if (key == "STORY") {
            value.erase("SELECT_REWARD");
            mergeStory(record["STORY"], value);
        } else if (key == "MAIL") {
            Value& box = record["MAIL"];
            for (const auto& [id, mail] : value.items()) {
                // A null mail means deletion. A known id is updated field by field, so a partial
                // mail keeps its other fields, and an unknown id is stored whole.
                if (mail.is_null())
                    box.erase(id);
                else if (box.contains(id))
                    for (const auto& [f, x] : mail.items())
                        box[id][f] = x;
                else
                    box[id] = mail;
            }
        } else if (key == "PURCHASE") {
            for (const auto& [row, entries] : value.items())
                for (const auto& [t, id] : entries.items())
                    record["PURCHASE"][row][t] = id;
        } else {
            record[key] = value;
        }
    }
}

TestWorld::TestWorld(std::string database, Value configPatch, std::function<void(Tables&)> patchTables)
    : m_Now(std::make_shared<int64_t>(1'735'689'600'000)) {
    // m_Dir is declared before m_Store, so the folder exists by now and is removed only after the
    // store object is destroyed.
    if (database.empty())
        database = "sqlite:" + (m_Dir.path() / "game.db").string();
    m_Store = openStore(database, 8, 5000);
    if (!m_Store || !m_Store->migrate())
        throw std::runtime_error("cannot open the test database");
    auto source = openFolderContent(fixtureScripts());
    auto tables = loadTables(*source, false);
    if (!tables)
        throw std::runtime_error("cannot load the fixture tables");
    if (patchTables) {
        // The patch changes a copy, which then replaces the loaded tables before the function
        // service receives them.
        auto patched = std::make_shared<Tables>(*tables);
        patchTables(*patched);
        tables = patched;
    }
    Value config = readJsonFile(fixtureConfig());
    // By JSON merge patch rules, objects merge member by member and a null in configPatch removes
    // that setting.
    config.merge_patch(configPatch);
    auto rules = parseRulesConfig(config);
    m_Auth = std::make_unique<AuthService>(*m_Store, AuthSettings{});
    // The lambda holds the shared pointer, not the number, so the service sees each later
    // advance().
    auto now = m_Now;
    m_Functions = std::make_unique<FunctionService>(
        *m_Store, TableSet{tables, tables}, *rules, [now] { return *now; },
        config.value("server", Value::object()).value("deadlineMs", int64_t{10000}));
}

std::string TestWorld::snapshot(const std::string& uid) {
    std::string out;
    // The rollback keeps this a pure read. An unknown user gives an empty string, so two snapshots
    // of a missing user compare equal.
    m_Store->transact([&](UserTransaction& tx) {
        if (auto row = tx.loadUser(uid))
            out = row->m_Record + "|" + row->m_Server + "|" + row->m_State;
        return TxResult::Rollback;
    });
    return out;
}

Value TestWorld::storedRecord(const std::string& uid) {
    Value out;
    m_Store->transact([&](UserTransaction& tx) {
        // A missing user and a record that does not parse both come back as null.
        if (auto row = tx.loadUser(uid))
            out = engine::json::parse(row->m_Record).value_or(Value());
        return TxResult::Rollback;
    });
    return out;
}

Value TestWorld::storedServer(const std::string& uid) {
    Value out;
    m_Store->transact([&](UserTransaction& tx) {
        if (auto row = tx.loadUser(uid))
            out = engine::json::parse(row->m_Server).value_or(Value());
        return TxResult::Rollback;
    });
    return out;
}

int TestWorld::auditCount(const std::string& uid) {
    int n = 0;
    m_Store->transact([&](UserTransaction& tx) {
        n = static_cast<int>(tx.listAudit(uid, 100000).size());
        return TxResult::Rollback;
    });
    return n;
}

Player::Player(TestWorld& world) : m_World(world) {
    auto tokens = world.auth().signUpAnonymous(world.now());
    if (!tokens)
        throw std::runtime_error("sign-up failed");
    // The uid must be set before signIn, because the envelope and the request both carry it.
    m_Uid = tokens->m_Uid;
    m_IdToken = tokens->m_IdToken;
    m_RefreshToken = tokens->m_RefreshToken;
    signIn();
}

Value Player::signIn(const Value& members) {
    Value env = envelope(1, members);
    // Removes the DT that envelope copies from a record held since an earlier sign-in.
    env.erase("DT");
    // The envelope is dumped twice: first to JSON text, then that text as a JSON string, so
    // {"A":1} travels as "{\"A\":1}". The session is empty because the response supplies it.
    CallRequest request{"user", m_Uid, "", engine::json::dump(Value(engine::json::dump(env)))};
    CallResponse response = m_World.functions().call(request);
    auto answer = engine::json::parse(response.m_Result).value_or(Value());
    if (!answer.contains("ERROR")) {
        // The full answer replaces the record rather than merging into it; an ERROR answer leaves
        // the old record and session in place.
        m_Record = answer;
        m_Record.erase("SERVER");
        m_Session = response.m_NewSession;
    }
    return answer;
}

Value Player::envelope(int api, const Value& members) const {
    Value env = {{"UUID", m_Uid},
                 {"LOCAL_DT", std::to_string(m_World.now() + m_LocalOffset)},
                 {"API_TYPE", api},
                 {"SERVER_VERSION", 1}};
    if (m_Record.contains("DT"))
        env["DT"] = std::to_string(m_Record["DT"].get<int64_t>());
    // Members go in last, so a test can override any standard field, such as UUID or DT.
    for (const auto& [k, v] : members.items())
        env[k] = v;
    return env;
}

Value Player::call(const std::string& function, int api, const Value& members) {
    CallResponse response =
        raw(function, engine::json::dump(Value(engine::json::dump(envelope(api, members)))), m_Session);
    // A transport-level failure becomes a FAULT value and leaves the record untouched.
    if (response.m_HttpStatus != 200)
        return {{"FAULT", response.m_HttpStatus}};
    Value answer = engine::json::parse(response.m_Result).value_or(Value());
    if (answer.is_object() && !answer.contains("ERROR"))
        mergeAnswer(m_Record, answer);
    return answer;
}

CallResponse Player::raw(const std::string& function, const std::string& dataJson,
                         const std::string& session) {
    return m_World.functions().call({function, m_Uid, session, dataJson});
}

int64_t Player::qty(int item) const {
    // value() returns a copy, and naming it keeps the iterator below valid. Items are keyed by
    // their code as text, so item 7 is found under "7".
    const Value items = m_Record.value("ITEM", Value::object());
    auto it = items.find(std::to_string(item));
    return it == items.end() ? 0 : it->value("QTY", int64_t{0});
}

}  // namespace backend::testing

#pragma once
// A server world for tests: a SQLite database in a temporary folder, the fixture tables, a clock the test
// moves, and players that call functions and merge the answers the way the client does.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "backend/auth/auth_service.h"
#include "backend/functions/function_service.h"
#include "backend/store/store.h"
#include "engine/json/json.h"

namespace backend::testing {

using engine::json::Value;

std::string sourceDir();
std::string fixtureScripts();  // tests/backend/fixtures/scripts
std::string fixtureConfig();   // tests/backend/fixtures/config.json
Value readJsonFile(const std::string& path);

// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

// The client's merge of a partial answer into its copy of the record.
void mergeAnswer(Value& record, Value answer);

class TestWorld {
public:
    // `database` = "" for a SQLite file in the temporary folder.
    // `patchTables` changes the fixture tables before the server gets them (bad content).
    explicit TestWorld(std::string database = "", Value configPatch = Value::object(),
                       std::function<void(Tables&)> patchTables = nullptr);
    FunctionService& functions() { return *m_Functions; }
    AuthService& auth() { return *m_Auth; }
    Store& store() { return *m_Store; }
    int64_t now() const { return *m_Now; }
    void advance(int64_t ms) { *m_Now += ms; }
    // The stored record and server state of a user, as text (for "nothing changed" checks).
    std::string snapshot(const std::string& uid);
    Value storedRecord(const std::string& uid);
    Value storedServer(const std::string& uid);
    int auditCount(const std::string& uid);

private:
    TempDir m_Dir;
    std::shared_ptr<int64_t> m_Now;
    std::unique_ptr<Store> m_Store;
    std::unique_ptr<AuthService> m_Auth;
    std::unique_ptr<FunctionService> m_Functions;
};

class Player {
public:
    // Signs up and makes the sign-in fetch.
    explicit Player(TestWorld& world);
    // Sends an envelope with `members` and merges a success answer. Returns the parsed answer.
    Value call(const std::string& function, int api, const Value& members = Value::object());
    // Sends an envelope without merging; for abuse tests.
    CallResponse raw(const std::string& function, const std::string& dataJson, const std::string& session);
    Value envelope(int api, const Value& members) const;
    Value signIn(const Value& members = Value::object());
    int64_t qty(int item) const;

    TestWorld& m_World;
    std::string m_Uid;
    std::string m_IdToken;
    std::string m_RefreshToken;
    std::string m_Session;
    std::string m_Stash;  // scratch for tests
    Value m_Record = Value::object();
    int64_t m_LocalOffset = 0;
};

}  // namespace backend::testing

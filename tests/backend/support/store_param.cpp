/*
 * Backs the fixture for tests that run once per store kind. SetUp decides first whether the
 * PostgreSQL variant can run, and freshDatabase then gives the test the address of a new database:
 * a file in its own folder, or one made in the shared cluster.
 */
#include "tests/backend/support/store_param.h"

#include "tests/backend/support/postgres_cluster.h"

namespace backend::testing {

UserRow userRow(const std::string& uid, const std::string& record) {
    UserRow row;
    row.m_Uid = uid;
    row.m_Record = record;
    row.m_Server = "{}";
    row.m_Created = 1;
    return row;
}

std::string storeKindName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

void StoreTest::SetUp() {
    if (GetParam() != StoreKind::Postgres)
        return;
    if (PostgresCluster::binDir().empty())
        GTEST_SKIP() << "PostgreSQL is not installed (no initdb/pg_ctl); ./dev setup installs it";
    std::string whyNot;
    if (!PostgresCluster::shared(&whyNot))
        FAIL() << "the private PostgreSQL cluster did not start: " << whyNot;
}

std::string StoreTest::freshDatabase() {
    // Counting up before use gives game1.db, then game2.db, so one test can hold several separate
    // databases.
    if (GetParam() == StoreKind::Sqlite)
        return "sqlite:" + (m_Dir.path() / ("game" + std::to_string(++m_Next) + ".db")).string();
    PostgresCluster* cluster = PostgresCluster::shared(nullptr);
    std::string address = cluster ? cluster->createDatabase() : "";
    if (address.empty())
        ADD_FAILURE() << "cannot create a database in the test cluster";
    return address;
}

}  // namespace backend::testing

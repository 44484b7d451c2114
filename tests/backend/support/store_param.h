#pragma once
// Tests that run on both stores: TEST_P on a fixture derived from StoreTest, instantiated once per store kind
// (SQLite in the unit tests, PostgreSQL in the flow tests, which start a private cluster).
#include <gtest/gtest.h>

#include <string>

#include "backend/store/store.h"
#include "tests/backend/support/test_world.h"

namespace backend::testing {

enum class StoreKind { Sqlite, Postgres };

std::string storeKindName(const ::testing::TestParamInfo<StoreKind>& info);

// An active player row with this record and empty server state.
UserRow userRow(const std::string& uid, const std::string& record);

class StoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    // Skips when PostgreSQL is not installed; fails when it is but its cluster cannot start.
    void SetUp() override;
    // A new empty database of the parameter's kind (a SQLite file in this test's folder).
    std::string freshDatabase();

private:
    TempDir m_Dir;
    int m_Next = 0;
};

// The suites that run on both stores.
using HonestFlows = StoreTest;
using Abuse = StoreTest;
using StoreContract = StoreTest;
using TokenChecks = StoreTest;

}  // namespace backend::testing

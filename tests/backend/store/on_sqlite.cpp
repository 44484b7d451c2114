// The suites shared by both stores, on SQLite.
#include "tests/backend/support/store_param.h"

namespace backend::testing {

INSTANTIATE_TEST_SUITE_P(Store, HonestFlows, ::testing::Values(StoreKind::Sqlite), storeKindName);
INSTANTIATE_TEST_SUITE_P(Store, Abuse, ::testing::Values(StoreKind::Sqlite), storeKindName);
INSTANTIATE_TEST_SUITE_P(Store, StoreContract, ::testing::Values(StoreKind::Sqlite), storeKindName);
INSTANTIATE_TEST_SUITE_P(Store, TokenChecks, ::testing::Values(StoreKind::Sqlite), storeKindName);

}  // namespace backend::testing

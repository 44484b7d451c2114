// The suites shared by both stores, on PostgreSQL (a private cluster per test process).
#include "tests/backend/support/store_param.h"

namespace backend::testing {

INSTANTIATE_TEST_SUITE_P(Store, HonestFlows, ::testing::Values(StoreKind::Postgres), storeKindName);
INSTANTIATE_TEST_SUITE_P(Store, Abuse, ::testing::Values(StoreKind::Postgres), storeKindName);
INSTANTIATE_TEST_SUITE_P(Store, StoreContract, ::testing::Values(StoreKind::Postgres), storeKindName);
INSTANTIATE_TEST_SUITE_P(Store, TokenChecks, ::testing::Values(StoreKind::Postgres), storeKindName);

}  // namespace backend::testing

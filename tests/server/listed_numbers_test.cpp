// The numbers a list's reads are cut at, read in pieces side by side on whatever connections the pool
// lends, are those one read gives, in the same order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "methods/BudgetQueries.h"
#include "methods/ListedNumbers.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"

namespace {

class ServerListedNumberPieces : public ::testing::TestWithParam<std::string> {};

TEST_P(ServerListedNumberPieces, PiecesSideBySideGiveTheNumbersOfOneRead) {
  ORE_FRESH_DATABASE_OR_SKIP(url, GetParam());
  support::makeFixture(url);
  const oreserver::SqlCondition conditions[] = {
      {" WHERE O.CDFILIAL = ?", {"0001"}},
      {" WHERE O.CDFILIAL = ? AND O.IDSITUORCEVE IN (?)", {"0001", "3"}},
      {" WHERE O.CDFILIAL = ? AND O.NRORCAEVENTO >= ?", {"0001", "0000000007"}},
      {" WHERE O.CDFILIAL = ? AND 1 = 0", {"0001"}},
  };
  // A pool with room for every piece, for two, and for none beside the call's own connection.
  for (const std::size_t poolSize : {20u, 3u, 1u}) {
    oreserver::DatabasePool shared({.url = url, .size = poolSize});
    auto own = shared.acquire();
    for (const auto& where : conditions) {
      oreserver::ConnectionPool pool(shared, *own);
      EXPECT_EQ(oreserver::listedNumbers(*own, pool, "0001", where, 1), oreserver::selectedNumbers(*own, where))
          << where.sql << " on a pool of " << poolSize;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerListedNumberPieces, ::testing::ValuesIn(support::backends()),
                         support::backendName);

}  // namespace

// The connections of a list load read one snapshot: what commits after it was taken stays unseen by all
// of them, and a writer waits for nothing longer than the taking.
#include <gtest/gtest.h>

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Transaction.h"
#include "methods/SharedSnapshot.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"

namespace {

// Reads the title of budget 0001 0000000001/00 through whichever connection it is given, so that
// writer and readers can be compared on one row. The tests lease a connection, build a pool on it
// and take the snapshot from that pool. Only then does a separate connection commit a new title.
std::string title(db::Connection& c) {
  auto s =
      c.prepare("SELECT DSTITUORCEVE FROM ORCAEVENTO WHERE CDFILIAL = ? AND NRORCAEVENTO = ? AND NRSEQORCAEVE = ?");
  s.bindAll("0001", "0000000001", "00");
  s.next();
  return s.getString(0);
}

class ServerSnapshot : public ::testing::TestWithParam<std::string> {};

TEST_P(ServerSnapshot, ReadersShareOneSnapshotTakenBeforeLaterCommits) {
  ORE_FRESH_DATABASE_OR_SKIP(url, GetParam());
  support::makeFixture(url);
  oreserver::DatabasePool shared({.url = url});
  auto own = shared.acquire();
  oreserver::ConnectionPool pool(shared, *own);
  // Must be taken before the writer commits; a later snapshot would rightly show "Alterado".
  oreserver::SharedSnapshot snapshot(pool, 5);
  ASSERT_EQ(snapshot.size(), 5u);

  db::Connection writer = db::open(url);
  {
    db::Transaction t(writer);
    writer.exec("UPDATE ORCAEVENTO SET DSTITUORCEVE = ? WHERE CDFILIAL = ? AND NRORCAEVENTO = ?", "Alterado", "0001",
                "0000000001");
    t.commit();
  }
  // Shows that the update reached the row, so an old title in the readers cannot come from an
  // update that matched nothing.
  EXPECT_EQ(title(writer), "Alterado");
  for (std::size_t i = 0; i < snapshot.size(); ++i) {
    EXPECT_EQ(title(snapshot.reader(i)), "Casamento Maria e José") << "reader " << i;
  }
}

TEST_P(ServerSnapshot, ReadersRefuseToWrite) {
  ORE_FRESH_DATABASE_OR_SKIP(url, GetParam());
  support::makeFixture(url);
  oreserver::DatabasePool shared({.url = url});
  auto own = shared.acquire();
  oreserver::ConnectionPool pool(shared, *own);
  oreserver::SharedSnapshot snapshot(pool, 2);
  // The update names the same table and column as the one that succeeds above, so the error comes
  // from the reader, not from the statement.
  EXPECT_THROW(snapshot.reader(1).exec("UPDATE ORCAEVENTO SET DSTITUORCEVE = ?", "x"), db::Error);
}

TEST(ServerSnapshotName, OnlyWhatPostgresqlGivesGoesIntoTheStatement) {
  // Each refused name differs in its own way: empty, a quote followed by more SQL, a space, a G
  // that is no hexadecimal digit, and permitted characters at far too great a length.
  const struct {
    std::string_view name;
    bool accepted;
  } cases[] = {{"00000003-0000001B-1", true},
               {"0000000A-00000002-1", true},
               {"", false},
               {"00000003-0000001B-1'; COMMIT; --", false},
               {"00000003 0000001B", false},
               {"00000003-0000001G-1", false},
               {std::string_view("0000000300000003000000030000000300000003000000030000000300000003-1"), false}};
  for (const auto& c : cases) EXPECT_EQ(oreserver::isSnapshotName(c.name), c.accepted) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerSnapshot, ::testing::ValuesIn(support::backends()), support::backendName);

}  // namespace

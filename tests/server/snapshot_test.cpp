// The connections of a list load read one snapshot: what commits after it was taken stays unseen by all
// of them, and a writer waits for nothing longer than the taking.
#include <gtest/gtest.h>

#include "db/Connection.h"
#include "db/Transaction.h"
#include "methods/SharedSnapshot.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"

namespace {

std::string title(db::Connection& c) {
  auto s = c.prepare("SELECT DSTITUORCEVE FROM ORCAEVENTO WHERE CDFILIAL = ? AND NRORCAEVENTO = ? AND NRSEQORCAEVE = ?");
  s.bindAll("0001", "0000000001", "00");
  s.next();
  return s.getString(0);
}

class ServerSnapshot : public ::testing::TestWithParam<std::string> {};

TEST_P(ServerSnapshot, ReadersShareOneSnapshotTakenBeforeLaterCommits) {
  ORE_FRESH_DATABASE_OR_SKIP(url, GetParam());
  support::makeFixture(url);
  oreserver::ConnectionPool pool(url);
  oreserver::SharedSnapshot snapshot(pool, 2);

  db::Connection writer = db::open(url);
  {
    db::Transaction t(writer);
    writer.exec("UPDATE ORCAEVENTO SET DSTITUORCEVE = ? WHERE CDFILIAL = ? AND NRORCAEVENTO = ?", "Alterado",
                "0001", "0000000001");
    t.commit();
  }
  EXPECT_EQ(title(writer), "Alterado");
  EXPECT_EQ(title(snapshot.reader(0)), "Casamento Maria e José");
  EXPECT_EQ(title(snapshot.reader(1)), "Casamento Maria e José");
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerSnapshot, ::testing::ValuesIn(support::backends()), support::backendName);

}  // namespace

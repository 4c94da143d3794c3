// Transactions on both backends: nothing stays unless committed, whatever way the scope is left.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Transaction.h"
#include "support/TestDatabase.h"

namespace {

// Runs once per backend, with the backend's name as the parameter. db_ is optional because the
// connection can only be opened in SetUp, once the URL is known.
class DbTransaction : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ORE_FRESH_DATABASE_OR_SKIP(url, GetParam());
    url_ = url;
    db_.emplace(db::open(url));
    db_->execScript("CREATE TABLE T (ID BIGINT NOT NULL PRIMARY KEY, TX VARCHAR(20))");
  }
  // Counts through the connection it is given, so a test can compare what two connections see.
  // EXPECT_TRUE is used because gtest's ASSERT macros cannot stand in a function that returns a
  // value.
  std::int64_t rows(db::Connection& db) {
    auto q = db.prepare("SELECT COUNT(*) FROM T");
    EXPECT_TRUE(q.next());
    return q.getInt64(0);
  }
  db::Connection& db() { return *db_; }

  std::string url_;
  std::optional<db::Connection> db_;
};

TEST_P(DbTransaction, CommittedChangesStayAndAreSeenByOthers) {
  {
    db::Transaction t(db());
    db().exec("INSERT INTO T (ID) VALUES (1), (2)");
    t.commit();
  }
  auto other = db::open(url_);
  EXPECT_EQ(rows(other), 2);
  EXPECT_FALSE(db().inTransaction());
}

TEST_P(DbTransaction, LeavingTheScopeWithoutCommitRollsBack) {
  {
    db::Transaction t(db());
    db().exec("INSERT INTO T (ID) VALUES (1)");
    EXPECT_TRUE(db().inTransaction());
  }
  EXPECT_EQ(rows(db()), 0);
  EXPECT_FALSE(db().inTransaction());
}

TEST_P(DbTransaction, AFailureInsideRollsBackEverythingBeforeIt) {
  // The exception destroys t on its way out of the lambda, so the rollback is over before
  // EXPECT_THROW returns and the rows are counted.
  auto work = [&] {
    db::Transaction t(db());
    db().exec("INSERT INTO T (ID) VALUES (1)");
    db().exec("INSERT INTO T (ID) VALUES (1)");  // duplicate key
    t.commit();
  };
  EXPECT_THROW(work(), db::Error);
  EXPECT_EQ(rows(db()), 0);

  auto thrower = [&] {
    db::Transaction t(db());
    db().exec("INSERT INTO T (ID) VALUES (5)");
    throw std::runtime_error("business rule");
  };
  EXPECT_THROW(thrower(), std::runtime_error);
  EXPECT_EQ(rows(db()), 0);

  // The connection is ready for the next transaction.
  db::Transaction t(db());
  db().exec("INSERT INTO T (ID) VALUES (9)");
  t.commit();
  // Row 9 alone gives 1; rows 1 and 5 from the failed attempts would have made it 3.
  EXPECT_EQ(rows(db()), 1);
}

TEST_P(DbTransaction, UncommittedChangesAreInvisibleToOtherConnections) {
  auto other = db::open(url_);
  db::Transaction t(db());
  db().exec("INSERT INTO T (ID) VALUES (1)");
  EXPECT_EQ(rows(other), 0);
  t.rollback();
  EXPECT_FALSE(t.active());
  EXPECT_EQ(rows(db()), 0);
}

TEST_P(DbTransaction, AReadTransactionSeesOneSnapshot) {
  db().exec("INSERT INTO T (ID) VALUES (1)");
  auto writer = db::open(url_);
  db::Transaction read(db(), db::TransactionMode::Read);
  // Reading before the writer inserts fixes the snapshot, even where the database takes it at the
  // first query and not at BEGIN.
  EXPECT_EQ(rows(db()), 1);
  writer.exec("INSERT INTO T (ID) VALUES (2)");
  EXPECT_EQ(rows(db()), 1) << "the rows of the snapshot, not the writer's new one";
  EXPECT_THROW(db().exec("INSERT INTO T (ID) VALUES (3)"), db::Error) << "a read transaction does not write";
  read.rollback();
  // Rows 1 and 2: the writer's row shows once the snapshot is given up, and row 3 was refused.
  EXPECT_EQ(rows(db()), 2);
  db().exec("INSERT INTO T (ID) VALUES (4)");
  EXPECT_EQ(rows(db()), 3) << "writing works again after the read transaction";
}

TEST_P(DbTransaction, MisuseIsAnError) {
  db::Transaction t(db());
  // The refused constructor must leave the outer transaction intact, since t still commits after
  // it.
  EXPECT_THROW(db::Transaction nested(db()), db::Error);
  t.commit();
  EXPECT_THROW(t.commit(), db::Error);
  EXPECT_NO_THROW(t.rollback());
}

TEST_P(DbTransaction, WritersOnSeveralConnectionsWaitForEachOtherInsteadOfFailing) {
  constexpr int kWriters = 4, kEach = 25;
  std::vector<std::thread> writers;
  // Sized before the threads start, so each thread writes its own element without a lock. The
  // texts are checked after the joins; an exception leaving a thread would end the whole process.
  std::vector<std::string> failures(kWriters);
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      try {
        auto db = db::open(url_);  // one connection per thread
        for (int i = 0; i < kEach; ++i) {
          db::Transaction t(db);
          // Reading first makes the later insert turn a reader into a writer, which SQLite can
          // refuse as busy if another connection has written in between.
          auto q = db.prepare("SELECT COUNT(*) FROM T");
          q.next();
          // The ranges stay apart while kEach is at most 1000: writer 2 inserts 2000 to 2024. A
          // duplicate key therefore cannot be the cause of a failure.
          db.exec("INSERT INTO T (ID, TX) VALUES (?, ?)", w * 1000 + i, std::to_string(q.getInt64(0)));
          t.commit();
        }
      } catch (const std::exception& e) {
        failures[static_cast<std::size_t>(w)] = e.what();
      }
    });
  }
  for (auto& t : writers) t.join();
  for (const auto& f : failures) EXPECT_EQ(f, "");
  EXPECT_EQ(rows(db()), kWriters * kEach);
}

INSTANTIATE_TEST_SUITE_P(Backends, DbTransaction, ::testing::ValuesIn(support::backends()), support::backendName);

// SQLite keeps what ran before a failed statement; PostgreSQL keeps nothing, and says so at the commit.
TEST(DbTransactionPostgresql, CommitAfterAFailedStatementKeepsNothing) {
  ORE_FRESH_DATABASE_OR_SKIP(url, "postgresql");
  auto db = db::open(url);
  db.execScript("CREATE TABLE T (ID BIGINT NOT NULL PRIMARY KEY)");
  db::Transaction t(db);
  db.exec("INSERT INTO T (ID) VALUES (1)");
  EXPECT_THROW(db.exec("INSERT INTO T (ID) VALUES (1)"), db::Error);
  EXPECT_THROW(t.commit(), db::Error);
  // Counted on the same connection while t is still in scope, so the failed commit must already
  // have ended the aborted transaction.
  auto q = db.prepare("SELECT COUNT(*) FROM T");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.getInt64(0), 0);
}

}  // namespace

// Large reads as the list load makes them: many rows of every kind of value handed over a row at a time, reads
// stopped halfway or failing halfway, and the connection and its transaction afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Transaction.h"
#include "support/TestDatabase.h"

namespace {

constexpr int kRows = 20000;

// The blob of row i: none to ten bytes of every value.
std::vector<std::byte> blobOf(int i) {
  std::vector<std::byte> bytes(static_cast<std::size_t>(i % 11));
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<std::byte>((i + k * 37) % 256);
  return bytes;
}

class DbStreamedReads : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ORE_FRESH_DATABASE_OR_SKIP(url, GetParam());
    db_.emplace(db::open(url));
    const bool pg = GetParam() == "postgresql";
    db_->execScript(
        std::string("CREATE TABLE R (ID BIGINT NOT NULL PRIMARY KEY, TX VARCHAR(30), VR DOUBLE PRECISION, BL ") +
        (pg ? "BYTEA" : "BLOB") + ")");
    db::Transaction t(*db_);
    auto insert = db_->prepare("INSERT INTO R (ID, TX, VR, BL) VALUES (?, ?, ?, ?)");
    for (int i = 0; i < kRows; ++i) {
      insert.bind(1, i);
      if (i % 3 == 0) {
        insert.bindNull(2);
      } else {
        insert.bind(2, "texto " + std::to_string(i));
      }
      if (i % 5 == 0) {
        insert.bindNull(3);
      } else {
        insert.bind(3, i / 8.0);
      }
      const std::vector<std::byte> bytes = blobOf(i);
      if (i % 7 == 0) {
        insert.bindNull(4);
      } else {
        insert.bind(4, db::Bytes(bytes));
      }
      insert.exec();
    }
    t.commit();
  }
  db::Connection& db() { return *db_; }

  std::optional<db::Connection> db_;
};

// Each row as readRow handed it over, compared with what was stored.
struct CheckedRows {
  int row = 0;
  std::vector<std::string> faults;
  std::vector<db::Cell> cells = std::vector<db::Cell>(4);
  std::string id, text, blob;
  std::optional<double> value;
  bool textNull = false, blobNull = false;
  void read(const db::Statement& q, std::span<const db::ReadAs> kinds) {
    q.readRow(kinds, cells);
    id = cells[0].bytes;
    textNull = cells[1].kind == db::Cell::Kind::Null;
    text = cells[1].bytes;
    if (cells[2].kind == db::Cell::Kind::Number) value = cells[2].number;
    blobNull = cells[3].kind == db::Cell::Kind::Null;
    blob = cells[3].bytes;
  }
  void check() {
    const int i = row++;
    const std::vector<std::byte> b = blobOf(i);
    const std::string stored(reinterpret_cast<const char*>(b.data()), b.size());
    if (id != std::to_string(i) || textNull != (i % 3 == 0) || (!textNull && text != "texto " + std::to_string(i)) ||
        value.has_value() == (i % 5 == 0) || (value && *value != i / 8.0) || blobNull != (i % 7 == 0) ||
        (!blobNull && blob != stored)) {
      faults.push_back("row " + std::to_string(i) + " read as " + id);
    }
    textNull = blobNull = false;
    value.reset();
  }
};

TEST_P(DbStreamedReads, EveryRowOfALargeReadComesInOrderWithItsValues) {
  using db::ReadAs;
  const ReadAs kinds[] = {ReadAs::Text, ReadAs::Text, ReadAs::Number, ReadAs::Blob};
  // The same read twice: the second time the connection may run it as a statement it kept.
  for (int round = 0; round < 2; ++round) {
    db::Transaction t(db(), db::TransactionMode::Read);
    auto q = db().prepare("SELECT ID, TX, VR, BL FROM R WHERE ID >= ? ORDER BY ID");
    q.bind(1, 0);
    CheckedRows rows;
    while (q.next()) {
      rows.read(q, kinds);
      rows.check();
    }
    EXPECT_EQ(rows.row, kRows) << round;
    EXPECT_TRUE(rows.faults.empty()) << rows.faults.size() << " rows differ, the first " << rows.faults.front();
    t.commit();
  }
}

TEST_P(DbStreamedReads, AReadStoppedHalfwayLeavesTheConnectionAndItsTransactionToGoOn) {
  db::Transaction t(db(), db::TransactionMode::Write);
  for (int round = 0; round < 3; ++round) {
    auto q = db().prepare("SELECT ID, TX FROM R ORDER BY ID");
    for (int i = 0; i < 100 * (round + 1); ++i) {
      ASSERT_TRUE(q.next());
      ASSERT_EQ(q.getInt64(0), i);
    }
    // Another statement while the rows of the first are still coming, then the first dropped.
    EXPECT_EQ(db().exec("UPDATE R SET TX = ? WHERE ID = ?", "mudou " + std::to_string(round), round), 1);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.getInt64(0), 100 * (round + 1));
  }
  auto count = db().prepare("SELECT COUNT(*) FROM R WHERE TX LIKE 'mudou%'");
  ASSERT_TRUE(count.next());
  EXPECT_EQ(count.getInt64(0), 3);
  count.reset();
  t.commit();
  ASSERT_TRUE(count.next());
  EXPECT_EQ(count.getInt64(0), 3);
}

// A failure after rows have arrived ends the read with the database's own message; outside a
// transaction the connection goes on at once, inside one (written or read-only) after the rollback.
TEST_P(DbStreamedReads, AReadFailingHalfwayKeepsItsErrorAndTheConnectionGoesOn) {
  // An integer overflow at the row of ID 10000 on both databases, the rows before it read as they come.
  const std::string failing = "SELECT ID, ABS(CASE WHEN ID = 10000 THEN -9223372036854775807 - 1 ELSE ID END) FROM R";
  const auto readUntilFailure = [&] {
    auto q = db().prepare(failing);
    int rows = 0;
    try {
      while (q.next()) ++rows;
      ADD_FAILURE() << "no failure after " << rows << " rows";
    } catch (const db::Error& e) {
      EXPECT_EQ(e.kind(), db::ErrorKind::Other) << e.what();
      EXPECT_NE(std::string(e.what()).find(GetParam() == "postgresql" ? "out of range" : "overflow"), std::string::npos)
          << e.what();
    }
    return rows;
  };
  for (int round = 0; round < 2; ++round) {
    const int rows = readUntilFailure();
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, kRows);
    EXPECT_EQ(db().exec("UPDATE R SET TX = ? WHERE ID = ?", "depois", 1), 1);
  }
  for (const auto mode : {db::TransactionMode::Write, db::TransactionMode::Read, db::TransactionMode::Read}) {
    db::Transaction t(db(), mode);
    EXPECT_GT(readUntilFailure(), 0);
    if (GetParam() == "postgresql") {
      auto after = db().prepare("SELECT COUNT(*) FROM R WHERE TX = ?");
      after.bind(1, "depois");
      EXPECT_THROW(after.next(), db::Error);
    }
  }
  for (const auto mode : {db::TransactionMode::Read, db::TransactionMode::Write}) {
    db::Transaction t(db(), mode);
    auto q = db().prepare("SELECT COUNT(*) FROM R WHERE TX = ?");
    q.bind(1, "depois");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.getInt64(0), 1);
  }
}

// Reads of a read-only transaction, one after the other in it and each text twice, of every size from
// none to all the rows: each gives its rows in order with their values, and its columns when it has none.
TEST_P(DbStreamedReads, ReadsOfEverySizeInAReadOnlyTransactionGiveTheirRowsInOrder) {
  using db::ReadAs;
  const ReadAs kinds[] = {ReadAs::Text, ReadAs::Text, ReadAs::Number, ReadAs::Blob};
  db::Transaction t(db(), db::TransactionMode::Read);
  for (int round = 0; round < 2; ++round) {
    for (const int rows : {0, 1, 2999, 12000, kRows}) {
      auto q = db().prepare("SELECT ID, TX, VR, BL FROM R WHERE ID >= ? ORDER BY ID");
      q.bind(1, kRows - rows);
      CheckedRows read;
      read.row = kRows - rows;
      while (q.next()) {
        read.read(q, kinds);
        read.check();
      }
      EXPECT_EQ(read.row, kRows) << rows;
      EXPECT_TRUE(read.faults.empty()) << rows << ": " << read.faults.size() << " differ, the first "
                                       << read.faults.front();
      EXPECT_EQ(q.columnCount(), 4) << rows;
      EXPECT_FALSE(q.next()) << rows;
    }
  }
  t.commit();
}

// In a read-only transaction: a read goes on whole while others run beside it, one of them dropped
// halfway; the reads after it, and the next transaction, read as they should.
TEST_P(DbStreamedReads, ReadsOfAReadOnlyTransactionStoppedOrInterleavedLeaveItToGoOn) {
  const auto count = [&](int from) {
    auto q = db().prepare("SELECT COUNT(*) FROM R WHERE ID >= ?");
    q.bind(1, from);
    EXPECT_TRUE(q.next());
    return q.getInt64(0);
  };
  for (int transaction = 0; transaction < 2; ++transaction) {
    db::Transaction t(db(), db::TransactionMode::Read);
    auto whole = db().prepare("SELECT ID, TX FROM R ORDER BY ID");
    std::int64_t expected = 0;
    for (int step = 0; step < 3; ++step) {
      for (int i = 0; i < 3000; ++i) {
        ASSERT_TRUE(whole.next());
        ASSERT_EQ(whole.getInt64(0), expected++);
      }
      // Another read of many rows, dropped after a few of them.
      {
        auto dropped = db().prepare("SELECT ID, VR FROM R WHERE ID >= ? ORDER BY ID");
        dropped.bind(1, step);
        for (int i = 0; i < 10 * step + 1; ++i) {
          ASSERT_TRUE(dropped.next());
          ASSERT_EQ(dropped.getInt64(0), step + i);
        }
      }
      EXPECT_EQ(count(step * 1000), kRows - step * 1000);
    }
    while (whole.next()) ASSERT_EQ(whole.getInt64(0), expected++);
    EXPECT_EQ(expected, kRows);
    // A read stopped halfway by reset(), then run again from its start.
    auto again = db().prepare("SELECT ID FROM R WHERE ID >= ? ORDER BY ID");
    again.bind(1, 5);
    for (int run = 0; run < 2; ++run) {
      for (int i = 0; i < 2500 * (run + 1); ++i) {
        ASSERT_TRUE(again.next());
        ASSERT_EQ(again.getInt64(0), 5 + i);
      }
      again.reset();
    }
    t.commit();
  }
  EXPECT_EQ(count(0), kRows);
}

INSTANTIATE_TEST_SUITE_P(Backends, DbStreamedReads, ::testing::ValuesIn(support::backends()), support::backendName);

}  // namespace

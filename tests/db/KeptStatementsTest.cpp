// Statement texts run again and again on one connection, as the server's calls do, each time by a new
// db::Statement: whatever the connection keeps of them between runs, every run reads what its own
// values and the tables hold at that moment.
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

class DbKeptStatements : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ORE_FRESH_DATABASE_OR_SKIP(url, GetParam());
    db_.emplace(db::open(url));
    db_->execScript("CREATE TABLE T (ID BIGINT NOT NULL PRIMARY KEY, TX VARCHAR(40))");
    auto insert = db_->prepare("INSERT INTO T (ID, TX) VALUES (?, ?)");
    for (int i = 1; i <= 400; ++i) insert.bindAll(i, "linha " + std::to_string(i)).exec();
  }
  db::Connection& db() { return *db_; }

  // The text of the k-th of many distinct statements, and what it reads.
  static std::string text(int k) { return "SELECT TX, " + std::to_string(k) + " AS K FROM T WHERE ID = ?"; }
  void expectReads(int k, int id) {
    auto q = db().prepare(text(k));
    q.bind(1, id);
    ASSERT_TRUE(q.next()) << k;
    EXPECT_EQ(q.getText(0), "linha " + std::to_string(id)) << k;
    EXPECT_EQ(q.getInt64(1), k);
    EXPECT_FALSE(q.next()) << k;
  }

  std::optional<db::Connection> db_;
};

TEST_P(DbKeptStatements, ManyMoreTextsThanAConnectionKeepsEachReadTheirOwnRows) {
  // A read left half done while hundreds of other texts come and go, some of them more than once.
  auto open = db().prepare("SELECT ID FROM T WHERE ID > ? ORDER BY ID");
  open.bind(1, 100);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(open.next());
    EXPECT_EQ(open.getInt64(0), 101 + round);
  }
  for (int round = 0; round < 3; ++round) {
    for (int k = 0; k < 300; ++k) expectReads(k, 1 + (k * 7 + round) % 400);
  }
  std::int64_t expected = 103;
  while (open.next()) EXPECT_EQ(open.getInt64(0), expected++);
  EXPECT_EQ(expected, 401);
  // The text of the read left open, run again after it was let go.
  for (int from : {390, 10, 398}) {
    auto again = db().prepare("SELECT ID FROM T WHERE ID > ? ORDER BY ID");
    again.bind(1, from);
    std::int64_t count = 0;
    while (again.next()) ++count;
    EXPECT_EQ(count, 400 - from);
  }
}

// One text whose parameter comes with a different kind from run to run: each run reads its own value as
// that kind (a statement kept for one kind of value would refuse, or mangle, another), outside a
// transaction and inside a read-only one.
TEST_P(DbKeptStatements, OneTextTakesParametersOfEveryKindAndNullsInAnyOrder) {
  const std::vector<std::byte> blob = {std::byte{0}, std::byte{0xff}, std::byte{'\\'}, std::byte{'x'}};
  const std::string sql = "SELECT ? AS V";
  for (int round = 0; round < 6; ++round) {
    std::optional<db::Transaction> reading;
    if (round >= 3) reading.emplace(db(), db::TransactionMode::Read);
    for (int kind = 0; kind < 5; ++kind) {
      auto q = db().prepare(sql);
      switch (kind) {
        case 0:
          q.bind(1, std::int64_t{-9007199254740993});
          break;
        case 1:
          q.bind(1, "sete, 'oito' e \"nove\"");
          break;
        case 2:
          q.bind(1, 2.5);
          break;
        case 3:
          q.bind(1, nullptr);
          break;
        case 4:
          q.bind(1, db::Bytes(blob));
          break;
      }
      ASSERT_TRUE(q.next()) << kind;
      switch (kind) {
        case 0:
          EXPECT_EQ(q.getInt64(0), -9007199254740993) << round;
          break;
        case 1:
          EXPECT_EQ(q.getText(0), "sete, 'oito' e \"nove\"") << round;
          break;
        case 2:
          EXPECT_EQ(q.getDouble(0), 2.5) << round;
          break;
        case 3:
          EXPECT_TRUE(q.isNull(0)) << round;
          break;
        case 4: {
          const db::Bytes read = q.getBlob(0);
          EXPECT_EQ(std::vector<std::byte>(read.begin(), read.end()), blob) << round;
          break;
        }
      }
      EXPECT_FALSE(q.next());
    }
  }
  // Into a table, nulls and values mixed column by column over runs of one insert text.
  db().execScript("CREATE TABLE M (ID BIGINT, TX VARCHAR(10), NR BIGINT, VR DOUBLE PRECISION)");
  for (int i = 0; i < 16; ++i) {
    auto insert = db().prepare("INSERT INTO M (ID, TX, NR, VR) VALUES (?, ?, ?, ?)");
    insert.bind(1, i);
    if (i & 1) insert.bind(2, "t" + std::to_string(i));
    if (i & 2) insert.bind(3, i * 10);
    if (i & 4) insert.bind(4, i / 4.0);
    insert.exec();
  }
  auto q = db().prepare("SELECT ID, TX, NR, VR FROM M ORDER BY ID");
  for (int i = 0; i < 16; ++i) {
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.isNull(1), !(i & 1)) << i;
    EXPECT_EQ(q.isNull(2), !(i & 2)) << i;
    EXPECT_EQ(q.isNull(3), !(i & 4)) << i;
    EXPECT_EQ(q.getText(1), (i & 1) ? "t" + std::to_string(i) : "") << i;
    EXPECT_EQ(q.getInt64(2), (i & 2) ? i * 10 : 0) << i;
    EXPECT_EQ(q.getDouble(3), (i & 4) ? i / 4.0 : 0.0) << i;
  }
}

// A text run before a table changed is read afterwards with the table's new columns, whether the
// change came as a script or as a statement, inside a transaction or not.
TEST_P(DbKeptStatements, ATableChangedOnTheConnectionIsReadWithItsNewColumns) {
  db().execScript("CREATE TABLE X (A BIGINT)");
  db().exec("INSERT INTO X (A) VALUES (1)");
  const auto columns = [&] {
    auto q = db().prepare("SELECT * FROM X");
    EXPECT_TRUE(q.next());
    std::vector<std::string> names;
    for (int c = 0; c < q.columnCount(); ++c) names.push_back(q.columnName(c) + "=" + q.getString(c));
    return names;
  };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(columns(), (std::vector<std::string>{"A=1"}));
  db().execScript("ALTER TABLE X ADD COLUMN B VARCHAR(5) DEFAULT 'b'");
  EXPECT_EQ(columns(), (std::vector<std::string>{"A=1", "B=b"}));
  EXPECT_EQ(columns(), (std::vector<std::string>{"A=1", "B=b"}));
  {
    db::Transaction t(db());
    db().exec("DROP TABLE X");
    db().exec("CREATE TABLE X (C VARCHAR(5), A VARCHAR(5))");
    db().exec("INSERT INTO X (C, A) VALUES ('c', 'a')");
    EXPECT_EQ(columns(), (std::vector<std::string>{"C=c", "A=a"}));
    t.commit();
  }
  EXPECT_EQ(columns(), (std::vector<std::string>{"C=c", "A=a"}));
}

// A transaction that failed while texts came and went leaves, once rolled back, every text reading its
// rows again.
TEST_P(DbKeptStatements, TextsComeAndGoThroughAFailedTransaction) {
  for (int k = 0; k < 200; ++k) {
    expectReads(k, 1 + k);
    expectReads(k, 2 + k);
  }
  {
    db::Transaction t(db());
    EXPECT_THROW(db().exec("INSERT INTO T (ID, TX) VALUES (?, ?)", 1, "repetido"), db::Error);
    // PostgreSQL refuses every statement now; SQLite goes on. Either way the texts beyond the ones kept
    // push the oldest out.
    for (int k = 200; k < 350; ++k) {
      for (int run = 0; run < 2; ++run) {
        try {
          expectReads(k, 3);
        } catch (const db::Error&) {
        }
      }
    }
  }
  for (int k = 0; k < 350; k += 7) expectReads(k, 5);
  EXPECT_EQ(db().exec("UPDATE T SET TX = ? WHERE ID = ?", "depois", 5), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, DbKeptStatements, ::testing::ValuesIn(support::backends()), support::backendName);

}  // namespace

// The database layer on both backends: values round trip through bound parameters, hostile texts stay
// values, cursors, errors with the database's own message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Transaction.h"
#include "support/TestDatabase.h"

namespace {

class DbStatement : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ORE_FRESH_DATABASE_OR_SKIP(url, GetParam());
    db_.emplace(db::open(url));
    db_->execScript(
        "CREATE TABLE T (ID BIGINT NOT NULL PRIMARY KEY, TX VARCHAR(200), NR BIGINT, VR DOUBLE PRECISION, "
        "BL " +
        std::string(GetParam() == "sqlite" ? "BLOB" : "BYTEA") + ")");
  }
  db::Connection& db() { return *db_; }
  std::int64_t count(const std::string& sql) {
    auto q = db().prepare(sql);
    EXPECT_TRUE(q.next());
    return q.getInt64(0);
  }

  std::optional<db::Connection> db_;
};

std::vector<std::byte> everyByte() {
  std::vector<std::byte> bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::byte>(i));
  return bytes;
}

TEST_P(DbStatement, TextsComeBackExactlyAsBound) {
  const std::vector<std::string> texts = {
      "",
      "Ação, coração, pão de queijo: ÀÉÎÕÜ ç ñ",
      "日本語 and emoji 🎉",
      "O'Brien's \"quoted\" text",
      "'; DROP TABLE T; --",
      "x' OR '1'='1",
      "100% _under_score_ \\backslash\\ ? $1 :name",
      std::string(200, 'z'),
  };
  auto insert = db().prepare("INSERT INTO T (ID, TX) VALUES (?, ?)");
  for (std::size_t i = 0; i < texts.size(); ++i) insert.bindAll(static_cast<int>(i), texts[i]).exec();

  auto query = db().prepare("SELECT TX FROM T WHERE ID = ?");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    query.bind(1, static_cast<int>(i));
    ASSERT_TRUE(query.next()) << i;
    EXPECT_FALSE(query.isNull(0)) << "an empty text is not a null: " << i;
    EXPECT_EQ(query.getText(0), texts[i]);
    EXPECT_FALSE(query.next());
  }
  // The hostile texts were values: the table and its rows are all still there.
  EXPECT_EQ(count("SELECT COUNT(*) FROM T"), static_cast<std::int64_t>(texts.size()));
}

TEST_P(DbStatement, HostileTextsInConditionsMatchOnlyThemselves) {
  db().exec("INSERT INTO T (ID, TX) VALUES (1, 'plain'), (2, ?), (3, ?)", "x' OR '1'='1", "50%_off");
  struct Case {
    std::string sql, value;
    std::int64_t rows;
  };
  const std::vector<Case> cases = {
      {"SELECT COUNT(*) FROM T WHERE TX = ?", "x' OR '1'='1", 1},
      {"SELECT COUNT(*) FROM T WHERE TX = ?", "' OR ''='", 0},
      {"SELECT COUNT(*) FROM T WHERE TX = ?", "plain'; DELETE FROM T; --", 0},
      {"SELECT COUNT(*) FROM T WHERE TX LIKE ?", "%", 3},
      {"SELECT COUNT(*) FROM T WHERE TX = ?", "50%_off", 1},
      {"SELECT COUNT(*) FROM T WHERE TX = ?", "50%", 0},
  };
  for (const auto& c : cases) {
    auto q = db().prepare(c.sql);
    q.bind(1, c.value);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.getInt64(0), c.rows) << c.sql << " with " << c.value;
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM T"), 3);
}

TEST_P(DbStatement, NumbersDatesBlobsAndNullsRoundTrip) {
  const std::vector<std::byte> bytes = everyByte();
  const std::vector<std::byte> none;
  auto insert = db().prepare("INSERT INTO T (ID, NR, VR, BL) VALUES (?, ?, ?, ?)");
  insert.bindAll(1, std::numeric_limits<std::int64_t>::max(), 0.1, db::Bytes(bytes)).exec();
  insert.bindAll(2, std::numeric_limits<std::int64_t>::min(), -1.5e300, db::Bytes(none)).exec();
  insert.bind(1, 3).bindNull(2).bindNull(3).bindNull(4).exec();
  insert.bind(1, 4).bind(2, 0).bindDateTime(3, 46466.8125).bind(4, nullptr).exec();

  auto q = db().prepare("SELECT ID, NR, VR, BL, TX FROM T ORDER BY ID");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.getInt64("NR"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(q.getDouble("VR"), 0.1);
  const auto blob = q.getBlob("BL");
  EXPECT_EQ(std::vector<std::byte>(blob.begin(), blob.end()), bytes);
  EXPECT_EQ(q.type(3), db::Type::Blob);

  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.getInt64(1), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(q.getDouble(2), -1.5e300);
  EXPECT_FALSE(q.isNull(3)) << "an empty blob is not a null";
  EXPECT_TRUE(q.getBlob(3).empty());

  ASSERT_TRUE(q.next());
  for (int column = 1; column <= 4; ++column) {
    EXPECT_TRUE(q.isNull(column)) << column;
    EXPECT_EQ(q.type(column), db::Type::Null) << column;
  }
  EXPECT_EQ(q.getInt64(1), 0);
  EXPECT_EQ(q.getDouble(2), 0.0);
  EXPECT_EQ(q.getText(4), "");

  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.getInt64(1), 0);
  EXPECT_EQ(q.getDouble(2), 46466.8125) << "2027-03-20 19:30 as a date-time";
  EXPECT_TRUE(q.isNull(3));
  EXPECT_FALSE(q.next());
}

// What readRow hands over: "null", "n:<value>" or "b:<bytes>" for each cell.
std::vector<std::string> seen(std::span<const db::Cell> row) {
  std::vector<std::string> values;
  for (const db::Cell& cell : row) {
    switch (cell.kind) {
      case db::Cell::Kind::Null:
        values.push_back("null");
        break;
      case db::Cell::Kind::Number:
        values.push_back("n:" + std::to_string(cell.number));
        break;
      case db::Cell::Kind::Bytes:
        values.push_back("b:" + std::string(cell.bytes));
        break;
    }
  }
  return values;
}

TEST_P(DbStatement, RowsAreHandedOverAsTheirKindsSay) {
  const std::string blob = "\x01\x00\xff{\\rtf1}";
  const std::string empty;
  auto insert = db().prepare("INSERT INTO T (ID, TX, NR, VR, BL) VALUES (?, ?, ?, ?, ?)");
  insert.bindAll(1, "Cardápio", 7, 2.5, db::Bytes(reinterpret_cast<const std::byte*>(blob.data()), blob.size()));
  insert.exec();
  insert.bindAll(2, "", 0, -0.25, db::Bytes(reinterpret_cast<const std::byte*>(empty.data()), 0)).exec();
  insert.bind(1, 3).bindNull(2).bindNull(3).bindNull(4).bindNull(5).exec();

  using db::ReadAs;
  const ReadAs kinds[] = {ReadAs::Text, ReadAs::Number, ReadAs::Number, ReadAs::Blob, ReadAs::Text};
  const std::vector<std::vector<std::string>> expected = {
      {"b:Cardápio", "n:7.000000", "n:2.500000", "b:" + blob, "b:7"},
      {"b:", "n:0.000000", "n:-0.250000", "b:", "b:0"},
      {"null", "null", "null", "null", "null"},
  };
  // The integer column read as text as well: a number stored in a text field still reads as its digits.
  auto q = db().prepare("SELECT TX, NR, VR, BL, NR FROM T ORDER BY ID");
  // Cells left from the row before are all overwritten.
  std::vector<db::Cell> cells(std::size(kinds));
  for (const auto& row : expected) {
    ASSERT_TRUE(q.next());
    q.readRow(kinds, cells);
    EXPECT_EQ(seen(cells), row);
  }
  // A row handed fewer cells than it has columns to read is refused rather than written past.
  std::vector<db::Cell> tooFew(2);
  auto again = db().prepare("SELECT TX, NR, VR, BL, NR FROM T ORDER BY ID");
  ASSERT_TRUE(again.next());
  EXPECT_THROW(again.readRow(kinds, tooFew), db::Error);
  EXPECT_FALSE(q.next());
}

TEST_P(DbStatement, LargeTextsAndBlobsRoundTrip) {
  std::vector<std::byte> big(1 << 20);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::byte>((i * 131) % 256);
  std::string text;
  while (text.size() < 150000) text += "Cardápio de festa: coxinha, brigadeiro e guaraná. ";
  db().prepare("INSERT INTO T (ID, BL) VALUES (1, ?)").bind(1, db::Bytes(big)).exec();
  db().execScript("CREATE TABLE M (TX TEXT)");
  db().exec("INSERT INTO M (TX) VALUES (?)", text);

  auto blob = db().prepare("SELECT BL FROM T WHERE ID = 1");
  ASSERT_TRUE(blob.next());
  const auto read = blob.getBlob(0);
  EXPECT_TRUE(std::equal(read.begin(), read.end(), big.begin(), big.end()));
  auto memo = db().prepare("SELECT TX FROM M");
  ASSERT_TRUE(memo.next());
  EXPECT_EQ(memo.getText(0), text);
}

TEST_P(DbStatement, ComputedNumbersReadAsEitherKind) {
  db().exec("INSERT INTO T (ID, NR, VR) VALUES (1, 2, 0.5), (2, 3, 1.25)");
  auto q = db().prepare("SELECT COUNT(*), SUM(VR), AVG(NR), SUM(NR) FROM T");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.getInt64(0), 2);
  EXPECT_EQ(q.getDouble(0), 2.0);
  EXPECT_EQ(q.getDouble(1), 1.75);
  EXPECT_EQ(q.getDouble(2), 2.5);
  EXPECT_EQ(q.getInt64(3), 5);
}

TEST_P(DbStatement, ColumnsHaveUpperCaseNamesAndDeclaredKinds) {
  db().exec("INSERT INTO T (ID, TX, NR, VR) VALUES (1, 'a', 2, 3.5)");
  auto q = db().prepare("SELECT id, Tx, nr AS Numero, VR, BL FROM T");
  ASSERT_TRUE(q.next());
  ASSERT_EQ(q.columnCount(), 5);
  const std::vector<std::string> names = {"ID", "TX", "NUMERO", "VR", "BL"};
  const std::vector<db::Type> kinds = {db::Type::Integer, db::Type::Text, db::Type::Integer, db::Type::Real,
                                       db::Type::Blob};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(q.columnName(i), names[static_cast<std::size_t>(i)]);
    EXPECT_EQ(q.declaredType(i), kinds[static_cast<std::size_t>(i)]) << names[static_cast<std::size_t>(i)];
  }
  EXPECT_EQ(q.columnIndex("numero"), 2);
  EXPECT_EQ(q.getText("tx"), "a");
  EXPECT_FALSE(q.findColumn("MISSING").has_value());
  EXPECT_THROW(q.columnIndex("MISSING"), db::Error);
}

TEST_P(DbStatement, QuestionMarksInsideQuotesAndCommentsAreNotParameters) {
  auto q = db().prepare(
      "SELECT '?' AS A, 'it''s ?' AS B, ? AS C -- is this a ? parameter\n"
      ", /* neither ? is this */ ? AS D");
  q.bindAll("first", "second");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.getText("A"), "?");
  EXPECT_EQ(q.getText("B"), "it's ?");
  EXPECT_EQ(q.getText("C"), "first");
  EXPECT_EQ(q.getText("D"), "second");
}

TEST_P(DbStatement, AStatementRunsAgainAfterRebindingOrReset) {
  db().exec("INSERT INTO T (ID, TX) VALUES (1, 'um'), (2, 'dois'), (3, 'três')");
  auto q = db().prepare("SELECT TX FROM T WHERE ID >= ? ORDER BY ID");
  q.bind(1, 2);
  std::vector<std::string> seen;
  while (q.next()) seen.push_back(q.getString(0));
  EXPECT_EQ(seen, (std::vector<std::string>{"dois", "três"}));
  EXPECT_FALSE(q.next()) << "a finished run stays finished until reset or bound";

  q.reset();
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.getText(0), "dois");

  q.bind(1, 3);  // binding in the middle of a run starts over
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.getText(0), "três");
  EXPECT_FALSE(q.next());
}

TEST_P(DbStatement, OtherStatementsRunWhileACursorIsOpen) {
  auto insert = db().prepare("INSERT INTO T (ID, NR) VALUES (?, ?)");
  for (int i = 1; i <= 3000; ++i) insert.bindAll(i, i * 10).exec();

  auto outer = db().prepare("SELECT ID, NR FROM T ORDER BY ID");
  auto inner = db().prepare("SELECT NR FROM T WHERE ID = ?");
  std::int64_t rows = 0, sum = 0;
  while (outer.next()) {
    ++rows;
    if (outer.getInt64(0) % 500 == 0) {
      inner.bind(1, outer.getInt64(0));
      ASSERT_TRUE(inner.next());
      EXPECT_EQ(inner.getInt64(0), outer.getInt64(1));
      db().exec("UPDATE T SET TX = 'seen' WHERE ID = ?", outer.getInt64(0));
    }
    sum += outer.getInt64(1);
  }
  EXPECT_EQ(rows, 3000);
  EXPECT_EQ(sum, 10LL * 3000 * 3001 / 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM T WHERE TX = 'seen'"), 6);

  // A cursor left half read does not block the next statement.
  auto abandoned = db().prepare("SELECT ID FROM T ORDER BY ID");
  ASSERT_TRUE(abandoned.next());
  EXPECT_EQ(count("SELECT COUNT(*) FROM T"), 3000);
}

TEST_P(DbStatement, AStatementDroppedHalfReadLeavesItsTransactionUsable) {
  db::Transaction t(db());
  {
    auto many =
        db().prepare("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 50000) SELECT I FROM N");
    for (int i = 1; i <= 10; ++i) {
      ASSERT_TRUE(many.next());
      EXPECT_EQ(many.getInt64(0), i);
    }
  }
  db().exec("INSERT INTO T (ID, TX) VALUES (1, 'depois')");
  t.commit();
  EXPECT_EQ(count("SELECT COUNT(*) FROM T WHERE TX = 'depois'"), 1);
}

TEST_P(DbStatement, ExecTellsHowManyRowsChanged) {
  db().exec("INSERT INTO T (ID, NR) VALUES (1, 1), (2, 1), (3, 2)");
  EXPECT_EQ(db().exec("UPDATE T SET TX = 'x' WHERE NR = ?", 1), 2);
  EXPECT_EQ(db().exec("DELETE FROM T WHERE NR = ?", 9), 0);
  EXPECT_EQ(db().exec("DELETE FROM T"), 3);
}

TEST_P(DbStatement, RefusesWhatCannotBeStoredFaithfully) {
  auto insert = db().prepare("INSERT INTO T (ID, TX) VALUES (?, ?)");
  // PostgreSQL would cut the text at the NUL; both backends refuse it alike.
  EXPECT_THROW(insert.bind(2, std::string("before\0after", 12)), db::Error);
  EXPECT_THROW(insert.bind(3, "too far"), db::Error);
  EXPECT_THROW(insert.bind(0, "too near"), db::Error);
}

struct ErrorCase {
  std::string what, sql;
  db::ErrorKind kind;
  std::string sqliteText, postgresText;  // part of each database's own message
};

TEST_P(DbStatement, FailuresCarryTheDatabasesOwnMessage) {
  db().exec("INSERT INTO T (ID, TX) VALUES (1, 'a')");
  const std::vector<ErrorCase> cases = {
      {"duplicate key", "INSERT INTO T (ID) VALUES (1)", db::ErrorKind::Constraint, "UNIQUE constraint failed",
       "duplicate key value violates unique constraint"},
      {"null in a required column", "INSERT INTO T (ID) VALUES (NULL)", db::ErrorKind::Constraint, "NOT NULL",
       "null value in column"},
      {"unknown table", "SELECT * FROM NOPE", db::ErrorKind::Other, "no such table: NOPE",
       "relation \"nope\" does not exist"},
      {"syntax", "SELEC 1", db::ErrorKind::Other, "syntax error", "syntax error"},
      {"two statements at once", "SELECT 1; SELECT 2", db::ErrorKind::Other, "exactly one SQL statement",
       "cannot insert multiple commands"},
  };
  // Each text fails again alike when the connection runs it as a statement it keeps prepared.
  for (int round = 0; round < 3; ++round) {
    for (const auto& c : cases) {
      try {
        db().prepare(c.sql).exec();
        ADD_FAILURE() << c.what << ": no failure";
      } catch (const db::Error& e) {
        const std::string& expected = GetParam() == "sqlite" ? c.sqliteText : c.postgresText;
        EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << c.what << ": " << e.what();
        EXPECT_EQ(e.kind(), c.kind) << c.what << " in round " << round << ": " << e.what();
      }
    }
  }
  // The connection is still usable after the failures.
  EXPECT_EQ(count("SELECT COUNT(*) FROM T"), 1);
}

// A statement prepared again from the same text starts afresh, whatever the one before it was left
// doing, and is not the other one while that is still in use.
TEST_P(DbStatement, TheSameTextPreparedAgainStartsAfreshWithoutTheValuesBefore) {
  db().exec("INSERT INTO T (ID, TX) VALUES (1, 'a'), (2, 'b'), (3, 'c')");
  const std::string sql = "SELECT ID, ? FROM T ORDER BY ID";
  {
    auto first = db().prepare(sql);
    first.bind(1, "valor antigo");
    ASSERT_TRUE(first.next());
    ASSERT_TRUE(first.next());  // left on the second row
  }
  auto again = db().prepare(sql);
  ASSERT_TRUE(again.next());
  EXPECT_EQ(again.getInt64(0), 1) << "starts at the first row";
  EXPECT_TRUE(again.isNull(1)) << "the old value is not bound";
  // While it is in use, the same text prepared once more is another statement.
  auto other = db().prepare(sql);
  other.bind(1, "outro");
  std::vector<std::int64_t> ids;
  while (other.next()) ids.push_back(other.getInt64(0));
  EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3}));
  ASSERT_TRUE(again.next());
  EXPECT_EQ(again.getInt64(0), 2);
  EXPECT_TRUE(again.isNull(1));
}

TEST_P(DbStatement, AStatementThatFailedOrOutlivedItsTransactionIsPreparedAgainWithoutHarm) {
  const std::string insert = "INSERT INTO T (ID, TX) VALUES (?, ?)";
  db().exec(insert, 1, "primeiro");
  {
    db::Transaction t(db());
    EXPECT_THROW(db().exec(insert, 1, "repetido"), db::Error);
  }  // rolled back
  {
    db::Transaction t(db());
    db().exec(insert, 2, "segundo");
    t.commit();
  }
  // Many texts, then the first again.
  for (int i = 0; i < 80; ++i) EXPECT_EQ(count("SELECT COUNT(*) + " + std::to_string(i) + " FROM T"), 2 + i);
  db().exec(insert, 3, "terceiro");
  EXPECT_EQ(count("SELECT COUNT(*) FROM T"), 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, DbStatement, ::testing::ValuesIn(support::backends()), support::backendName);

TEST(DbOpen, BadUrlsFailWithAConnectionError) {
  const std::vector<std::string> urls = {
      "sqlite:/nonexistent-folder/sub/x.db",
      "sqlite:",
      "mysql://localhost/x",
      "postgresql:///ore?host=/nonexistent-socket-folder&port=1",
  };
  for (const auto& url : urls) {
    try {
      db::open(url);
      ADD_FAILURE() << url << " opened";
    } catch (const db::Error& e) {
      EXPECT_EQ(e.kind(), db::ErrorKind::Connection) << url << ": " << e.what();
      EXPECT_STRNE(e.what(), "") << url;
    }
  }
}

TEST(DbOpen, PostgresqlMessageDoesNotRepeatThePassword) {
  try {
    db::open("postgresql://someone:s3cr3t-pa55@127.0.0.1:1/x?connect_timeout=2");
    ADD_FAILURE() << "opened";
  } catch (const db::Error& e) {
    EXPECT_EQ(std::string(e.what()).find("s3cr3t-pa55"), std::string::npos) << e.what();
  }
}

TEST(DbOpen, SqliteRunsInWalModeWithForeignKeysOn) {
  ORE_FRESH_DATABASE_OR_SKIP(url, "sqlite");
  auto db = db::open(url);
  auto mode = db.prepare("PRAGMA journal_mode");
  ASSERT_TRUE(mode.next());
  EXPECT_EQ(mode.getText(0), "wal");
  db.execScript("CREATE TABLE P (ID INTEGER PRIMARY KEY); CREATE TABLE C (P INTEGER REFERENCES P (ID))");
  EXPECT_THROW(db.exec("INSERT INTO C (P) VALUES (?)", 7), db::Error);
}

}  // namespace

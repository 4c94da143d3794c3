// The demo data: the same scale and seed give the same rows, on either backend, and the rows are what a
// catering company's database would hold.
#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <set>

#include "admin/Demo.h"
#include "admin/Documents.h"
#include "db/Connection.h"
#include "server/Schema.h"
#include "support/TestDatabase.h"

namespace {

using oreserver::schema::ColumnType;

db::Connection demoDatabase(const std::string& url, int scale, std::uint64_t seed) {
  auto db = db::open(url);
  oreserver::schema::create(db);
  oreadmin::generateDemo(db, {scale, seed});
  return db;
}

// Every row of every table, read by the kinds of the description, in key order.
std::string content(db::Connection& db) {
  std::string out;
  for (const auto& t : oreserver::schema::tables()) {
    if (t.name == "ORESCHEMA") continue;  // holds the moment of creation
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < t.columns.size(); ++i) sql += (i ? ", " : "") + std::string(t.columns[i].name);
    sql += " FROM " + std::string(t.name) + " ORDER BY ";
    for (std::size_t i = 0; i < t.primaryKey.size(); ++i) sql += (i ? ", " : "") + std::string(t.primaryKey[i]);
    auto q = db.prepare(sql);
    out += std::string(t.name) + "\n";
    while (q.next()) {
      for (std::size_t i = 0; i < t.columns.size(); ++i) {
        const int c = static_cast<int>(i);
        if (q.isNull(c)) {
          out += "~|";
          continue;
        }
        switch (t.columns[i].type) {
          case ColumnType::Integer: out += std::to_string(q.getInt64(c)); break;
          case ColumnType::Real:
          case ColumnType::DateTime: {
            char buffer[32];
            out.append(buffer, std::to_chars(buffer, buffer + 32, q.getDouble(c)).ptr);
            break;
          }
          case ColumnType::Blob: {
            const auto b = q.getBlob(c);
            out.append(reinterpret_cast<const char*>(b.data()), b.size());
            break;
          }
          default: out += q.getText(c);
        }
        out += '|';
      }
      out += '\n';
    }
  }
  return out;
}

std::int64_t scalar(db::Connection& db, const std::string& sql) {
  auto q = db.prepare(sql);
  EXPECT_TRUE(q.next()) << sql;
  return q.getInt64(0);
}

TEST(Demo, TheSameSeedGivesTheSameRowsAndAnotherSeedOthers) {
  ORE_FRESH_DATABASE_OR_SKIP(a, "sqlite");
  ORE_FRESH_DATABASE_OR_SKIP(b, "sqlite");
  ORE_FRESH_DATABASE_OR_SKIP(c, "sqlite");
  auto first = demoDatabase(a, 120, 7);
  auto again = demoDatabase(b, 120, 7);
  auto other = demoDatabase(c, 120, 8);
  const std::string content1 = content(first);
  EXPECT_EQ(content1, content(again));
  EXPECT_NE(content1, content(other));
}

TEST(Demo, PostgresqlReceivesTheSameRowsAsSqlite) {
  ORE_FRESH_DATABASE_OR_SKIP(sqliteUrl, "sqlite");
  ORE_FRESH_DATABASE_OR_SKIP(postgresUrl, "postgresql");
  auto sqlite = demoDatabase(sqliteUrl, 60, 3);
  auto postgres = demoDatabase(postgresUrl, 60, 3);
  EXPECT_EQ(content(sqlite), content(postgres));
}

class DemoContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string reason;
    const std::string url = support::freshDatabase("sqlite", &reason);
    ASSERT_FALSE(url.empty()) << reason;
    db_ = new db::Connection(demoDatabase(url, 2000, 1));
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  static db::Connection& db() { return *db_; }
  static db::Connection* db_;
};
db::Connection* DemoContent::db_ = nullptr;

TEST_F(DemoContent, HasTheBudgetsAskedForInEveryStatusWithAmendments) {
  EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM ORCAEVENTO"), 2000);
  for (int status = 1; status <= 8; ++status) {
    auto q = db().prepare("SELECT COUNT(*) FROM ORCAEVENTO WHERE IDSITUORCEVE = ?");
    q.bind(1, std::to_string(status));
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.getInt64(0), 10) << "status " << status;
  }
  const auto amended = scalar(db(), "SELECT COUNT(*) FROM ORCAEVENTO WHERE NRSEQORCAEVE = '01'");
  EXPECT_GT(amended, 100);
  EXPECT_LT(amended, 300);
  EXPECT_EQ(scalar(db(),
                   "SELECT COUNT(*) FROM ORCAEVENTO A WHERE A.NRSEQORCAEVE = '01' AND NOT EXISTS ("
                   "SELECT 1 FROM ORCAEVENTO O WHERE O.CDFILIAL = A.CDFILIAL AND O.NRORCAEVENTO = A.NRORCAEVENTO "
                   "AND O.NRSEQORCAEVE = '00')"),
            0)
      << "every amendment has its original";
}

TEST_F(DemoContent, BudgetsHaveAboutTwentyItemsAndTheirOtherDetails) {
  auto q = db().prepare(
      "SELECT MIN(N), MAX(N), AVG(N) FROM (SELECT COUNT(*) AS N FROM ITEMORCAEVE "
      "GROUP BY CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE) X");
  ASSERT_TRUE(q.next());
  EXPECT_GE(q.getInt64(0), 15);
  EXPECT_LE(q.getInt64(1), 25);
  EXPECT_NEAR(q.getDouble(2), 20.0, 1.0);
  EXPECT_EQ(scalar(db(),
                   "SELECT COUNT(*) FROM ORCAEVENTO O WHERE NOT EXISTS (SELECT 1 FROM MOBRAORCAEVE M "
                   "WHERE M.CDFILIAL = O.CDFILIAL AND M.NRORCAEVENTO = O.NRORCAEVENTO AND M.NRSEQORCAEVE = O.NRSEQORCAEVE)"),
            0)
      << "every budget books labour";
  EXPECT_GT(scalar(db(), "SELECT COUNT(*) FROM AGENSALAO"), 500);
  EXPECT_GT(scalar(db(), "SELECT COUNT(*) FROM OBSINTORCAEVE"), 300);
  auto notes = db().prepare("SELECT TXOBSEXTOREV FROM OBSEXTORCAEVE");
  int count = 0;
  while (notes.next()) {
    const auto b = notes.getBlob(0);
    ASSERT_TRUE(std::string(reinterpret_cast<const char*>(b.data()), b.size()).starts_with("{\\rtf1"));
    ++count;
  }
  EXPECT_GT(count, 500);
}

TEST_F(DemoContent, ClientsHaveValidNumbersAndOnePrincipalAddress) {
  auto q = db().prepare("SELECT CDCLIENTE, IDTPIJURCLIE, NRINSJURCLIE FROM CLIENTE");
  std::map<std::string, int> kinds;
  while (q.next()) {
    const std::string kind(q.getText(1)), number(q.getText(2));
    ++kinds[kind];
    if (kind == "F") {
      EXPECT_TRUE(oreadmin::isValidCpf(number)) << q.getText(0) << " " << number;
    } else {
      EXPECT_EQ(kind, "J");
      EXPECT_TRUE(oreadmin::isValidCnpj(number)) << q.getText(0) << " " << number;
    }
  }
  EXPECT_GT(kinds["F"], 100);
  EXPECT_GT(kinds["J"], 50);
  EXPECT_EQ(scalar(db(),
                   "SELECT COUNT(*) FROM CLIENTE C WHERE (SELECT COUNT(*) FROM ENDECLIE E "
                   "WHERE E.CDCLIENTE = C.CDCLIENTE AND E.IDTPENDECLIE = 'P') <> 1"),
            0);
  // Budgets of new clients carry the name and the address the client gave.
  EXPECT_EQ(scalar(db(),
                   "SELECT COUNT(*) FROM ORCAEVENTO O WHERE O.IDSITCLIOREV <> 'C' AND (O.NMCLIEORCEVE IS NULL OR "
                   "NOT EXISTS (SELECT 1 FROM ORCANOVOCLIE N WHERE N.CDFILIAL = O.CDFILIAL AND "
                   "N.NRORCAEVENTO = O.NRORCAEVENTO AND N.NRSEQORCAEVE = O.NRSEQORCAEVE))"),
            0);
  EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM ORCAEVENTO WHERE IDSITCLIOREV = 'C' AND CDCLIENTE IS NULL"), 0);
}

TEST_F(DemoContent, TheProductTreeAndTheParametersAreThere) {
  auto levels = db().prepare("SELECT QTDIGNVPROD FROM NIVELPRODUTO ORDER BY CDNVPRODUTO");
  std::vector<std::int64_t> digits;
  while (levels.next()) digits.push_back(levels.getInt64(0));
  EXPECT_EQ(digits, (std::vector<std::int64_t>{2, 2, 3}));
  EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM PRODUTO WHERE CDNVPRODUTO = 3 AND LENGTH(CDARVPROD) <> 7"), 0);
  EXPECT_GT(scalar(db(), "SELECT COUNT(*) FROM PRODUTO WHERE IDPRODMOBRA = 'S'"), 5);
  EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM PARAMORCAEVE"), 1);
  EXPECT_GE(scalar(db(), "SELECT COUNT(*) FROM PARAMPEDIDO"), 1);
  EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM ITEMORCAEVE I JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
                         "WHERE P.CDNVPRODUTO <> 3 OR P.IDPRODMOBRA = 'S'"),
            0)
      << "items are sold products, not groups or labour";
}

TEST(Demo, RefusesABadScaleAndADatabaseWithData) {
  ORE_FRESH_DATABASE_OR_SKIP(url, "sqlite");
  auto db = demoDatabase(url, 10, 1);
  EXPECT_THROW(oreadmin::generateDemo(db, {10, 1}), std::invalid_argument);
  EXPECT_THROW(oreadmin::generateDemo(db, {0, 1}), std::invalid_argument);
  EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM ORCAEVENTO"), 10);
}

}  // namespace

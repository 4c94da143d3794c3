// The demo data: the same scale and seed give the same rows, on either backend, and the rows are what a
// catering company's database would hold.
#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <set>
#include <tuple>

#include "admin/Demo.h"
#include "admin/Documents.h"
#include "db/Connection.h"
#include "server/Schema.h"
#include "support/TestDatabase.h"

namespace {

using oreserver::schema::ColumnType;

// Generates demo data into fresh databases and checks it in two ways. `content` turns a whole
// database into one text, so that equal seeds, different seeds and the two backends can be
// compared by comparing texts. The DemoContent tests instead query one database of 2000 budgets
// from seed 1, mostly by counting the rows that break a rule and expecting zero. The schema has to
// be created before the data is generated, and a database that already holds data is refused, so
// each data set gets its own.
db::Connection demoDatabase(const std::string& url, int scale, std::uint64_t seed) {
  auto db = db::open(url);
  oreserver::schema::create(db);
  oreadmin::generateDemo(db, {scale, seed});
  return db;
}

// Every row of every table, read by the kinds of the description, in key order.
std::string content(db::Connection& db) {
  // The text holds each table's name on a line, then one line per row with a bar after each field.
  // Tables and columns come from the schema's description, so a new column is compared without a
  // change here.
  std::string out;
  for (const auto& t : oreserver::schema::tables()) {
    if (t.name == "ORESCHEMA") continue;  // holds the moment of creation
    std::string sql = "SELECT ";
    // The columns are selected in the description's order, so result column i is read by the type
    // of t.columns[i].
    for (std::size_t i = 0; i < t.columns.size(); ++i) sql += (i ? ", " : "") + std::string(t.columns[i].name);
    // SQL promises no row order without this. Sorting by the primary key keeps equal data from
    // giving different texts.
    sql += " FROM " + std::string(t.name) + " ORDER BY ";
    for (std::size_t i = 0; i < t.primaryKey.size(); ++i) sql += (i ? ", " : "") + std::string(t.primaryKey[i]);
    auto q = db.prepare(sql);
    out += std::string(t.name) + "\n";
    while (q.next()) {
      for (std::size_t i = 0; i < t.columns.size(); ++i) {
        const int c = static_cast<int>(i);
        if (q.isNull(c)) {
          // NULL gives "~|" and an empty text just "|", so the two do not compare as equal.
          out += "~|";
          continue;
        }
        switch (t.columns[i].type) {
          case ColumnType::Integer:
            out += std::to_string(q.getInt64(c));
            break;
          case ColumnType::Real:
          case ColumnType::DateTime: {
            char buffer[32];
            // Without a precision, to_chars writes the shortest text that reads back as the same
            // double, whatever the locale: equal values give equal texts and different ones
            // differ, with no rounding to hide it. 32 characters are enough for that form.
            out.append(buffer, std::to_chars(buffer, buffer + 32, q.getDouble(c)).ptr);
            break;
          }
          case ColumnType::Blob: {
            const auto b = q.getBlob(c);
            // The bytes go in by length, so a zero byte inside does not cut the value short.
            out.append(reinterpret_cast<const char*>(b.data()), b.size());
            break;
          }
          default:
            out += q.getText(c);
        }
        out += '|';
      }
      out += '\n';
    }
  }
  return out;
}

// For queries that give a single integer, such as COUNT(*), which has a row even when nothing
// matches. The query's text is shown if no row comes.
std::int64_t scalar(db::Connection& db, const std::string& sql) {
  auto q = db.prepare(sql);
  EXPECT_TRUE(q.next()) << sql;
  return q.getInt64(0);
}

TEST(Demo, TheSameSeedGivesTheSameRowsAndAnotherSeedOthers) {
  ORE_FRESH_DATABASE_OR_SKIP(a, "sqlite");
  ORE_FRESH_DATABASE_OR_SKIP(b, "sqlite");
  ORE_FRESH_DATABASE_OR_SKIP(c, "sqlite");
  // Three databases of 120 budgets: two from seed 7, one from seed 8. The last one shows that the
  // seed really reaches the data; without it, a generator that ignored the seed would pass.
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
  // Both sides are read through the same column types, so the comparison is of values and not of
  // how each backend stores them. Without a PostgreSQL database the test is skipped.
  EXPECT_EQ(content(sqlite), content(postgres));
}

class DemoContent : public ::testing::Test {
 protected:
  // Runs once for the suite, so all its tests see the same database and must only read it: a row
  // changed in one would alter the counts in another.
  static void SetUpTestSuite() {
    std::string reason;
    const std::string url = support::freshDatabase("sqlite", &reason);
    ASSERT_FALSE(url.empty()) << reason;
    // The connection is held by pointer because it can be opened only once the URL is known. The
    // suite owns it until TearDownTestSuite.
    db_ = new db::Connection(demoDatabase(url, 2000, 1));
  }
  static void TearDownTestSuite() {
    // Deleting null does nothing, so this also holds when the setup stopped before opening the
    // connection.
    delete db_;
    db_ = nullptr;
  }
  static db::Connection& db() { return *db_; }
  static db::Connection* db_;
};
db::Connection* DemoContent::db_ = nullptr;

TEST_F(DemoContent, HasTheBudgetsAskedForInEveryStatusWithAmendments) {
  EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM ORCAEVENTO"), 2000);
  // Each of the eight statuses needs more than 10 budgets. The status is bound as text, as the
  // column holds it in the other queries.
  for (int status = 1; status <= 8; ++status) {
    auto q = db().prepare("SELECT COUNT(*) FROM ORCAEVENTO WHERE IDSITUORCEVE = ?");
    q.bind(1, std::to_string(status));
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.getInt64(0), 10) << "status " << status;
  }
  // Sequence 01 marks an amendment: between 101 and 299 of the 2000 budgets, so roughly 5 to 15 in
  // a hundred.
  const auto amended = scalar(db(), "SELECT COUNT(*) FROM ORCAEVENTO WHERE NRSEQORCAEVE = '01'");
  EXPECT_GT(amended, 100);
  EXPECT_LT(amended, 300);
  // Counts the amendments for which no row with sequence 00 exists under the same branch and
  // number.
  EXPECT_EQ(scalar(db(),
                   "SELECT COUNT(*) FROM ORCAEVENTO A WHERE A.NRSEQORCAEVE = '01' AND NOT EXISTS ("
                   "SELECT 1 FROM ORCAEVENTO O WHERE O.CDFILIAL = A.CDFILIAL AND O.NRORCAEVENTO = A.NRORCAEVENTO "
                   "AND O.NRSEQORCAEVE = '00')"),
            0)
      << "every amendment has its original";
}

TEST_F(DemoContent, BudgetsHaveAboutTwentyItemsAndTheirOtherDetails) {
  // The inner query counts the items of each budget, keyed by branch, number and sequence; the
  // outer one takes the extremes and the average of those counts. Budgets whose title starts with
  // "Demonstração:" are left out of the figures.
  auto q = db().prepare(
      "SELECT MIN(N), MAX(N), AVG(N) FROM (SELECT COUNT(*) AS N FROM ITEMORCAEVE I JOIN ORCAEVENTO O "
      "ON O.CDFILIAL = I.CDFILIAL AND O.NRORCAEVENTO = I.NRORCAEVENTO AND O.NRSEQORCAEVE = I.NRSEQORCAEVE "
      "WHERE O.DSTITUORCEVE NOT LIKE 'Demonstração:%' GROUP BY I.CDFILIAL, I.NRORCAEVENTO, I.NRSEQORCAEVE) X");
  ASSERT_TRUE(q.next());
  EXPECT_GE(q.getInt64(0), 15);
  EXPECT_LE(q.getInt64(1), 25);
  // The average may lie from 19 to 21, while a single budget may have from 15 to 25 items.
  EXPECT_NEAR(q.getDouble(2), 20.0, 1.0);
  EXPECT_EQ(
      scalar(db(),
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
    // Each note must be RTF, recognised by its opening characters. The first one that is not ends
    // the test.
    ASSERT_TRUE(std::string(reinterpret_cast<const char*>(b.data()), b.size()).starts_with("{\\rtf1"));
    ++count;
  }
  // Makes sure the loop saw more than 500 notes; an empty table would otherwise pass.
  EXPECT_GT(count, 500);
}

TEST_F(DemoContent, ClientsHaveValidNumbersAndOnePrincipalAddress) {
  // The kind decides which check digits apply: F takes the CPF rule and anything else must be J
  // and takes the CNPJ rule, so an unexpected kind fails too.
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
  // Both rules have to be exercised: a kind that never occurred would count as zero here and fail.
  EXPECT_GT(kinds["F"], 100);
  EXPECT_GT(kinds["J"], 50);
  // "<> 1" catches a client without a principal address as well as one with two.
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
  // The other side of the rule above: a budget marked C has to point to a client.
  EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM ORCAEVENTO WHERE IDSITCLIOREV = 'C' AND CDCLIENTE IS NULL"), 0);
}

TEST_F(DemoContent, TheProductTreeAndTheParametersAreThere) {
  // The levels are read from the top down, so the digits come in the order in which they build a
  // product's code.
  auto levels = db().prepare("SELECT QTDIGNVPROD FROM NIVELPRODUTO ORDER BY CDNVPRODUTO");
  std::vector<std::int64_t> digits;
  while (levels.next()) digits.push_back(levels.getInt64(0));
  // The digits add up to 2 + 2 + 3 = 7, which is why the next check wants codes of length 7 at
  // level 3.
  EXPECT_EQ(digits, (std::vector<std::int64_t>{2, 2, 3}));
  EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM PRODUTO WHERE CDNVPRODUTO = 3 AND LENGTH(CDARVPROD) <> 7"), 0);
  EXPECT_GT(scalar(db(), "SELECT COUNT(*) FROM PRODUTO WHERE IDPRODMOBRA = 'S'"), 5);
  // Exactly one row: the queries on base prices join this table without a branch, so a second row
  // would widen them.
  EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM PARAMORCAEVE"), 1);
  EXPECT_GE(scalar(db(), "SELECT COUNT(*) FROM PARAMPEDIDO"), 1);
  // Counts items whose product is above the last level of the tree or is marked as labour.
  EXPECT_EQ(scalar(db(),
                   "SELECT COUNT(*) FROM ITEMORCAEVE I JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
                   "WHERE P.CDNVPRODUTO <> 3 OR P.IDPRODMOBRA = 'S'"),
            0)
      << "items are sold products, not groups or labour";
}

// Each budget docs/ore-admin.md lists holds the cause of its outcome: its status and, for each query
// (bound to its branch and number), at least one row.
TEST_F(DemoContent, EveryListedBudgetHoldsTheCauseOfItsOutcome) {
  // These two pieces start with a space and end inside the WHERE, so a SELECT goes before them and
  // more conditions after. Each has two placeholders, branch and then number, and the loop below
  // binds just those two: a query added here must keep to that order.
  constexpr const char* kItemsOf =
      " FROM ITEMORCAEVE I WHERE I.CDFILIAL = ? AND I.NRORCAEVENTO = ? AND I.NRSEQORCAEVE = '00'";
  constexpr const char* kOrderOf =
      " FROM PEDIDO P WHERE P.CDFILIAL = ? AND P.NRORCAEVENTO = ? AND P.NRSEQORCAEVE = '00'";
  // An amendment "01" of the same day with more of an item than the original.
  const std::string increased =
      "SELECT COUNT(*) FROM ITEMORCAEVE A JOIN ITEMORCAEVE O ON O.CDFILIAL = A.CDFILIAL AND "
      "O.NRORCAEVENTO = A.NRORCAEVENTO AND O.NRSEQORCAEVE = '00' AND O.NRITEMORCEVE = A.NRITEMORCEVE "
      "JOIN ORCAEVENTO X ON X.CDFILIAL = A.CDFILIAL AND X.NRORCAEVENTO = A.NRORCAEVENTO AND X.NRSEQORCAEVE = '00' "
      "JOIN ORCAEVENTO Y ON Y.CDFILIAL = A.CDFILIAL AND Y.NRORCAEVENTO = A.NRORCAEVENTO AND Y.NRSEQORCAEVE = '01' "
      "WHERE A.CDFILIAL = ? AND A.NRORCAEVENTO = ? AND A.NRSEQORCAEVE = '01' AND A.QTITEMORCEVE > O.QTITEMORCEVE "
      "AND X.DTEVENTO = Y.DTEVENTO";
  // Items whose product has, at the budget's branch, a department of type P.
  const std::string kitchen = std::string("SELECT COUNT(*)") + kItemsOf +
                              " AND EXISTS (SELECT 1 FROM PRODDEPTO PD JOIN DEPARTAMENTO D ON D.CDDEPTO = PD.CDDEPTO "
                              "WHERE PD.CDFILIAL = I.CDFILIAL AND PD.CDPRODUTO = I.CDPRODUTO AND D.IDTIPODEPTO = 'P')";
  // Items whose product is assigned, at that branch, to department 004.
  const std::string stock = std::string("SELECT COUNT(*)") + kItemsOf +
                            " AND EXISTS (SELECT 1 FROM PRODDEPTO PD WHERE PD.CDFILIAL = I.CDFILIAL AND "
                            "PD.CDPRODUTO = I.CDPRODUTO AND PD.CDDEPTO = '004')";
  // Items whose product has no department at all at that branch. One assigned only at another
  // branch counts here.
  const std::string noDepartment = std::string("SELECT COUNT(*)") + kItemsOf +
                                   " AND NOT EXISTS (SELECT 1 FROM PRODDEPTO PD WHERE PD.CDFILIAL = I.CDFILIAL AND "
                                   "PD.CDPRODUTO = I.CDPRODUTO)";
  // Two conditions together: the branch takes its prices from the list (IDTABPRECO is T), and the
  // product has no price in the base list that PARAMORCAEVE names.
  const std::string noPrice = std::string("SELECT COUNT(*)") + kItemsOf +
                              " AND EXISTS (SELECT 1 FROM PARAMPEDIDO PP WHERE PP.CDFILIAL = I.CDFILIAL AND "
                              "PP.IDTABPRECO = 'T') AND NOT EXISTS (SELECT 1 FROM PRECOPROD PR JOIN PARAMORCAEVE PO "
                              "ON PO.CDPBASEITEM = PR.CDPRECOBASE WHERE PR.CDPRODUTO = I.CDPRODUTO)";
  // Counts the budget itself, so the result is 0 or 1. It is 1 when no item has a department of a
  // type other than S; a single item with a P department brings it to 0.
  const std::string onlyServices = std::string(
      "SELECT COUNT(*) FROM ORCAEVENTO B WHERE B.CDFILIAL = ? AND B.NRORCAEVENTO = ? AND "
      "B.NRSEQORCAEVE = '00' AND NOT EXISTS (SELECT 1 FROM ITEMORCAEVE I JOIN PRODDEPTO PD ON "
      "PD.CDFILIAL = I.CDFILIAL AND PD.CDPRODUTO = I.CDPRODUTO JOIN DEPARTAMENTO D ON D.CDDEPTO = PD.CDDEPTO "
      "WHERE I.CDFILIAL = B.CDFILIAL AND I.NRORCAEVENTO = B.NRORCAEVENTO AND I.NRSEQORCAEVE = '00' "
      "AND D.IDTIPODEPTO <> 'S')");
  // An open order without any production order. That last condition separates this case from the
  // one with production orders, whose order also has status A.
  const std::string openOrder = std::string("SELECT COUNT(*)") + kOrderOf +
                                " AND P.IDSITUPEDIDO = 'A' AND P.IDTIPOPEDIDO = 'P' AND NOT EXISTS (SELECT 1 FROM "
                                "ORDEMPROD O WHERE O.CDFILIAL = P.CDFILIAL AND O.NRPEDIDO = P.NRPEDIDO)";
  const std::string shipped = std::string("SELECT COUNT(*)") + kOrderOf + " AND P.IDSITUPEDIDO = 'E'";
  const std::string productionOrders = std::string("SELECT COUNT(*)") + kOrderOf +
                                       " AND P.IDSITUPEDIDO = 'A' AND EXISTS (SELECT 1 FROM ORDEMPROD O WHERE "
                                       "O.CDFILIAL = P.CDFILIAL AND O.NRPEDIDO = P.NRPEDIDO AND O.IDSITORDPROD = 'A')";
  // The order is of type M and stock has been withdrawn for it, matched by branch and order
  // number.
  const std::string withdrawals = std::string("SELECT COUNT(*)") + kOrderOf +
                                  " AND P.IDTIPOPEDIDO = 'M' AND EXISTS (SELECT 1 FROM RETIRADAEST R WHERE "
                                  "R.CDFILIAL = P.CDFILIAL AND R.NRPEDIDO = P.NRPEDIDO)";
  // The amendment has status 3 and no item whose quantity differs from the original's item of the
  // same number. It is the opposite of `increased`, which wants at least one larger quantity.
  const std::string sameAmendment =
      "SELECT COUNT(*) FROM ORCAEVENTO Y WHERE Y.CDFILIAL = ? AND Y.NRORCAEVENTO = ? AND Y.NRSEQORCAEVE = '01' "
      "AND Y.IDSITUORCEVE = '3' AND NOT EXISTS (SELECT 1 FROM ITEMORCAEVE A JOIN ITEMORCAEVE O ON "
      "O.CDFILIAL = A.CDFILIAL AND O.NRORCAEVENTO = A.NRORCAEVENTO AND O.NRSEQORCAEVE = '00' AND "
      "O.NRITEMORCEVE = A.NRITEMORCEVE WHERE A.CDFILIAL = Y.CDFILIAL AND A.NRORCAEVENTO = Y.NRORCAEVENTO AND "
      "A.NRSEQORCAEVE = '01' AND A.QTITEMORCEVE <> O.QTITEMORCEVE)";
  // Picks the original budget and ends in "AND ", ready for one condition on its branch. With the
  // key fixed, the count is 1 if the condition holds and 0 if not.
  const std::string branchAnd =
      "SELECT COUNT(*) FROM ORCAEVENTO B WHERE B.CDFILIAL = ? AND B.NRORCAEVENTO = ? AND "
      "B.NRSEQORCAEVE = '00' AND ";
  const std::string noOrderParameters =
      branchAnd + "NOT EXISTS (SELECT 1 FROM PARAMPEDIDO PP WHERE PP.CDFILIAL = B.CDFILIAL)";
  // The parameters exist here, unlike in the case before: they demand an operation type and give
  // none.
  const std::string noOperationType =
      branchAnd +
      "EXISTS (SELECT 1 FROM PARAMPEDIDO PP WHERE PP.CDFILIAL = B.CDFILIAL AND PP.IDOBRTPOPPED = 'S' "
      "AND PP.CDTIPOOPER IS NULL)";
  const std::string newClientNoDefault =
      branchAnd +
      "B.CDCLIENTE IS NULL AND EXISTS (SELECT 1 FROM PARAMPEDIDO PP WHERE PP.CDFILIAL = B.CDFILIAL AND "
      "PP.CDCLIPADRAO IS NULL)";
  // Holds both when the branch has no PARAMEXPED row and when it has one with IDCUSEXP left NULL.
  const std::string noExpeditionCost =
      branchAnd + "NOT EXISTS (SELECT 1 FROM PARAMEXPED PE WHERE PE.CDFILIAL = B.CDFILIAL AND PE.IDCUSEXP IS NOT NULL)";
  // Takes `increased` up to its quantity comparison, which also drops the same-day condition after
  // it, and asks for an amendment of status 3 instead. The cut looks for that exact text: if it is
  // reworded in `increased`, nothing is cut and the stricter query remains.
  const std::string amendmentNotExecuted =
      increased.substr(0, increased.find(" AND A.QTITEMORCEVE")) + " AND Y.IDSITUORCEVE = '3'";
  // Each entry gives name, branch, number, status of the original and the queries that must all
  // find a row. The status belongs to sequence 00 even where the case is about the amendment:
  // number 0000000003 has an original of status 4, an open order made from it, and an amendment 01
  // that raises a quantity.
  const std::vector<std::tuple<const char*, const char*, const char*, const char*, std::vector<std::string>>> cases{
      {"first_execution_by_production", "0001", "0000000001", "3", {kitchen}},
      {"first_execution_by_materials", "0001", "0000000002", "3", {stock}},
      {"amendment_of_an_open_order", "0001", "0000000003", "4", {openOrder, increased}},
      {"amendment_of_a_shipped_order", "0001", "0000000004", "4", {shipped, increased}},
      {"amendment_of_an_order_with_production_orders", "0001", "0000000005", "4", {productionOrders, increased}},
      {"amendment_of_an_order_with_withdrawals", "0001", "0000000006", "5", {withdrawals, increased}},
      {"amendment_without_increase", "0001", "0000000007", "4", {productionOrders, sameAmendment}},
      {"original_with_an_amendment_not_executed", "0001", "0000000008", "3", {amendmentNotExecuted}},
      {"only_services", "0001", "0000000009", "3", {onlyServices}},
      {"product_without_price_in_the_list", "0005", "0000000001", "3", {kitchen, noPrice}},
      {"product_without_department", "0006", "0000000001", "3", {kitchen, noDepartment}},
      {"branch_without_order_parameters", "0007", "0000000001", "3", {noOrderParameters}},
      {"branch_without_its_operation_type", "0008", "0000000001", "3", {noOperationType}},
      {"new_client_without_default_client", "0009", "0000000001", "3", {newClientNoDefault}},
      {"branch_without_expedition_cost_type", "0010", "0000000001", "3", {noExpeditionCost}},
  };
  for (const auto& [name, branch, number, status, holds] : cases) {
    auto q = db().prepare(
        "SELECT IDSITUORCEVE FROM ORCAEVENTO WHERE CDFILIAL = ? AND NRORCAEVENTO = ? AND NRSEQORCAEVE = '00'");
    q.bindAll(std::string(branch), std::string(number));
    // Without its budget a case has nothing to check, so the test stops here and names the case.
    ASSERT_TRUE(q.next()) << name;
    EXPECT_EQ(std::string(q.getText(0)), status) << name;
    for (const auto& sql : holds) {
      auto c = db().prepare(sql);
      c.bindAll(std::string(branch), std::string(number));
      ASSERT_TRUE(c.next()) << name;
      // Above zero is enough: one item or order with the cause brings about the outcome.
      EXPECT_GT(c.getInt64(0), 0) << name << ": " << sql;
    }
  }
  // The generated budgets only go to branches whose setup is complete.
  EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM ORCAEVENTO WHERE CDFILIAL IN ('0007', '0008', '0009', '0010')"), 4);
  // Every executed budget has its order for each way, numbered below the branch's last number.
  EXPECT_EQ(scalar(db(),
                   "SELECT COUNT(*) FROM EXECORCAEVE E WHERE NOT EXISTS (SELECT 1 FROM PEDIDO P WHERE "
                   "P.CDFILIAL = E.CDFILIAL AND P.NRPEDIDO = E.NRPEDIDO AND P.NRORCAEVENTO = E.NRORCAEVENTO "
                   "AND P.IDTIPOPEDIDO = E.IDTPEXECORE)"),
            0);
  // Counts orders numbered above the last number recorded for their branch; an order that equals
  // it is accepted.
  EXPECT_EQ(scalar(db(),
                   "SELECT COUNT(*) FROM PEDIDO P WHERE P.NRPEDIDO > (SELECT N.NRULTIMO FROM NUMERADOR N "
                   "WHERE N.CDFILIAL = P.CDFILIAL AND N.NMNUMERADOR = 'PEDIDO')"),
            0);
}

TEST(Demo, RefusesABadScaleAndADatabaseWithData) {
  ORE_FRESH_DATABASE_OR_SKIP(url, "sqlite");
  auto db = demoDatabase(url, 10, 1);
  EXPECT_THROW(oreadmin::generateDemo(db, {10, 1}), std::invalid_argument);
  EXPECT_THROW(oreadmin::generateDemo(db, {0, 1}), std::invalid_argument);
  // Neither refused call has added or removed a budget: the ten from the first run are still all
  // there is.
  EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM ORCAEVENTO"), 10);
}

}  // namespace

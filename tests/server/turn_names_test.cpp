// The labour of a large list's range takes its turn names from the turns read beside it on SQLite: every
// labour row must read exactly as the joined query gives it, a turn without a name, turns whose codes
// sort by their bytes ("01" < "1" < "10" < "2") and another branch's turn of the same code included; and
// keys asked out of order are refused rather than answered wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeptParts.h"
#include "db/Connection.h"
#include "methods/BudgetQueries.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"

namespace {

using testing_parts::KeptParts;

const oreserver::SqlCondition kBranch{" WHERE D.CDFILIAL = ?", {"0001"}};

// Every labour row of branch 0001, field by field ("name=value", "name" alone for a null).
std::vector<std::vector<std::string>> labour(db::Connection& db, const oreserver::records::KeyedNames* turns) {
  KeptParts parts;
  oreserver::records::PartWriter out(parts, 5, 0, oreserver::records::labour(), {});
  oreserver::TotalsAccumulator totals("0001");
  oreserver::DetailSource source{kBranch, false};
  source.turns = turns;
  oreserver::readLabour(db, source, {}, totals, &out);
  return parts.rows();
}

TEST(ServerTurnNames, LabourReadWithTheTurnsBesideItIsTheJoinedOne) {
  ORE_FRESH_DATABASE_OR_SKIP(url, "sqlite");
  support::makeFixture(url);
  db::Connection db = db::open(url);
  const char* const turns[][3] = {
      {"01", nullptr, "20001"}, {"1", "Um", "20002"}, {"10", "Dez", "20003"}, {"2", "Dois", "20001"}};
  for (const auto& [turn, name, product] : turns) {
    db.exec(
        "INSERT INTO TURNOORCAEVE (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, NRTURNO, DSTURNO) VALUES ('0001', "
        "'0000000002', '00', ?, ?)",
        turn, name);
    db.exec(
        "INSERT INTO MOBRAORCAEVE (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, NRTURNO, CDPRODUTO, QTPRODMOBRA, "
        "CDGRTOTAPROD, VRCOBRMOBRA, VRPAGOMOBRA) VALUES ('0001', '0000000002', '00', ?, ?, 1, '004', 10, 5)",
        turn, product);
  }
  // A turn of another branch with the same budget number and code, and one of a budget with no labour.
  db.exec(
      "INSERT INTO TURNOORCAEVE (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, NRTURNO, DSTURNO) VALUES ('0002', "
      "'0000000001', '00', '01', 'Outra filial')");
  db.exec(
      "INSERT INTO TURNOORCAEVE (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, NRTURNO, DSTURNO) VALUES ('0001', "
      "'0000000003', '00', '01', 'Sem mão de obra')");

  const auto joined = labour(db, nullptr);
  const oreserver::records::OrderedNames inOrder =
      oreserver::readTurnNamesInOrder(db, {" WHERE T.CDFILIAL = ?", {"0001"}});
  const auto besides = labour(db, &inOrder);
  ASSERT_EQ(joined.size(), 7u);
  ASSERT_EQ(besides.size(), joined.size());
  for (std::size_t r = 0; r < joined.size(); ++r) EXPECT_EQ(besides[r], joined[r]) << "labour row " << r;
  // The joined query itself gives the names, and a null for the turn without one.
  const auto name = [&](std::size_t row) { return joined[row][4]; };
  EXPECT_EQ(name(0), "DSTURNO=Equipe de salão");
  EXPECT_EQ(name(2), "DSTURNO=Cozinha");
  EXPECT_EQ(name(3), "DSTURNO");
  EXPECT_EQ(name(4), "DSTURNO=Um");
  EXPECT_EQ(name(5), "DSTURNO=Dez");
  EXPECT_EQ(name(6), "DSTURNO=Dois");
}

TEST(ServerTurnNames, KeysAskedOutOfOrderAreRefused) {
  ORE_FRESH_DATABASE_OR_SKIP(url, "sqlite");
  support::makeFixture(url);
  db::Connection db = db::open(url);
  const oreserver::records::OrderedNames turns =
      oreserver::readTurnNamesInOrder(db, {" WHERE T.CDFILIAL = ?", {"0001"}});
  const auto key = [](const char* number, const char* sequence, const char* turn) {
    std::string k;
    for (const char* part : {number, sequence, turn}) oreserver::records::NamesByKey::keyPart(k, part);
    return k;
  };
  EXPECT_EQ(turns.find(key("0000000000", "00", "01")), nullptr);  // before the first
  ASSERT_NE(turns.find(key("0000000001", "00", "02")), nullptr);
  EXPECT_EQ(*(*turns.find(key("0000000001", "00", "02")))[0], "Cozinha");  // asked again
  EXPECT_THROW(turns.find(key("0000000001", "00", "01")), std::logic_error);
  EXPECT_EQ(turns.find(key("0000000009", "00", "01")), nullptr);  // past the last
}

}  // namespace

// The headers of a large list's range take the reference tables' names from memory: every header must
// read exactly as the joined query gives it, a budget without a code, a city whose codes would run
// together with another's and a code of several parts with one of them missing (beside one that is
// empty) included.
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

// Every header of branch 0001, field by field ("name=value", "name" alone for a null).
std::vector<std::vector<std::string>> headers(db::Connection& db, const oreserver::HeaderNames* names) {
  KeptParts parts;
  oreserver::records::PartWriter out(parts, 0, 0, oreserver::records::budgetHeader(), {});
  oreserver::readHeaders(db, {" WHERE O.CDFILIAL = ?", {"0001"}}, {}, nullptr, out, names);
  return parts.rows();
}

class ServerHeaderNames : public ::testing::TestWithParam<std::string> {};

TEST_P(ServerHeaderNames, HeadersReadWithTheNamesInMemoryAreTheJoinedOnes) {
  ORE_FRESH_DATABASE_OR_SKIP(url, GetParam());
  support::makeFixture(url);
  db::Connection db = db::open(url);
  // State "S" with city "P503" and state "SP" with city "503": the same characters one after the other.
  db.exec("INSERT INTO ESTADO (CDPAIS, SGESTADO, NMESTADO) VALUES ('1058', 'S', 'Estado S')");
  db.exec("INSERT INTO MUNICIPIO (CDPAIS, SGESTADO, CDMUNICIPIO, NMMUNICIPIO) VALUES ('1058', 'S', 'P503', 'Curta')");
  db.exec("INSERT INTO MUNICIPIO (CDPAIS, SGESTADO, CDMUNICIPIO, NMMUNICIPIO) VALUES ('1058', 'SP', '503', 'Longa')");
  // An empty state is a state; a missing one matches none.
  db.exec("INSERT INTO ESTADO (CDPAIS, SGESTADO, NMESTADO) VALUES ('1058', '', 'Sem sigla')");
  db.exec("INSERT INTO MUNICIPIO (CDPAIS, SGESTADO, CDMUNICIPIO, NMMUNICIPIO) VALUES ('1058', '', '5030', 'Vazia')");
  db.exec("UPDATE ORCAEVENTO SET SGESTADO = 'SP', CDMUNICIPIO = '503' WHERE NRORCAEVENTO = '0000000001'");
  db.exec("UPDATE ORCAEVENTO SET SGESTADO = 'S', CDMUNICIPIO = 'P503' WHERE NRORCAEVENTO = '0000000003'");
  db.exec("UPDATE ORCAEVENTO SET SGESTADO = NULL WHERE NRORCAEVENTO = '0000000002'");
  db.exec(
      "UPDATE ORCAEVENTO SET CDESCOLA = NULL, CDCURSO = NULL, CDVENDEDOR = NULL, CDPREBAMOBRA = NULL"
      " WHERE NRORCAEVENTO = '0000000004'");

  const oreserver::HeaderNames names(db);
  const auto joined = headers(db, nullptr);
  const auto inMemory = headers(db, &names);
  ASSERT_GE(joined.size(), 5u);
  ASSERT_EQ(inMemory.size(), joined.size());
  for (std::size_t r = 0; r < joined.size(); ++r) EXPECT_EQ(inMemory[r], joined[r]) << "header " << r;

  // The joined query itself gives the cities apart, and nulls where a code or a part of one is missing.
  const auto field = [&](std::size_t row, const std::string& name) {
    for (const std::string& value : joined[row]) {
      if (value.rfind(name, 0) == 0 && (value.size() == name.size() || value[name.size()] == '=')) return value;
    }
    return std::string("?");
  };
  EXPECT_EQ(field(0, "NMMUNICIPIO"), "NMMUNICIPIO=Longa");
  EXPECT_EQ(field(1, "NMMUNICIPIO"), "NMMUNICIPIO");
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerHeaderNames, ::testing::ValuesIn(support::backends()), support::backendName);

}  // namespace

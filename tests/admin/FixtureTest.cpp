// The shared fixture holds, on both backends, what its header promises the other suites.
#include <gtest/gtest.h>

#include "db/Connection.h"
#include "server/Passwords.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"

namespace {

// Each test starts from a new database of its backend filled by makeFixture. The connection is
// optional because it can be opened only once SetUp has the address.
class Fixture : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ORE_FRESH_DATABASE_OR_SKIP(url, GetParam());
    support::makeFixture(url);
    db_.emplace(db::open(url));
  }
  // Returns the first column of every row, in the query's order. An empty parameter means that
  // none is bound, so a query with a placeholder needs a non-empty value.
  std::vector<std::string> column(const std::string& sql, const std::string& parameter = {}) {
    auto q = db_->prepare(sql);
    if (!parameter.empty()) q.bind(1, parameter);
    std::vector<std::string> out;
    while (q.next()) out.push_back(q.getString(0));
    return out;
  }
  std::optional<db::Connection> db_;
};

TEST_P(Fixture, HoldsTheDocumentedBudgets) {
  EXPECT_EQ(column("SELECT COUNT(*) FROM ORCAEVENTO"), std::vector<std::string>{"14"});
  EXPECT_EQ(column("SELECT DISTINCT IDSITUORCEVE FROM ORCAEVENTO WHERE CDFILIAL = ? ORDER BY 1", "0001"),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
  // One number can have several rows, told apart by NRSEQORCAEVE.
  EXPECT_EQ(column("SELECT NRSEQORCAEVE FROM ORCAEVENTO WHERE CDFILIAL = '0001' AND NRORCAEVENTO = ? ORDER BY 1",
                   "0000000002"),
            (std::vector<std::string>{"00", "01"}));
  // The database computes each total as quantity times price, less the discount, plus the
  // surcharge. Ordering by item number ties each total to its place in the expected list, and the
  // three values are exact in binary, so they compare with plain equality.
  auto items = db_->prepare(
      "SELECT QTITEMORCEVE * VRITEMORCEVE - VRDESCITOREV + VRACREITOREV FROM ITEMORCAEVE "
      "WHERE CDFILIAL = '0001' AND NRORCAEVENTO = '0000000001' AND NRSEQORCAEVE = '00' ORDER BY NRITEMORCEVE");
  std::vector<double> totals;
  while (items.next()) totals.push_back(items.getDouble(0));
  EXPECT_EQ(totals, (std::vector<double>{850.0, 580.0, 18.75}));
  // The percent sign, quotes and underscore mean something to LIKE or to SQL literals; the name
  // must be stored with them unchanged.
  EXPECT_EQ(column("SELECT NMCLIEORCEVE FROM ORCAEVENTO WHERE CDFILIAL = '0001' AND NRORCAEVENTO = ?", "0000000005"),
            std::vector<std::string>{"Cliente Novo 100% 'Especial'_Teste"});
}

TEST_P(Fixture, HasTheOperatorsWithTheirPasswordsAndBranches) {
  // Gives an empty text both for a NULL hash and for a code with no row.
  auto hash = [&](std::string_view code) {
    const auto rows = column("SELECT COALESCE(DSSENHAOPER, '') FROM OPERADOR WHERE CDOPERADOR = ?", std::string(code));
    return rows.empty() ? std::string() : rows.front();
  };
  EXPECT_TRUE(oreserver::verifyPassword(hash(support::kOperator), support::kPassword));
  EXPECT_FALSE(oreserver::verifyPassword(hash(support::kOperator), support::kOtherPassword));
  EXPECT_TRUE(oreserver::verifyPassword(hash(support::kOtherOperator), support::kOtherPassword));
  EXPECT_EQ(hash(support::kTypist), "");
  EXPECT_EQ(column("SELECT CDFILIAL FROM OPERFILI WHERE CDOPERADOR = ? ORDER BY 1", std::string(support::kOperator)),
            (std::vector<std::string>{"0001", "0002", "0003"}));
  // Branch 0003 is granted to the operator above but has no row here, while 0004 has a row without
  // being granted.
  EXPECT_EQ(column("SELECT CDFILIAL FROM PARAMPEDIDO ORDER BY 1"), (std::vector<std::string>{"0001", "0002", "0004"}));
}

// The inner joins drop a client without an address of type 'P'. The order is that of NRINSJURCLIE,
// which is why the codes come out descending.
TEST_P(Fixture, ClientSearchListsOnlyClientsWithAPrincipalAddress) {
  // The filter dialog's client query, as the screen runs it.
  EXPECT_EQ(column("SELECT C.CDCLIENTE FROM CLIENTE C, PAIS P, MUNICIPIO M, ENDECLIE E "
                   "WHERE (C.CDCLIENTE = E.CDCLIENTE) AND (E.CDPAIS = M.CDPAIS) AND (E.SGESTADO = M.SGESTADO) AND "
                   "(E.CDMUNICIPIO = M.CDMUNICIPIO) AND (M.CDPAIS = P.CDPAIS) AND (IDTPENDECLIE = 'P') "
                   "ORDER BY NRINSJURCLIE"),
            (std::vector<std::string>{"1003", "1002", "1001"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, Fixture, ::testing::ValuesIn(support::backends()), support::backendName);

}  // namespace

// Executions over the real server and the shared fixture, on both databases: what each element of the
// reply holds and what rows the database holds after, one row of a table per outcome.
#include <gmock/gmock.h>

#include <map>

#include "ExecutionFixture.h"
#include "support/TestDatabase.h"

namespace servertest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using rpc::Value;
using Rows = std::vector<std::string>;

// What the database holds about one budget number of branch 0001 after a call.
std::string orders(const std::string& number) {
  return "SELECT NRPEDIDO, NRSEQORCAEVE, IDTIPOPEDIDO, IDSITUPEDIDO, CDCLIENTE, CDVENDEDOR, CDTIPOOPER, CDOPERADOR,"
         " CDFILIPROC, VRTOTALPED, CDSERIEPED, IDLANCPED, CDMODPGTO, NRPEDIORIG, IDMOTPEDORIG FROM PEDIDO"
         " WHERE CDFILIAL = '0001' AND NRORCAEVENTO = '" + number + "' ORDER BY NRPEDIDO";
}
std::string orderItems(const std::string& order) {
  return "SELECT NRITEMPEDIDO, CDPRODUTO, QTITEMPEDIDO, VRUNITPEDIDO, VRDESCITPED, VRACREITPED, CDDEPTO, NRITEMORCEVE"
         " FROM ITEMPEDIDO WHERE CDFILIAL = '0001' AND NRPEDIDO = '" + order + "' ORDER BY NRITEMPEDIDO";
}
std::string productionOrders(const std::string& order) {
  return "SELECT NRORDPROD, NRSUBORDPROD, CDPRODUTO, QTORDPROD, CDDEPTO, IDSITORDPROD, NRORCAEVENTO, NRSEQORCAEVE"
         " FROM ORDEMPROD WHERE CDFILIAL = '0001' AND NRPEDIDO = '" + order + "' ORDER BY NRORDPROD, NRSUBORDPROD";
}
std::string withdrawals(const std::string& order) {
  return "SELECT NRRETIRADA, CDPRODUTO, QTRETIRADA, CDDEPTO FROM RETIRADAEST WHERE CDFILIAL = '0001'"
         " AND NRPEDIDO = '" + order + "' ORDER BY NRRETIRADA, CDPRODUTO";
}
std::string statuses(const std::string& number) {
  return "SELECT NRSEQORCAEVE, IDSITUORCEVE FROM ORCAEVENTO WHERE CDFILIAL = '0001' AND NRORCAEVENTO = '" + number +
         "' ORDER BY NRSEQORCAEVE";
}
std::string executions(const std::string& number) {
  return "SELECT NRSEQORCAEVE, IDTPEXECORE, CDOPERADOR, CDFILIPROC, NRPEDIDO, IDTPPRODPEDOREV FROM EXECORCAEVE"
         " WHERE CDFILIAL = '0001' AND NRORCAEVENTO = '" + number + "' ORDER BY NRSEQORCAEVE, IDTPEXECORE";
}

struct Outcome {
  const char* name;
  std::string setup;
  const char* method;
  std::vector<std::string> keys;
  const char* way;
  std::map<int, Rows> elements;  // the record sets with rows; the others must be empty
  bool complete;                 // element 8
  std::vector<std::pair<std::string, Rows>> after;
};

const std::string kBudget1 = "0001/0000000001/00";
const std::string kNothingWritten = "SELECT COUNT(*) FROM PEDIDO";

class ServerExecution : public ExecutionFixture {
 protected:
  void expectOutcome(const Outcome& c, const rpc::Value& reply) {
    const auto elements = replyElements(reply);
    for (int i = 0; i < 8; ++i) {
      auto it = c.elements.find(i);
      EXPECT_EQ(elements[i], it == c.elements.end() ? Rows{} : it->second) << c.name << ", element " << i;
    }
    EXPECT_EQ(elements[8][0], c.complete ? "true" : "false") << c.name;
    for (const auto& [query, expected] : c.after) EXPECT_EQ(rows(query), expected) << c.name << ": " << query;
  }
};

TEST_P(ServerExecution, EachOutcomeAnswersItsRecordSetsAndWritesAllOrNothing) {
  const Rows untouched1{"00|3"};
  const std::vector<Outcome> cases{
      {"production, clean", "", "FecharOrca", {kBudget1}, "P", {}, true,
       {{orders("0000000001"), {"0000000003|00|P|A|1001|0001|01|OPER1|0001|1430|1|E|01|<null>|<null>"}},
        {orderItems("0000000003"), {"001|10001|10|85|0|0|001|001", "002|10003|5|120|20|0|002|002"}},
        {productionOrders("0000000003"),
         {"0000000002|1|10001|10|001|A|0000000001|00", "0000000003|1|10003|5|002|A|0000000001|00"}},
        {statuses("0000000001"), {"00|4"}},
        {executions("0000000001"), {"00|P|OPER1|0001|0000000003|O"}},
        {statuses("0000000007"), {"00|6"}}}},
      {"materials, clean", "", "FecharOrca", {kBudget1}, "M", {}, true,
       {{orders("0000000001"), {"0000000003|00|M|A|1001|0001|01|OPER1|0001|1448.75|1|E|01|<null>|<null>"}},
        {orderItems("0000000003"),
         {"001|10001|10|85|0|0|003|001", "002|10003|5|120|20|0|003|002", "003|10005|2|10|1.5|0.25|003|003"}},
        {withdrawals("0000000003"), {"0000000001|10001|10|003", "0000000001|10003|5|003", "0000000001|10005|2|003"}},
        {productionOrders("0000000003"), {}},
        {statuses("0000000001"), {"00|5"}},
        {executions("0000000001"), {"00|M|OPER1|0001|0000000003|O"}}}},
      {"materials after production makes it executed totally", "", "FecharOrca", {"0001/0000000003/00"}, "M", {}, true,
       {{orders("0000000003"), {"0000000001|00|P|A|1003|0003|01|DIGIT|0001|960|<null>|<null>|<null>|<null>|<null>",
                                "0000000003|00|M|A|1003|0003|01|OPER1|0001|960|1|E|01|<null>|<null>"}},
        {statuses("0000000003"), {"00|6"}}}},
      {"already executed this way", "", "FecharOrca", {"0001/0000000003/00", "0001/0000000007/00"}, "P",
       {{0,
         {"ORCAEVENTO|O orçamento 0000000003/00 já foi executado pela produção.",
          "ORCAEVENTO|O orçamento 0000000007/00 já foi executado pela produção."}}},
       true, {{kNothingWritten, {"2"}}}},
      {"statuses that cannot be executed", "", "FecharOrca",
       {"0001/0000000005/00", "0001/0000000008/00", "0001/0000000009/00"}, "P",
       {{0,
         {"ORCAEVENTO|O orçamento 0000000005/00 está Pendente e não pode ser executado.",
          "ORCAEVENTO|O orçamento 0000000008/00 está Encerrado e não pode ser executado.",
          "ORCAEVENTO|O orçamento 0000000009/00 está Cancelado e não pode ser executado."}}},
       true, {{kNothingWritten, {"2"}}}},
      {"an unknown budget", "", "FecharOrca", {"0001/0000000099/00"}, "P",
       {{0, {"ORCAEVENTO|O orçamento 0000000099/00 não existe na filial 0001."}}}, true, {}},
      {"a product without department blocks the others too", "", "FecharOrca", {kBudget1, "0001/0000000006/00"}, "P",
       {{1, {"10006|0101003|Pão de queijo|<null>|0001"}}}, true,
       {{kNothingWritten, {"2"}}, {statuses("0000000001"), untouched1},
        {"SELECT NRULTIMO FROM NUMERADOR WHERE CDFILIAL = '0001' ORDER BY NMNUMERADOR", {"1", "2"}}}},
      {"no product of the way is left pending, the others executed", "", "FecharOrca",
       {kBudget1, "0001/0000000004/00"}, "P", {{4, {"0000000004|P"}}}, true,
       {{statuses("0000000001"), {"00|4"}}, {statuses("0000000004"), {"00|5"}}}},
      {"an amendment of an original not executed with the same event date", "", "FecharOrca",
       {"0001/0000000002/01"}, "P", {{0, {"ORCAEVENTO|OrcOrig_N_Exec"}}}, true, {{kNothingWritten, {"2"}}}},
      {"an amendment with another event date is a budget of its own",
       "UPDATE ORCAEVENTO SET DTEVENTO = DTEVENTO + 1 WHERE NRORCAEVENTO = '0000000002' AND NRSEQORCAEVE = '01'",
       "FecharOrca", {"0001/0000000002/01"}, "P", {}, true,
       {{orders("0000000002"), {"0000000003|01|P|A|1002|0002|01|OPER1|0001|5725|1|E|01|<null>|<null>"}},
        {statuses("0000000002"), {"00|3", "01|4"}}}},
      {"an original executed with an amendment not executed", "", "FecharOrca", {"0001/0000000002/00"}, "P",
       {{7, {"0000000002"}}}, true, {{statuses("0000000002"), {"00|4", "01|3"}}}},
      {"a new client takes the branch's default client",
       "UPDATE ORCAEVENTO SET IDSITCLIOREV = 'N', CDCLIENTE = NULL WHERE CDFILIAL = '0001' AND NRORCAEVENTO = "
       "'0000000001'",
       "FecharOrca", {kBudget1}, "P", {}, true,
       {{"SELECT CDCLIENTE FROM PEDIDO WHERE NRORCAEVENTO = '0000000001'", {"1004"}}}},
      {"a new client and no default client",
       "UPDATE PARAMPEDIDO SET CDCLIPADRAO = NULL; UPDATE ORCAEVENTO SET IDSITCLIOREV = 'N', CDCLIENTE = NULL"
       " WHERE CDFILIAL = '0001' AND NRORCAEVENTO = '0000000001'",
       "FecharOrca", {kBudget1}, "P", {{0, {"PEDIDO|CDCLIENTE;"}}}, true, {{kNothingWritten, {"2"}}}},
      {"no client and no payment mode, no defaults",
       "UPDATE PARAMPEDIDO SET CDCLIPADRAO = NULL, CDMODPGTOPAD = NULL; UPDATE ORCAEVENTO SET IDSITCLIOREV = 'N',"
       " CDCLIENTE = NULL, CDMODPGTO = NULL WHERE CDFILIAL = '0001' AND NRORCAEVENTO = '0000000001'",
       "FecharOrca", {kBudget1}, "P", {{0, {"PEDIDO|CDCLIENTE;CDMODPGTO;"}}}, true, {{kNothingWritten, {"2"}}}},
      {"no payment mode takes the branch's default",
       "UPDATE PARAMPEDIDO SET CDMODPGTOPAD = '02'; UPDATE ORCAEVENTO SET CDMODPGTO = NULL WHERE NRORCAEVENTO = "
       "'0000000001'",
       "FecharOrca", {kBudget1}, "P", {}, true,
       {{"SELECT CDMODPGTO FROM PEDIDO WHERE NRORCAEVENTO = '0000000001'", {"02"}}}},
      {"no seller", "UPDATE ORCAEVENTO SET CDVENDEDOR = NULL WHERE NRORCAEVENTO = '0000000001'", "FecharOrca",
       {kBudget1}, "P", {{0, {"PEDIDO|CDVENDEDOR;"}}}, true, {}},
      {"prices from the price list, rounded to cents",
       "UPDATE PARAMPEDIDO SET IDTABPRECO = 'T' WHERE CDFILIAL = '0001'; UPDATE PRECOPROD SET VRPRECOPROD = 90.004"
       " WHERE CDPRECOBASE = '01' AND CDPRODUTO = '10001'",
       "FecharOrca", {kBudget1}, "P", {}, true,
       {{orderItems("0000000003"), {"001|10001|10|90|0|0|001|001", "002|10003|5|120|20|0|002|002"}},
        {"SELECT VRTOTALPED FROM PEDIDO WHERE NRPEDIDO = '0000000003'", {"1480"}}}},
      {"the execution parameters' price list for every branch",
       "UPDATE PARAMORCAEVE SET IDORIGPRUNITORE = 'C', CDPBASEITEM = '02'", "FecharOrca", {kBudget1}, "P",
       {{5, {"0101001|Coxinha de frango", "0102001|Brigadeiro"}}}, true, {{kNothingWritten, {"2"}}}},
      {"a product without price in the list",
       "UPDATE PARAMPEDIDO SET IDTABPRECO = 'T' WHERE CDFILIAL = '0001'; DELETE FROM PRECOPROD WHERE CDPRODUTO = "
       "'10003'",
       "FecharOrca", {kBudget1}, "P", {{5, {"0102001|Brigadeiro"}}}, true, {{kNothingWritten, {"2"}}}},
      {"prices from a list the budget does not name",
       "UPDATE PARAMPEDIDO SET IDTABPRECO = 'T' WHERE CDFILIAL = '0001'; UPDATE ORCAEVENTO SET CDPRECOBASE = NULL"
       " WHERE NRORCAEVENTO = '0000000001'",
       "FecharOrca", {kBudget1}, "P", {{0, {"PEDIDO|CDPRECOBASE;"}}}, true, {}},
      {"a branch without expedition cost type", "DELETE FROM PARAMEXPED WHERE CDFILIAL = '0001'", "FecharOrca",
       {kBudget1}, "P", {{6, {"IDCUSEXP|0001"}}}, true, {{kNothingWritten, {"2"}}}},
      {"every blocking fact of every budget in one answer", "DELETE FROM PARAMEXPED WHERE CDFILIAL = '0001'",
       "FecharOrca", {kBudget1, "0001/0000000005/00", "0001/0000000006/00"}, "P",
       {{0, {"ORCAEVENTO|O orçamento 0000000005/00 está Pendente e não pode ser executado."}},
        {1, {"10006|0101003|Pão de queijo|<null>|0001"}},
        {6, {"IDCUSEXP|0001"}}},
       true, {{kNothingWritten, {"2"}}}},
  };
  for (const Outcome& c : cases) {
    SCOPED_TRACE(c.name);
    freshFixture();
    if (!c.setup.empty()) sql(c.setup);
    expectOutcome(c, execute(c.method, c.keys, c.way));
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerExecution, ::testing::ValuesIn(support::backends()), support::backendName);

}  // namespace
}  // namespace servertest

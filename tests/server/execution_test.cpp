// Executions over the real server and the shared fixture, on both databases: what each element of the
// reply holds and what rows the database holds after, one row of a table per outcome.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <thread>

#include "ExecutionFixture.h"
#include "db/Connection.h"
#include "server/Server.h"
#include "support/Fixture.h"
#include "support/PgCluster.h"
#include "support/QueryRows.h"
#include "support/TestDatabase.h"

namespace servertest {
namespace {

using rpc::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Rows = std::vector<std::string>;

// What the database holds about one budget number of branch 0001 after a call.
std::string orders(const std::string& number) {
  return "SELECT NRPEDIDO, NRSEQORCAEVE, IDTIPOPEDIDO, IDSITUPEDIDO, CDCLIENTE, CDVENDEDOR, CDTIPOOPER, CDOPERADOR,"
         " CDFILIPROC, VRTOTALPED, CDSERIEPED, IDLANCPED, CDMODPGTO, NRPEDIORIG, IDMOTPEDORIG FROM PEDIDO"
         " WHERE CDFILIAL = '0001' AND NRORCAEVENTO = '" +
         number + "' ORDER BY NRPEDIDO";
}
std::string orderItems(const std::string& order) {
  return "SELECT NRITEMPEDIDO, CDPRODUTO, QTITEMPEDIDO, VRUNITPEDIDO, VRDESCITPED, VRACREITPED, CDDEPTO, NRITEMORCEVE"
         " FROM ITEMPEDIDO WHERE CDFILIAL = '0001' AND NRPEDIDO = '" +
         order + "' ORDER BY NRITEMPEDIDO";
}
std::string productionOrders(const std::string& order) {
  return "SELECT NRORDPROD, NRSUBORDPROD, CDPRODUTO, QTORDPROD, CDDEPTO, IDSITORDPROD, NRORCAEVENTO, NRSEQORCAEVE"
         " FROM ORDEMPROD WHERE CDFILIAL = '0001' AND NRPEDIDO = '" +
         order + "' ORDER BY NRORDPROD, NRSUBORDPROD";
}
std::string withdrawals(const std::string& order) {
  return "SELECT NRRETIRADA, CDPRODUTO, QTRETIRADA, CDDEPTO FROM RETIRADAEST WHERE CDFILIAL = '0001'"
         " AND NRPEDIDO = '" +
         order + "' ORDER BY NRRETIRADA, CDPRODUTO";
}
std::string statuses(const std::string& number) {
  return "SELECT NRSEQORCAEVE, IDSITUORCEVE FROM ORCAEVENTO WHERE CDFILIAL = '0001' AND NRORCAEVENTO = '" + number +
         "' ORDER BY NRSEQORCAEVE";
}
std::string executions(const std::string& number) {
  return "SELECT NRSEQORCAEVE, IDTPEXECORE, CDOPERADOR, CDFILIPROC, NRPEDIDO, IDTPPRODPEDOREV FROM EXECORCAEVE"
         " WHERE CDFILIAL = '0001' AND NRORCAEVENTO = '" +
         number + "' ORDER BY NRSEQORCAEVE, IDTPEXECORE";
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
      {"production, clean",
       "",
       "FecharOrca",
       {kBudget1},
       "P",
       {},
       true,
       {{orders("0000000001"), {"0000000003|00|P|A|1001|0001|01|OPER1|0001|1430|1|E|01|<null>|<null>"}},
        {orderItems("0000000003"), {"001|10001|10|85|0|0|001|001", "002|10003|5|120|20|0|002|002"}},
        {productionOrders("0000000003"),
         {"0000000002|1|10001|10|001|A|0000000001|00", "0000000003|1|10003|5|002|A|0000000001|00"}},
        {statuses("0000000001"), {"00|4"}},
        {executions("0000000001"), {"00|P|OPER1|0001|0000000003|O"}},
        {statuses("0000000007"), {"00|6"}}}},
      {"a budget marked twice is executed once",
       "",
       "FecharOrca",
       {kBudget1, kBudget1},
       "P",
       {},
       true,
       {{orders("0000000001"), {"0000000003|00|P|A|1001|0001|01|OPER1|0001|1430|1|E|01|<null>|<null>"}}}},
      {"materials, clean",
       "",
       "FecharOrca",
       {kBudget1},
       "M",
       {},
       true,
       {{orders("0000000001"), {"0000000003|00|M|A|1001|0001|01|OPER1|0001|1448.75|1|E|01|<null>|<null>"}},
        {orderItems("0000000003"),
         {"001|10001|10|85|0|0|003|001", "002|10003|5|120|20|0|003|002", "003|10005|2|10|1.5|0.25|003|003"}},
        {withdrawals("0000000003"), {"0000000001|10001|10|003", "0000000001|10003|5|003", "0000000001|10005|2|003"}},
        {productionOrders("0000000003"), {}},
        {statuses("0000000001"), {"00|5"}},
        {executions("0000000001"), {"00|M|OPER1|0001|0000000003|O"}}}},
      {"materials after production makes it executed totally",
       "",
       "FecharOrca",
       {"0001/0000000003/00"},
       "M",
       {},
       true,
       {{orders("0000000003"),
         {"0000000001|00|P|A|1003|0003|01|DIGIT|0001|960|<null>|<null>|<null>|<null>|<null>",
          "0000000003|00|M|A|1003|0003|01|OPER1|0001|960|1|E|01|<null>|<null>"}},
        {statuses("0000000003"), {"00|6"}}}},
      {"already executed this way",
       "",
       "FecharOrca",
       {"0001/0000000003/00", "0001/0000000007/00"},
       "P",
       {{0,
         {"ORCAEVENTO|O orçamento 0000000003/00 já foi executado pela produção.",
          "ORCAEVENTO|O orçamento 0000000007/00 já foi executado pela produção."}}},
       true,
       {{kNothingWritten, {"2"}}}},
      {"statuses that cannot be executed",
       "",
       "FecharOrca",
       {"0001/0000000005/00", "0001/0000000008/00", "0001/0000000009/00"},
       "P",
       {{0,
         {"ORCAEVENTO|O orçamento 0000000005/00 está Pendente e não pode ser executado.",
          "ORCAEVENTO|O orçamento 0000000008/00 está Encerrado e não pode ser executado.",
          "ORCAEVENTO|O orçamento 0000000009/00 está Cancelado e não pode ser executado."}}},
       true,
       {{kNothingWritten, {"2"}}}},
      {"an unknown budget",
       "",
       "FecharOrca",
       {"0001/0000000099/00"},
       "P",
       {{0, {"ORCAEVENTO|O orçamento 0000000099/00 não existe na filial 0001."}}},
       true,
       {}},
      {"a product without department blocks the others too",
       "",
       "FecharOrca",
       {kBudget1, "0001/0000000006/00"},
       "P",
       {{1, {"10006|0101003|Pão de queijo|<null>|0001"}}},
       true,
       {{kNothingWritten, {"2"}},
        {statuses("0000000001"), untouched1},
        {"SELECT NRULTIMO FROM NUMERADOR WHERE CDFILIAL = '0001' ORDER BY NMNUMERADOR", {"1", "2"}}}},
      {"no product of the way is left pending, the others executed",
       "",
       "FecharOrca",
       {kBudget1, "0001/0000000004/00"},
       "P",
       {{4, {"0000000004|P"}}},
       true,
       {{statuses("0000000001"), {"00|4"}}, {statuses("0000000004"), {"00|5"}}}},
      {"an amendment of an original not executed with the same event date",
       "",
       "FecharOrca",
       {"0001/0000000002/01"},
       "P",
       {{0, {"ORCAEVENTO|OrcOrig_N_Exec"}}},
       true,
       {{kNothingWritten, {"2"}}}},
      {"an amendment with another event date is a budget of its own",
       "UPDATE ORCAEVENTO SET DTEVENTO = DTEVENTO + 1 WHERE NRORCAEVENTO = '0000000002' AND NRSEQORCAEVE = '01'",
       "FecharOrca",
       {"0001/0000000002/01"},
       "P",
       {},
       true,
       {{orders("0000000002"), {"0000000003|01|P|A|1002|0002|01|OPER1|0001|5725|1|E|01|<null>|<null>"}},
        {statuses("0000000002"), {"00|3", "01|4"}}}},
      {"an original executed with an amendment not executed",
       "",
       "FecharOrca",
       {"0001/0000000002/00"},
       "P",
       {{7, {"0000000002"}}},
       true,
       {{statuses("0000000002"), {"00|4", "01|3"}}}},
      {"a new client takes the branch's default client",
       "UPDATE ORCAEVENTO SET IDSITCLIOREV = 'N', CDCLIENTE = NULL WHERE CDFILIAL = '0001' AND NRORCAEVENTO = "
       "'0000000001'",
       "FecharOrca",
       {kBudget1},
       "P",
       {},
       true,
       {{"SELECT CDCLIENTE FROM PEDIDO WHERE NRORCAEVENTO = '0000000001'", {"1004"}}}},
      {"a new client and no default client",
       "UPDATE PARAMPEDIDO SET CDCLIPADRAO = NULL; UPDATE ORCAEVENTO SET IDSITCLIOREV = 'N', CDCLIENTE = NULL"
       " WHERE CDFILIAL = '0001' AND NRORCAEVENTO = '0000000001'",
       "FecharOrca",
       {kBudget1},
       "P",
       {{0, {"PEDIDO|CDCLIENTE;"}}},
       true,
       {{kNothingWritten, {"2"}}}},
      {"no client and no payment mode, no defaults",
       "UPDATE PARAMPEDIDO SET CDCLIPADRAO = NULL, CDMODPGTOPAD = NULL; UPDATE ORCAEVENTO SET IDSITCLIOREV = 'N',"
       " CDCLIENTE = NULL, CDMODPGTO = NULL WHERE CDFILIAL = '0001' AND NRORCAEVENTO = '0000000001'",
       "FecharOrca",
       {kBudget1},
       "P",
       {{0, {"PEDIDO|CDCLIENTE;CDMODPGTO;"}}},
       true,
       {{kNothingWritten, {"2"}}}},
      {"no payment mode takes the branch's default",
       "UPDATE PARAMPEDIDO SET CDMODPGTOPAD = '02'; UPDATE ORCAEVENTO SET CDMODPGTO = NULL WHERE NRORCAEVENTO = "
       "'0000000001'",
       "FecharOrca",
       {kBudget1},
       "P",
       {},
       true,
       {{"SELECT CDMODPGTO FROM PEDIDO WHERE NRORCAEVENTO = '0000000001'", {"02"}}}},
      {"no seller",
       "UPDATE ORCAEVENTO SET CDVENDEDOR = NULL WHERE NRORCAEVENTO = '0000000001'",
       "FecharOrca",
       {kBudget1},
       "P",
       {{0, {"PEDIDO|CDVENDEDOR;"}}},
       true,
       {}},
      {"prices from the price list, rounded to cents",
       "UPDATE PARAMPEDIDO SET IDTABPRECO = 'T' WHERE CDFILIAL = '0001'; UPDATE PRECOPROD SET VRPRECOPROD = 90.004"
       " WHERE CDPRECOBASE = '01' AND CDPRODUTO = '10001'",
       "FecharOrca",
       {kBudget1},
       "P",
       {},
       true,
       {{orderItems("0000000003"), {"001|10001|10|90|0|0|001|001", "002|10003|5|120|20|0|002|002"}},
        {"SELECT VRTOTALPED FROM PEDIDO WHERE NRPEDIDO = '0000000003'", {"1480"}}}},
      {"the execution parameters' price list for every branch",
       "UPDATE PARAMORCAEVE SET IDORIGPRUNITORE = 'C', CDPBASEITEM = '02'",
       "FecharOrca",
       {kBudget1},
       "P",
       {{5, {"0101001|Coxinha de frango", "0102001|Brigadeiro"}}},
       true,
       {{kNothingWritten, {"2"}}}},
      {"a product without price in the list",
       "UPDATE PARAMPEDIDO SET IDTABPRECO = 'T' WHERE CDFILIAL = '0001'; DELETE FROM PRECOPROD WHERE CDPRODUTO = "
       "'10003'",
       "FecharOrca",
       {kBudget1},
       "P",
       {{5, {"0102001|Brigadeiro"}}},
       true,
       {{kNothingWritten, {"2"}}}},
      {"prices from a list the budget does not name",
       "UPDATE PARAMPEDIDO SET IDTABPRECO = 'T' WHERE CDFILIAL = '0001'; UPDATE ORCAEVENTO SET CDPRECOBASE = NULL"
       " WHERE NRORCAEVENTO = '0000000001'",
       "FecharOrca",
       {kBudget1},
       "P",
       {{0, {"PEDIDO|CDPRECOBASE;"}}},
       true,
       {}},
      {"a branch without expedition cost type",
       "DELETE FROM PARAMEXPED WHERE CDFILIAL = '0001'",
       "FecharOrca",
       {kBudget1},
       "P",
       {{6, {"IDCUSEXP|0001"}}},
       true,
       {{kNothingWritten, {"2"}}}},
      {"every blocking fact of every budget in one answer",
       "DELETE FROM PARAMEXPED WHERE CDFILIAL = '0001'",
       "FecharOrca",
       {kBudget1, "0001/0000000005/00", "0001/0000000006/00"},
       "P",
       {{0, {"ORCAEVENTO|O orçamento 0000000005/00 está Pendente e não pode ser executado."}},
        {1, {"10006|0101003|Pão de queijo|<null>|0001"}},
        {6, {"IDCUSEXP|0001"}}},
       true,
       {{kNothingWritten, {"2"}}}},
  };
  for (const Outcome& c : cases) {
    SCOPED_TRACE(c.name);
    freshFixture();
    if (!c.setup.empty()) sql(c.setup);
    expectOutcome(c, execute(c.method, c.keys, c.way));
  }
}

// A packet of text fields and one row.
Value packetOf(const std::vector<std::string>& fields, const std::vector<std::string>& row) {
  vcl::TPacketBuilder b;
  for (const std::string& f : fields) b.AddField(f, vcl::TFieldType::ftString, 20);
  for (const std::string& v : row) b.AddText(v);
  return Value(b.Finish());
}

struct Refused {
  const char* name;
  std::string setup;
  const char* method;
  std::vector<Value> args;
  const char* text;
};

TEST_P(ServerExecution, RefusalsNameTheirCauseAndChangeNothing) {
  auto args = [](std::vector<std::string> keys, const char* op, const char* way, const char* branch) {
    return std::vector<Value>{marked(keys), Value(op), Value(), Value(way), Value(branch)};
  };
  const std::vector<Refused> cases{
      {"a branch without order parameters", "", "FecharOrca", args({"0003/0000000001/00"}, "OPER1", "P", "0001"),
       "N_PARAM_PED|0003"},
      {"an operation type required and missing", "", "FecharOrca", args({"0002/0000000001/00"}, "OPER1", "P", "0001"),
       "N_PARAM_TIPOOPER"},
      {"no series", "UPDATE PARAMPEDIDO SET CDSERIEPED = NULL WHERE CDFILIAL = '0001'", "FecharOrca",
       args({kBudget1}, "OPER1", "P", "0001"), "N_PARAM_SERIE|0001"},
      {"no entry kind", "UPDATE PARAMPEDIDO SET IDLANCPED = NULL WHERE CDFILIAL = '0001'", "ExecOrcaComposicaoMat",
       args({kBudget1}, "OPER1", "M", "0001"), "N_PARAM_IDLANCPED|0001"},
      {"no price source", "UPDATE PARAMPEDIDO SET IDTABPRECO = NULL WHERE CDFILIAL = '0001'", "FecharOrca",
       args({kBudget1}, "OPER1", "M", "0001"), "N_PARAM_IDTABPRECO|0001"},
      {"another operator than the session's", "", "FecharOrca", args({kBudget1}, "OPER2", "P", "0001"),
       "FecharOrca: o operador informado (OPER2) não é o operador desta sessão (OPER1); nada foi executado."},
      {"a processing branch not granted", "", "ExecOrcaComposicao", args({kBudget1}, "OPER1", "P", "0004"),
       "O operador OPER1 não tem acesso à filial 0004."},
      {"a marked budget of a branch not granted", "", "FecharOrca",
       args({kBudget1, "0004/0000000001/00"}, "OPER1", "P", "0001"), "O operador OPER1 não tem acesso à filial 0004."},
      {"requisitions for another operator",
       "",
       "GeraReqOrcaEve",
       {marked({kBudget1}), Value("0001"), Value("OPER2")},
       "GeraReqOrcaEve: o operador informado (OPER2) não é o operador desta sessão (OPER1); nada foi executado."},
      {"a requisition of a cancelled budget",
       "",
       "GeraReqOrcaEve",
       {marked({kBudget1, "0001/0000000009/00"}), Value("0001"), Value("OPER1")},
       "GeraReqOrcaEve: o orçamento 0000000009/00 está Cancelado e não pode gerar requisição; nenhuma requisição foi"
       " gerada."},
      {"four arguments",
       "",
       "FecharOrca",
       {marked({kBudget1}), Value("OPER1"), Value(), Value("P")},
       "FecharOrca espera 5 argumentos; recebeu 4."},
      {"the packet as a text",
       "",
       "FecharOrca",
       {Value("pacote"), Value("OPER1"), Value(), Value("P"), Value("0001")},
       "FecharOrca: o argumento pacote dos orçamentos deve ser um pacote de dados."},
      {"bytes that are no packet",
       "",
       "SimulaExecOrca",
       {Value(rpc::Bytes{1, 2, 3}), Value("P"), Value("0001")},
       "SimulaExecOrca: o argumento pacote dos orçamentos não é um pacote de dados válido"},
      {"a marked row whose branch is too long",
       "",
       "FecharOrca",
       {packetOf({"IDMARCADO", "CDFILIAL", "NRORCAEVENTO", "NRSEQORCAEVE"}, {"S", "00001", "0000000001", "00"}),
        Value("OPER1"), Value(), Value("P"), Value("0001")},
       "FecharOrca: o argumento pacote dos orçamentos tem na linha 1 a chave CDFILIAL vazia ou com mais de 4"
       " caracteres."},
      {"a packet without the marks",
       "",
       "GeraReqOrcaEve",
       {packetOf({"CDFILIAL", "NRORCAEVENTO", "NRSEQORCAEVE"}, {"0001", "0000000001", "00"}), Value("0001"),
        Value("OPER1")},
       "GeraReqOrcaEve: o argumento pacote dos orçamentos não tem os campos IDMARCADO, CDFILIAL, NRORCAEVENTO e"
       " NRSEQORCAEVE."},
      {"a kind of execution unknown", "", "FecharOrca", args({kBudget1}, "OPER1", "X", "0001"),
       "FecharOrca: o argumento tipo de execução deve ser \"P\" ou \"M\"."},
      {"a composition by materials on the production method", "", "ExecOrcaComposicao",
       args({kBudget1}, "OPER1", "M", "0001"), "ExecOrcaComposicao: o argumento tipo de execução deve ser \"P\"."},
      {"an operator code too long", "", "FecharOrca", args({kBudget1}, "OPERADOR-LONGO", "P", "0001"),
       "FecharOrca: o argumento operador tem mais de 12 caracteres."},
      {"an address that is no packet",
       "",
       "FecharOrca",
       {marked({kBudget1}), Value("OPER1"), Value("rua"), Value("P"), Value("0001")},
       "FecharOrca: o argumento endereço do novo cliente deve ser um pacote de dados ou nulo."},
      {"a status the question does not know",
       "",
       "GetPedidoOp",
       {marked({kBudget1}), Value("3")},
       "GetPedidoOp: o argumento situação deve ser \"4\" ou \"5\"."},
      {"an event date as a text",
       "",
       "GetPed",
       {Value("0001"), Value("0000000002"), Value("01"), Value("ontem")},
       "GetPed: o argumento data do evento deve ser uma data."},
      {"a budget number too long",
       "",
       "GetExibeNovoPed",
       {Value("0001"), Value("00000000021"), Value("01")},
       "GetExibeNovoPed: o argumento número do orçamento tem mais de 10 caracteres."},
      {"the log of a branch not granted",
       "",
       "GetExecOrca",
       {Value("0004"), Value("0000000001")},
       "O operador OPER1 não tem acesso à filial 0004."},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    freshFixture();
    if (!c.setup.empty()) sql(c.setup);
    const auto before = writtenState();
    try {
      call(c.method, c.args);
      ADD_FAILURE() << "no refusal";
    } catch (const rpc::RemoteError& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.text).size()), c.text);
    }
    EXPECT_EQ(writtenState(), before);
  }
}

// An amendment of budget 0000000002 executed after its original: what the questions answer before, what
// the execution writes, and what the answers announce after.
struct Amendment {
  const char* name;
  const char* way;
  std::string setup;  // between the original's execution and the amendment's
  Rows expItemNeg, opItemNeg, matprimaItemNeg;
  Rows pedidoOp;  // GetPedidoOp of the amendment with the original's status
  std::map<int, Rows> elements;
  bool complete;
  std::vector<std::pair<std::string, Rows>> after;
  Rows exibeNovoPed, exibePedOp, exibeMatPrima, ped;
};

const std::string kAmendment = "0001/0000000002/01";
const std::string kDecrease10004 =
    "UPDATE ITEMORCAEVE SET QTITEMORCEVE = 10 WHERE NRORCAEVENTO = '0000000002' AND NRSEQORCAEVE = '01'"
    " AND NRITEMORCEVE = '002'";
const std::string kShipOriginal = "UPDATE PEDIDO SET IDSITUPEDIDO = 'E' WHERE NRPEDIDO = '0000000003'";

TEST_P(ServerExecution, AmendmentsOfAnExecutedOriginalAlterItOrOrderOnlyTheIncreases) {
  const Rows none{"0"}, empty{};
  const Rows originalOps{"0000000002|0101001|Coxinha de frango|0000000003|10001|1|0001|0000000002",
                         "0000000003|0102002|Bolo de casamento|0000000003|10004|1|0001|0000000002"};
  const std::vector<Amendment> cases{
      {"open order, altered in place",
       "P",
       "DELETE FROM ORDEMPROD WHERE NRPEDIDO = '0000000003'",
       none,
       none,
       none,
       empty,
       {},
       true,
       {{orders("0000000002"), {"0000000003|00|P|A|1002|0002|01|OPER1|0001|5725|1|E|01|<null>|<null>"}},
        {orderItems("0000000003"), {"001|10001|45|85|0|0|001|001", "002|10004|20|95|0|0|002|002"}},
        {productionOrders("0000000003"),
         {"0000000004|1|10001|45|001|A|0000000002|01", "0000000005|1|10004|20|002|A|0000000002|01"}},
        {statuses("0000000002"), {"00|4", "01|4"}},
        {executions("0000000002"), {"00|P|OPER1|0001|0000000003|O", "01|P|OPER1|0001|0000000003|O"}}},
       empty,
       empty,
       empty,
       {"0000000003"}},
      {"shipped order, a new order of the increases",
       "P",
       kShipOriginal,
       {"1"},
       none,
       none,
       originalOps,
       {},
       true,
       {{orders("0000000002"),
         {"0000000003|00|P|E|1002|0002|01|OPER1|0001|5300|1|E|01|<null>|<null>",
          "0000000004|01|P|A|1002|0002|01|OPER1|0001|425|1|E|01|0000000003|E"}},
        {orderItems("0000000004"), {"001|10001|5|85|0|0|001|001"}},
        {productionOrders("0000000004"), {"0000000004|1|10001|5|001|A|0000000002|01"}},
        {statuses("0000000002"), {"00|4", "01|4"}}},
       {"0000000004"},
       empty,
       empty,
       empty},
      {"production orders, a new order of the increases",
       "P",
       "",
       none,
       {"1"},
       none,
       originalOps,
       {},
       true,
       {{orders("0000000002"),
         {"0000000003|00|P|A|1002|0002|01|OPER1|0001|5300|1|E|01|<null>|<null>",
          "0000000004|01|P|A|1002|0002|01|OPER1|0001|425|1|E|01|0000000003|O"}},
        {orderItems("0000000004"), {"001|10001|5|85|0|0|001|001"}}},
       empty,
       {"0000000004"},
       empty,
       empty},
      {"withdrawals, a new order of the increases",
       "M",
       "",
       none,
       none,
       {"2"},
       empty,
       {},
       true,
       {{orders("0000000002"),
         {"0000000003|00|M|A|1002|0002|01|OPER1|0001|5300|1|E|01|<null>|<null>",
          "0000000004|01|M|A|1002|0002|01|OPER1|0001|925|1|E|01|0000000003|R"}},
        {orderItems("0000000004"), {"001|10001|5|85|0|0|003|001", "002|10005|50|10|0|0|003|003"}},
        {withdrawals("0000000004"), {"0000000002|10001|5|003", "0000000002|10005|50|003"}},
        {statuses("0000000002"), {"00|5", "01|5"}}},
       empty,
       empty,
       {"0000000004"},
       empty},
      {"no increase where a new order is needed",
       "P",
       "UPDATE ITEMORCAEVE SET QTITEMORCEVE = 40 WHERE NRORCAEVENTO = '0000000002' AND NRSEQORCAEVE = '01'"
       " AND NRITEMORCEVE = '001'",
       none,
       none,
       none,
       originalOps,
       {},
       false,
       {{orders("0000000002"), {"0000000003|00|P|A|1002|0002|01|OPER1|0001|5300|1|E|01|<null>|<null>"}},
        {statuses("0000000002"), {"00|4", "01|3"}}},
       empty,
       empty,
       empty,
       empty},
      {"a decrease of a product with an open production order blocks",
       "P",
       kDecrease10004,
       none,
       {"1"},
       none,
       originalOps,
       {{2, {"0000000003|0102002|Bolo de casamento|0000000003|10004|1|0001|0000000002"}}},
       true,
       {{"SELECT COUNT(*) FROM PEDIDO WHERE NRORCAEVENTO = '0000000002'", {"1"}},
        {statuses("0000000002"), {"00|4", "01|3"}}},
       empty,
       empty,
       empty,
       empty},
      {"a decrease of a shipped product blocks",
       "P",
       kShipOriginal + "; " + kDecrease10004,
       {"1"},
       none,
       none,
       originalOps,
       {{2, {"0000000003|0102002|Bolo de casamento|0000000003|10004|1|0001|0000000002"}},
        {3, {"Redução de item já expedido|0000000002"}}},
       true,
       {{"SELECT COUNT(*) FROM PEDIDO WHERE NRORCAEVENTO = '0000000002'", {"1"}}},
       empty,
       empty,
       empty,
       empty},
  };
  auto packet = [](const rpc::Value& v) { return lines(decode(v)); };
  const std::vector<Value> amendmentKey{Value("0001"), Value("0000000002"), Value("01")};
  for (const Amendment& c : cases) {
    SCOPED_TRACE(c.name);
    freshFixture();
    const auto original = replyElements(execute("FecharOrca", {"0001/0000000002/00"}, c.way));
    ASSERT_EQ(original[7], Rows{"0000000002"});
    if (!c.setup.empty()) sql(c.setup);
    EXPECT_EQ(packet(call("GetExpItemNeg", amendmentKey)), c.expItemNeg);
    EXPECT_EQ(packet(call("GetOPItemNeg", amendmentKey)), c.opItemNeg);
    EXPECT_EQ(packet(call("GetMatprimaItemNeg", amendmentKey)), c.matprimaItemNeg);
    EXPECT_EQ(packet(call("GetPedidoOp", {marked({kAmendment}), Value(c.way == std::string("P") ? "4" : "5")})),
              c.pedidoOp);

    expectOutcome({c.name, "", "FecharOrca", {kAmendment}, c.way, c.elements, c.complete, c.after},
                  execute("FecharOrca", {kAmendment}, c.way));

    EXPECT_EQ(packet(call("GetExibeNovoPed", amendmentKey)), c.exibeNovoPed);
    EXPECT_EQ(packet(call("GetExibpedOP", amendmentKey)), c.exibePedOp);
    EXPECT_EQ(packet(call("GetExibeMatPrima", amendmentKey)), c.exibeMatPrima);
    auto withDate = amendmentKey;
    withDate.push_back(Value(46736.875));
    EXPECT_EQ(packet(call("GetPed", withDate)), c.ped);
  }
}

TEST_P(ServerExecution, AnOriginalAndItsAmendmentMarkedTogetherGiveTheOriginalsOrderAndOneOfIncreases) {
  expectOutcome({"both",
                 "",
                 "FecharOrca",
                 {"0001/0000000002/00", kAmendment},
                 "P",
                 {},
                 true,
                 {{orders("0000000002"),
                   {"0000000003|00|P|A|1002|0002|01|OPER1|0001|5300|1|E|01|<null>|<null>",
                    "0000000004|01|P|A|1002|0002|01|OPER1|0001|425|1|E|01|0000000003|O"}},
                  {statuses("0000000002"), {"00|4", "01|4"}}}},
                execute("FecharOrca", {"0001/0000000002/00", kAmendment}, "P"));
}

const std::string kCompositions =
    "INSERT INTO PRODUTO (CDPRODUTO, CDARVPROD, NMPRODUTO, CDNVPRODUTO, SGUNIDADE, IDPRODMOBRA, IDATIVOPROD) VALUES"
    " ('30001', '0101901', 'Massa de salgado', 3, 'KG', 'N', 'S'), ('30002', '0101902', 'Frango desfiado', 3, 'KG',"
    " 'N', 'S');"
    " INSERT INTO COMPPRODUTO (CDPRODUTO, CDPRODCOMP, QTCOMPPROD) VALUES ('10001', '30001', 0.8),"
    " ('10001', '30002', 0.5), ('10002', '30001', 0.6);";

TEST_P(ServerExecution, CompositionsOrderTheComponentsAndGatheredOnesShareADaysProductionOrder) {
  const std::vector<Outcome> cases{
      {"production by composition",
       "UPDATE PARAMORCAEVE SET IDTPPRODPEDOREV = 'C'",
       "ExecOrcaComposicao",
       {kBudget1},
       "P",
       {},
       true,
       {{orderItems("0000000003"), {"001|10001|10|85|0|0|001|001", "002|10003|5|120|20|0|002|002"}},
        {productionOrders("0000000003"),
         {"0000000002|1|30001|8|001|A|0000000001|00", "0000000002|2|30002|5|001|A|0000000001|00",
          "0000000003|1|10003|5|002|A|0000000001|00"}},
        {executions("0000000001"), {"00|P|OPER1|0001|0000000003|C"}}}},
      {"production gathered by event day",
       "UPDATE PARAMORCAEVE SET IDTPPRODPEDOREV = 'A'",
       "ExecOrcaComposicao",
       {kBudget1, "0001/0000000010/00"},
       "P",
       {},
       true,
       {{"SELECT NRORDPROD, NRSUBORDPROD, NRPEDIDO, CDPRODUTO, QTORDPROD, CDDEPTO, NRORCAEVENTO FROM ORDEMPROD"
         " WHERE NRORDPROD > '0000000001' ORDER BY NRORDPROD, NRSUBORDPROD",
         {"0000000002|1|0000000003|30001|8|001|0000000001", "0000000002|2|0000000003|30002|5|001|0000000001",
          "0000000002|3|0000000004|30001|2.4|001|0000000010", "0000000003|1|0000000003|10003|5|002|0000000001"}},
        {executions("0000000010"), {"00|P|OPER1|0001|0000000004|A"}}}},
      {"materials by composition",
       "",
       "ExecOrcaComposicaoMat",
       {kBudget1},
       "M",
       {},
       true,
       {{withdrawals("0000000003"),
         {"0000000001|10003|5|003", "0000000001|10005|2|003", "0000000001|30001|8|003", "0000000001|30002|5|003"}}}},
  };
  for (const Outcome& c : cases) {
    SCOPED_TRACE(c.name);
    freshFixture();
    sql(kCompositions + c.setup);
    expectOutcome(c, execute(c.method, c.keys, c.way));
  }
}

TEST_P(ServerExecution, ALongOrderIsWrittenWholeAndItsDepartmentContinuesOnAnotherProductionOrder) {
  // Budget 10 with sixty products of the kitchen: more items than one INSERT takes, more sub-orders than
  // a production order holds.
  std::string setup = "DELETE FROM ITEMORCAEVE WHERE CDFILIAL = '0001' AND NRORCAEVENTO = '0000000010';";
  for (int k = 0; k < 60; ++k) {
    const std::string product = std::to_string(40001 + k), tree = "0101" + std::to_string(500 + k);
    char item[8];
    std::snprintf(item, sizeof item, "%03d", k + 1);
    setup += "INSERT INTO PRODUTO (CDPRODUTO, CDARVPROD, NMPRODUTO, CDNVPRODUTO, IDPRODMOBRA, IDATIVOPROD) VALUES ('" +
             product + "', '" + tree + "', 'Salgado " + product +
             "', 3, 'N', 'S');"
             "INSERT INTO PRODDEPTO (CDFILIAL, CDPRODUTO, CDDEPTO) VALUES ('0001', '" +
             product +
             "', '001');"
             "INSERT INTO ITEMORCAEVE (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, NRITEMORCEVE, CDPRODUTO, QTITEMORCEVE,"
             " VRITEMORCEVE) VALUES ('0001', '0000000010', '00', '" +
             item + "', '" + product + "', 2, 1.5);";
  }
  sql(setup);
  expectOutcome({"sixty items",
                 "",
                 "FecharOrca",
                 {"0001/0000000010/00"},
                 "P",
                 {},
                 true,
                 {{"SELECT COUNT(*), MIN(NRITEMPEDIDO), MAX(NRITEMPEDIDO), SUM(QTITEMPEDIDO) FROM ITEMPEDIDO"
                   " WHERE NRPEDIDO = '0000000003'",
                   {"60|001|060|120"}},
                  {"SELECT VRTOTALPED FROM PEDIDO WHERE NRPEDIDO = '0000000003'", {"180"}},
                  {"SELECT NRORDPROD, COUNT(*), MIN(NRSUBORDPROD), MAX(NRSUBORDPROD) FROM ORDEMPROD"
                   " WHERE NRPEDIDO = '0000000003' GROUP BY NRORDPROD ORDER BY NRORDPROD",
                   {"0000000002|35|1|Z", "0000000003|25|1|P"}},
                  {"SELECT NRULTIMO FROM NUMERADOR WHERE CDFILIAL = '0001' ORDER BY NMNUMERADOR", {"3", "3"}}}},
                execute("FecharOrca", {"0001/0000000010/00"}, "P"));
}

TEST_P(ServerExecution, RequisitionsGoToEachProductionDepartmentOnce) {
  auto requisition = [&](const std::vector<std::string>& keys) {
    const Value reply = call("GeraReqOrcaEve", {marked(keys), Value("0001"), Value("OPER1")});
    const auto& a = reply.asArray();
    EXPECT_EQ(a.size(), 2u);
    return std::vector<Rows>{lines(decode(a.at(0))), lines(decode(a.at(1)))};
  };
  const std::string requisitions =
      "SELECT R.NRREQUISICAO, R.NRORCAEVENTO, R.CDDEPTO, R.IDSITREQUISICAO, R.CDOPERADOR, R.CDFILIPROC, I.CDPRODUTO,"
      " I.QTITEMREQ FROM REQUISICAO R JOIN ITEMREQUISICAO I ON I.CDFILIAL = R.CDFILIAL AND I.NRREQUISICAO ="
      " R.NRREQUISICAO ORDER BY R.NRREQUISICAO, I.CDPRODUTO";
  // A product without department blocks every budget of the call.
  EXPECT_EQ(requisition({kBudget1, "0001/0000000006/00"}),
            (std::vector<Rows>{{}, {"10006|0101003|Pão de queijo|<null>|0001"}}));
  EXPECT_THAT(rows(requisitions), IsEmpty());
  // Budget 4 has only a materials product.
  EXPECT_EQ(requisition({kBudget1, "0001/0000000004/00"}), (std::vector<Rows>{{"0000000004|P"}, {}}));
  EXPECT_THAT(rows(requisitions), ElementsAre("0000000001|0000000001|001|A|OPER1|0001|10001|10",
                                              "0000000002|0000000001|002|A|OPER1|0001|10003|5"));
  EXPECT_THAT(rows(executions("0000000001")), ElementsAre("00|R|OPER1|0001|<null>|R"));
  EXPECT_THAT(rows(statuses("0000000001")), ElementsAre("00|3"));
  // Requisitioned once: the second time it is pending.
  EXPECT_EQ(requisition({kBudget1}), (std::vector<Rows>{{"0000000001|P"}, {}}));
  EXPECT_EQ(rows(requisitions).size(), 2u);
}

// Sends the login and an execution on a bare socket and closes it at once, before any reply.
void abandonExecution(std::uint16_t port, const std::vector<std::string>& keys) {
  BareCall(port, "FecharOrca", {marked(keys), Value("OPER1"), Value(), Value("P"), Value("0001")});
}

TEST_P(ServerExecution, AClientGoneBeforeTheReplyLeavesEveryBudgetWholeOrUntouched) {
  const std::vector<std::string> keys{kBudget1, "0001/0000000002/00", "0001/0000000010/00"};
  abandonExecution(server_->port(), keys);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  auto logged = [&] {
    const auto log = logLines();
    return std::any_of(log.begin(), log.end(),
                       [](const std::string& l) { return l.find("call method=FecharOrca") != std::string::npos; });
  };
  while (!logged() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(logged());
  // Each budget: its status, its log rows, its orders with items, their production orders.
  const std::string whole =
      "SELECT O.NRORCAEVENTO, O.IDSITUORCEVE,"
      " (SELECT COUNT(*) FROM EXECORCAEVE E WHERE E.CDFILIAL = O.CDFILIAL AND E.NRORCAEVENTO = O.NRORCAEVENTO"
      "   AND E.NRSEQORCAEVE = O.NRSEQORCAEVE),"
      " (SELECT COUNT(*) FROM ITEMPEDIDO I JOIN PEDIDO P ON P.CDFILIAL = I.CDFILIAL AND P.NRPEDIDO = I.NRPEDIDO"
      "   WHERE P.CDFILIAL = O.CDFILIAL AND P.NRORCAEVENTO = O.NRORCAEVENTO AND P.NRSEQORCAEVE = O.NRSEQORCAEVE),"
      " (SELECT COUNT(*) FROM ORDEMPROD X WHERE X.CDFILIAL = O.CDFILIAL AND X.NRORCAEVENTO = O.NRORCAEVENTO"
      "   AND X.NRSEQORCAEVE = O.NRSEQORCAEVE)"
      " FROM ORCAEVENTO O WHERE O.CDFILIAL = '0001' AND O.NRORCAEVENTO IN ('0000000001', '0000000002', '0000000010')"
      " AND O.NRSEQORCAEVE = '00' ORDER BY O.NRORCAEVENTO";
  const Rows executed{"0000000001|4|1|2|2", "0000000002|4|1|2|2", "0000000010|4|1|1|1"};
  const Rows untouched{"0000000001|3|0|0|0", "0000000002|3|0|0|0", "0000000010|3|0|0|0"};
  const Rows after = rows(whole);
  EXPECT_TRUE(after == executed || after == untouched) << ::testing::PrintToString(after);
  // The server goes on serving, and the budgets are not executed twice.
  const auto again = replyElements(execute("FecharOrca", keys, "P"));
  if (after == executed) {
    EXPECT_EQ(again[0].size(), 3u);
  }
  EXPECT_EQ(rows(whole), executed);
}

TEST_P(ServerExecution, TheDryRunAnswersTheExecutionAndItsLinesAndLeavesEverythingAsItWas) {
  const auto before = writtenState();
  const Value reply = call("SimulaExecOrca", {marked({kBudget1, "0001/0000000004/00"}), Value("P"), Value("0001")});
  ASSERT_EQ(reply.asArray().size(), 10u);
  const auto elements = replyElements(reply);
  EXPECT_THAT(elements[4], ElementsAre("0000000004|P"));
  EXPECT_THAT(elements[8], ElementsAre("true"));
  EXPECT_THAT(lines(decode(reply.asArray()[9])),
              ElementsAre("0001|0000000001|00|P|001|10001|0101001|Coxinha de frango|10|85|850",
                          "0001|0000000001|00|P|002|10003|0102001|Brigadeiro|5|120|580"));
  EXPECT_EQ(writtenState(), before);
  // Blocked, it would write nothing: no lines.
  const Value blocked = call("SimulaExecOrca", {marked({kBudget1, "0001/0000000006/00"}), Value("M"), Value("0001")});
  EXPECT_EQ(lines(decode(blocked.asArray()[1])), Rows{"10006|0101003|Pão de queijo|<null>|0001"});
  EXPECT_THAT(lines(decode(blocked.asArray()[9])), IsEmpty());
  // And the real execution takes the numbers the dry run did not consume.
  execute("FecharOrca", {kBudget1}, "P");
  EXPECT_THAT(rows("SELECT NRPEDIDO FROM PEDIDO WHERE NRORCAEVENTO = '0000000001'"), ElementsAre("0000000003"));
}

TEST_P(ServerExecution, TheLogOfABudgetNumberListsEveryExecutionOfItsSequences) {
  execute("FecharOrca", {"0001/0000000002/00"}, "P");
  execute("FecharOrca", {"0001/0000000002/00"}, "M");
  const auto log = decode(call("GetExecOrca", {Value("0001"), Value("0000000002")}));
  EXPECT_THAT(column(log, "NRSEQORCAEVE"), ElementsAre("00", "00"));
  EXPECT_THAT(column(log, "IDTPEXECORE"), ElementsAre("P", "M"));
  EXPECT_THAT(column(log, "NMOPERADOR"), ElementsAre("Operador de Teste", "Operador de Teste"));
  EXPECT_THAT(column(log, "NRPEDIDO"), ElementsAre("0000000003", "0000000004"));
  EXPECT_THAT(column(log, "IDTPPRODPEDOREV"), ElementsAre("O", "O"));
  EXPECT_GT(number(log, "DTEXECORCA", 0), 46000);
  EXPECT_THAT(rows(statuses("0000000002")), ElementsAre("00|6", "01|3"));
  EXPECT_THAT(lines(decode(call("GetExecOrca", {Value("0001"), Value("0000000099")}))), IsEmpty());
}

TEST_P(ServerExecution, AFailureOfTheDatabaseReachesTheClientAsOneSentenceAndTheLogInFull) {
  sql("DROP TABLE COMPPRODUTO");
  try {
    execute("ExecOrcaComposicaoMat", {kBudget1}, "M");
    ADD_FAILURE() << "no failure";
  } catch (const rpc::RemoteError& e) {
    const std::string text = e.what();
    EXPECT_EQ(text.rfind("Falha interna do servidor de aplicação em ", 0), 0u) << text;
    EXPECT_NE(text.find("; nada foi alterado."), std::string::npos) << text;
    EXPECT_EQ(text.find("COMPPRODUTO"), std::string::npos) << text;
    EXPECT_EQ(text.find("compprodut"), std::string::npos) << text;
  }
  const auto log = logLines();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
    return l.find("method=ExecOrcaComposicaoMat") != std::string::npos &&
           (l.find("COMPPRODUTO") != std::string::npos || l.find("compproduto") != std::string::npos);
  }));
  EXPECT_THAT(rows(statuses("0000000001")), ElementsAre("00|3"));
}

// A PostgreSQL database that sorts texts by Brazilian rules ("a" before "B"), as deployments here do.
TEST(ServerExecutionCollation, BudgetsOfADatabaseSortingByItsOwnRulesAreAllFoundAndExecuted) {
  auto& cluster = support::PgCluster::shared();
  if (!cluster.available()) {
    if (support::postgresRequired()) FAIL() << cluster.skipReason();
    GTEST_SKIP() << cluster.skipReason();
  }
  const std::string name = support::PgCluster::databaseOf(cluster.createDatabase()) + "_ptbr";
  {
    auto admin = db::open(cluster.url("postgres"));
    admin.execScript("CREATE DATABASE " + name +
                     " TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8' LOCALE_PROVIDER icu ICU_LOCALE 'pt-BR'");
  }
  const std::string url = cluster.url(name);
  support::makeFixture(url);
  {
    auto db = db::open(url);
    for (const char* number : {"a000000001", "B000000001"}) {
      db.exec(
          "INSERT INTO ORCAEVENTO (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, IDSITUORCEVE, CDVENDEDOR, CDCLIENTE,"
          " IDSITCLIOREV, DTEVENTO, CDMODPGTO) VALUES ('0001', ?, '00', '3', '0001', '1001', 'C', 46800, '01')",
          number);
      db.exec(
          "INSERT INTO ITEMORCAEVE (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, NRITEMORCEVE, CDPRODUTO, QTITEMORCEVE,"
          " VRITEMORCEVE) VALUES ('0001', ?, '00', '001', '10001', 2, 85)",
          number);
    }
    auto order = db.prepare(
        "SELECT NRORCAEVENTO FROM ORCAEVENTO WHERE NRORCAEVENTO IN ('a000000001', 'B000000001')"
        " ORDER BY NRORCAEVENTO");
    ASSERT_TRUE(order.next());
    ASSERT_EQ(order.getString(0), "a000000001") << "the database does not sort by Brazilian rules";
  }
  oreserver::ServerOptions options;
  options.dbUrl = url;
  options.log = [](std::string_view) {};
  oreserver::Server server(options);
  rpc::Client client;
  client.connect("127.0.0.1", server.port());
  client.login(oreserver::kObjectName, support::kOperator, support::kPassword);
  const auto elements = replyElements(client.call("FecharOrca", {marked({"0001/a000000001/00", "0001/B000000001/00"}),
                                                                 Value("OPER1"), Value(), Value("P"), Value("0001")}));
  EXPECT_EQ(elements[0], Rows{});
  EXPECT_EQ(support::queryRows(url,
                               "SELECT NRORCAEVENTO, IDSITUORCEVE FROM ORCAEVENTO WHERE NRORCAEVENTO IN"
                               " ('a000000001', 'B000000001') ORDER BY NRORCAEVENTO COLLATE \"C\""),
            (Rows{"B000000001|4", "a000000001|4"}));
  client.close();
  server.stop();
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerExecution, ::testing::ValuesIn(support::backends()), support::backendName);

}  // namespace
}  // namespace servertest

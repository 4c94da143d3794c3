// What the screen announces after an execution, always from the key's own execution (its EXECORCAEVE
// rows), so that an order of an older execution is never announced as new: the order of increases made
// because the original was shipped, had production orders or had withdrawals, or the original order that
// was altered in place. And the execution log of a budget number.
#include "execution/Arguments.h"
#include "execution/ExecutionMethods.h"
#include "execution/Results.h"
#include "records/Packets.h"
#include "records/RowFill.h"
#include "server/Records.h"

namespace oreserver {

using namespace execution;

namespace {

constexpr const char* kExecutedOrders =
    "SELECT P.NRPEDIDO FROM EXECORCAEVE E JOIN PEDIDO P ON P.CDFILIAL = E.CDFILIAL AND P.NRPEDIDO = E.NRPEDIDO"
    " WHERE E.CDFILIAL = ? AND E.NRORCAEVENTO = ? AND E.NRSEQORCAEVE = ?";

rpc::Value orderReply(db::Statement& s) {
  vcl::TColumnStore store(records::newOrder());
  if (s.next()) appendRow(store, {vcl::Variant(s.getText(0))});
  return records::packetOf(std::move(store));
}

rpc::Value newOrderReply(std::string_view method, MethodContext& context, const std::vector<rpc::Value>& args,
                         const char* reason) {
  const BudgetKey key = keyArguments(method, args, 3);
  context.requireBranch(key.branch);
  db::Statement s = context.db().prepare(std::string(kExecutedOrders) +
                                         " AND P.NRSEQORCAEVE = E.NRSEQORCAEVE AND P.IDMOTPEDORIG = ?"
                                         " ORDER BY E.DTEXECORCA DESC, P.NRPEDIDO DESC");
  s.bindAll(key.branch, key.number, key.sequence, reason);
  return orderReply(s);
}

}  // namespace

rpc::Value GetExibeNovoPed(MethodContext& context, const std::vector<rpc::Value>& args) {
  return newOrderReply("GetExibeNovoPed", context, args, "E");
}

rpc::Value GetExibpedOP(MethodContext& context, const std::vector<rpc::Value>& args) {
  return newOrderReply("GetExibpedOP", context, args, "O");
}

rpc::Value GetExibeMatPrima(MethodContext& context, const std::vector<rpc::Value>& args) {
  return newOrderReply("GetExibeMatPrima", context, args, "R");
}

rpc::Value GetPed(MethodContext& context, const std::vector<rpc::Value>& args) {
  const BudgetKey key = keyArguments("GetPed", args, 4);
  dateArgument("GetPed", args, 3, "data do evento");
  context.requireBranch(key.branch);
  // The execution's order belongs to another sequence: the original's order, altered in place.
  db::Statement s = context.db().prepare(std::string(kExecutedOrders) +
                                         " AND P.NRSEQORCAEVE <> E.NRSEQORCAEVE"
                                         " ORDER BY E.DTEXECORCA DESC, P.NRPEDIDO DESC");
  s.bindAll(key.branch, key.number, key.sequence);
  return orderReply(s);
}

rpc::Value GetExecOrca(MethodContext& context, const std::vector<rpc::Value>& args) {
  expectArguments("GetExecOrca", args, 2);
  const std::string branch = sizedText("GetExecOrca", args, 0, "filial", 4);
  const std::string number = sizedText("GetExecOrca", args, 1, "número do orçamento", 10);
  context.requireBranch(branch);
  db::Statement s = context.db().prepare(
      "SELECT E.NRSEQORCAEVE, E.IDTPEXECORE, E.DTEXECORCA, E.CDOPERADOR, O.NMOPERADOR, E.CDFILIPROC, E.NRPEDIDO,"
      " E.IDTPPRODPEDOREV FROM EXECORCAEVE E LEFT JOIN OPERADOR O ON O.CDOPERADOR = E.CDOPERADOR"
      " WHERE E.CDFILIAL = ? AND E.NRORCAEVENTO = ? ORDER BY E.NRSEQORCAEVE, E.DTEXECORCA, E.IDTPEXECORE");
  s.bindAll(branch, number);
  vcl::TColumnStore store(records::executionLog());
  records::appendAllRows(store, s);
  return records::packetOf(std::move(store));
}

}  // namespace oreserver

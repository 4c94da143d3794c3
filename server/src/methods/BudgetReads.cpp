// The reads of one budget or one branch: totals, halls, the original budget, the order parameters, and
// the execution parameters.
#include <stdexcept>

#include "filter/BudgetFilter.h"
#include "methods/Errors.h"
#include "methods/BudgetQueries.h"
#include "methods/ReadMethods.h"
#include "records/Packets.h"
#include "records/RowFill.h"
#include "server/Records.h"

namespace oreserver {

namespace {

struct BudgetKey {
  std::string branch, number, sequence;
};

// The count is checked before an argument is read by its index, and the branch before the key is
// handed back, so a caller holding a BudgetKey may query at once. A wrong argument throws
// std::invalid_argument, a branch not granted throws Refusal.
BudgetKey keyArguments(std::string_view method, MethodContext& context, const std::vector<rpc::Value>& args) {
  expectArguments(method, args, 3);
  BudgetKey k{textArgument(method, args, 0, "filial"), textArgument(method, args, 1, "número do orçamento"),
              textArgument(method, args, 2, "sequência")};
  context.requireBranch(k.branch);
  return k;
}

// Takes a statement already bound and reads it to its end into a store of the given layout. No
// rows make a packet without records, not a failure, so a method that needs a row must count for
// itself, as getParamOrcaEve does.
rpc::Value singlePacket(db::Statement& s, const records::Layout& layout) {
  vcl::TColumnStore store(layout);
  records::appendAllRows(store, s);
  return records::packetOf(std::move(store));
}

}  // namespace

rpc::Value getParamOrcaEve(MethodContext& context, const std::vector<rpc::Value>& args) {
  expectArguments("getParamOrcaEve", args, 0);
  db::Statement s = context.db().prepare(
      "SELECT IDGERREQEXECORE, CDPBASEITEM, IDTPPRODPEDOREV, IDORIGPRUNITORE FROM PARAMORCAEVE WHERE CDPARAMORCA = ?");
  // The parameters are read under the fixed key 1, whatever the branch, which is why no branch is
  // asked for or checked.
  s.bind(1, 1);
  vcl::TColumnStore store(records::executionParams());
  records::appendAllRows(store, s);
  if (store.RowCount() == 0) {
    // Without the row every execution would silently take the requisition path.
    throw Refusal("Os parâmetros do orçamento de evento não estão cadastrados.");
  }
  return records::packetOf(std::move(store));
}

rpc::Value GetGeral(MethodContext& context, const std::vector<rpc::Value>& args) {
  const BudgetKey k = keyArguments("GetGeral", context, args);
  db::Connection& db = context.db();
  const SqlCondition where = budgetKeyCondition(k.branch, k.number, k.sequence);
  TotalsAccumulator totals(k.branch);
  // Four reads add to the same accumulator, and budgetTotals() is taken after the last of them;
  // taken earlier it would lack the hall amounts.
  readHeaderAmounts(db, where, totals);
  readItems(db, {where, true}, {}, totals, nullptr);
  readLabour(db, {where, true}, {}, totals, nullptr);
  readHallAmounts(db, where, {}, totals);
  return records::packetOf(totals.budgetTotals());
}

rpc::Value GetSalaoEven(MethodContext& context, const std::vector<rpc::Value>& args) {
  const BudgetKey k = keyArguments("GetSalaoEven", context, args);
  // The left join keeps a row of AGENSALAO whose hall code is missing from SALAOEVEN, with a null
  // NMSALAOEVEN.
  db::Statement s = context.db().prepare(
      "SELECT A.CDSALAOEVEN, S.NMSALAOEVEN, A.IDSITAGENSAL, A.NRRESERSALAO, A.DTVALRESESAL FROM AGENSALAO A"
      " LEFT JOIN SALAOEVEN S ON S.CDSALAOEVEN = A.CDSALAOEVEN"
      " WHERE A.CDFILIAL = ? AND A.NRORCAEVENTO = ? AND A.NRSEQORCAEVE = ?"
      " ORDER BY A.CDSALAOEVEN, A.NRRESERSALAO");
  s.bindAll(k.branch, k.number, k.sequence);
  return singlePacket(s, records::halls());
}

rpc::Value GetOrcaOrig(MethodContext& context, const std::vector<rpc::Value>& args) {
  // keyArguments wants three arguments, so its checks are repeated here for two, in the same
  // order: count, texts, then branch.
  expectArguments("GetOrcaOrig", args, 2);
  const std::string branch = textArgument("GetOrcaOrig", args, 0, "filial");
  const std::string number = textArgument("GetOrcaOrig", args, 1, "número do orçamento");
  context.requireBranch(branch);
  // The original of an amended budget is its first sequence.
  db::Statement s = context.db().prepare(
      "SELECT NRORCAEVENTO, IDSITUORCEVE, DTEVENTO, NRSEQORCAEVE FROM ORCAEVENTO"
      " WHERE CDFILIAL = ? AND NRORCAEVENTO = ? AND NRSEQORCAEVE = ?");
  // The sequence is compared as the text "00": of a number with sequences 00, 01 and 02, only 00
  // comes back.
  s.bindAll(branch, number, "00");
  return singlePacket(s, records::originalBudget());
}

rpc::Value GetTpOperPed(MethodContext& context, const std::vector<rpc::Value>& args) {
  expectArguments("GetTpOperPed", args, 1);
  const std::string branch = textArgument("GetTpOperPed", args, 0, "filial");
  context.requireBranch(branch);
  db::Statement s = context.db().prepare("SELECT IDOBRTPOPPED, CDTIPOOPER FROM PARAMPEDIDO WHERE CDFILIAL = ?");
  // Statement parameters count from 1, the arguments from 0.
  s.bind(1, branch);
  return singlePacket(s, records::orderParams());
}

}  // namespace oreserver

// What the screen asks before executing, so that the operator decides about orders that already exist:
// the production orders of the originals, and how many items an amendment would add where the original
// order can no longer be altered.
#include <set>

#include "execution/Budgets.h"
#include "execution/ExecutionMethods.h"
#include "execution/ExistingOrders.h"
#include "execution/Items.h"
#include "execution/Results.h"
#include "records/Packets.h"
#include "server/Records.h"

namespace oreserver {

using namespace execution;

namespace {

// The production orders of the budget number's orders for the amendment's products or their components.
void productionOrdersOf(Statements& statements, const BudgetKey& key, vcl::TColumnStore& out) {
  db::Statement& s = statements(
      "SELECT O.NRORDPROD, R.CDARVPROD, R.NMPRODUTO, O.NRPEDIDO, O.CDPRODUTO, O.NRSUBORDPROD, O.CDFILIAL,"
      " P.NRORCAEVENTO FROM ORDEMPROD O"
      " JOIN PEDIDO P ON P.CDFILIAL = O.CDFILIAL AND P.NRPEDIDO = O.NRPEDIDO"
      " LEFT JOIN PRODUTO R ON R.CDPRODUTO = O.CDPRODUTO"
      " WHERE O.CDFILIAL = ? AND P.NRORCAEVENTO = ? AND P.IDSITUPEDIDO <> 'C'"
      " AND (O.CDPRODUTO IN (SELECT I.CDPRODUTO FROM ITEMORCAEVE I"
      "        WHERE I.CDFILIAL = ? AND I.NRORCAEVENTO = ? AND I.NRSEQORCAEVE = ?)"
      "  OR O.CDPRODUTO IN (SELECT C.CDPRODCOMP FROM COMPPRODUTO C JOIN ITEMORCAEVE I ON I.CDPRODUTO = C.CDPRODUTO"
      "        WHERE I.CDFILIAL = ? AND I.NRORCAEVENTO = ? AND I.NRSEQORCAEVE = ?))"
      " ORDER BY O.NRORDPROD, O.NRSUBORDPROD");
  s.bindAll(key.branch, key.number, key.branch, key.number, key.sequence, key.branch, key.number, key.sequence);
  while (s.next()) {
    std::vector<vcl::Variant> row;
    for (int c = 0; c < 8; ++c) row.emplace_back(s.getText(c));
    appendRow(out, row);
  }
}

// How many products the amendment would order anew where the existing orders are in `state`, over the
// ways the amendment is not executed yet and its original is.
std::size_t increasedItems(db::Connection& db, const BudgetKey& key, OrderState state) {
  if (key.isOriginal()) return 0;
  Statements statements(db);
  const std::optional<Budget> budget = readBudget(statements, key);
  const std::optional<Budget> original = readBudget(statements, {key.branch, key.number, "00"});
  if (!budget || !original) return 0;
  const std::vector<Item> items = readItems(statements, key, Departments(statements, key.branch));
  std::size_t count = 0;
  for (Way way : {Way::Production, Way::Materials}) {
    const char w = static_cast<char>(way);
    if (budget->executed(w) || !original->executed(w)) continue;
    const ExistingOrders existing = readExistingOrders(statements, key.branch, key.number, way);
    if (existing.state == state) count += increases(wantedPerProduct(items, way), existing).size();
  }
  return count;
}

rpc::Value countReply(std::size_t count) {
  vcl::TColumnStore store(records::increasedItems());
  appendRow(store, {vcl::Variant(std::to_string(count))});
  return records::packetOf(std::move(store));
}

rpc::Value increasedItemsReply(std::string_view method, MethodContext& context, const std::vector<rpc::Value>& args,
                               OrderState state) {
  const BudgetKey key = keyArguments(method, args, 3);
  context.requireBranch(key.branch);
  return countReply(increasedItems(context.db(), key, state));
}

}  // namespace

rpc::Value GetPedidoOp(MethodContext& context, const std::vector<rpc::Value>& args) {
  std::string status;
  const std::vector<BudgetKey> marked = markedWithStatus("GetPedidoOp", args, status);
  std::set<std::string> branches;
  for (const BudgetKey& key : marked) branches.insert(key.branch);
  for (const std::string& branch : branches) context.requireBranch(branch);
  vcl::TColumnStore out(records::productionOrders());
  Statements statements(context.db());
  for (const BudgetKey& key : marked) {
    if (key.isOriginal()) continue;
    const std::optional<Budget> original = readBudget(statements, {key.branch, key.number, "00"});
    if (original && original->status == status) productionOrdersOf(statements, key, out);
  }
  return records::packetOf(std::move(out));
}

rpc::Value GetExpItemNeg(MethodContext& context, const std::vector<rpc::Value>& args) {
  return increasedItemsReply("GetExpItemNeg", context, args, OrderState::Shipped);
}

rpc::Value GetOPItemNeg(MethodContext& context, const std::vector<rpc::Value>& args) {
  return increasedItemsReply("GetOPItemNeg", context, args, OrderState::ProductionOrders);
}

rpc::Value GetMatprimaItemNeg(MethodContext& context, const std::vector<rpc::Value>& args) {
  return increasedItemsReply("GetMatprimaItemNeg", context, args, OrderState::Withdrawals);
}

}  // namespace oreserver

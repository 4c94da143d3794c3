// Requisitions: the production path that asks each production department for the products of the marked
// budgets instead of ordering them. The budget's status does not change; its log row (way "R") keeps a
// budget from being requisitioned twice.
#include <algorithm>
#include <map>

#include "execution/Access.h"
#include "execution/Budgets.h"
#include "execution/ExecutionLog.h"
#include "execution/ExecutionMethods.h"
#include "execution/Items.h"
#include "execution/Numbering.h"
#include "execution/Results.h"
#include "execution/Undo.h"
#include "methods/Errors.h"

namespace oreserver {

using namespace execution;

namespace {

// Per production department, the quantity of each product.
using DepartmentNeeds = std::map<std::string, std::map<std::string, double>>;

void writeRequisitions(db::Connection& db, const Budget& b, const DepartmentNeeds& needs, const ExecutionArguments& a,
                       double moment) {
  db::Statement item = db.prepare(
      "INSERT INTO ITEMREQUISICAO (CDFILIAL, NRREQUISICAO, CDPRODUTO, QTITEMREQ) VALUES (?, ?, ?, ?)");
  for (const auto& [department, products] : needs) {
    const std::string number = nextNumber(db, b.key.branch, kRequisitionSeries);
    db.exec(
        "INSERT INTO REQUISICAO (CDFILIAL, NRREQUISICAO, NRORCAEVENTO, NRSEQORCAEVE, CDDEPTO, DTREQUISICAO,"
        " IDSITREQUISICAO, CDOPERADOR, CDFILIPROC) VALUES (?, ?, ?, ?, ?, ?, 'A', ?, ?)",
        b.key.branch, number, b.key.number, b.key.sequence, department, moment, a.operatorCode, a.processingBranch);
    for (const auto& [product, quantity] : products) item.bindAll(b.key.branch, number, product, quantity).exec();
  }
}

}  // namespace

rpc::Value GeraReqOrcaEve(MethodContext& context, const std::vector<rpc::Value>& args) {
  const ExecutionArguments a = requisitionArguments("GeraReqOrcaEve", args);
  requireExecutionRights(context, "GeraReqOrcaEve", a);
  db::Connection& db = context.db();
  markUndoPoint(db);
  const std::vector<Budget> budgets = lockBudgets(db, a.marked);
  if (budgets.size() != a.marked.size()) {
    for (const BudgetKey& key : a.marked) {
      if (!std::any_of(budgets.begin(), budgets.end(), [&](const Budget& b) { return b.key == key; })) {
        throw Refusal("GeraReqOrcaEve: o orçamento " + key.name() + " não existe na filial " + key.branch +
                      "; nenhuma requisição foi gerada.");
      }
    }
  }
  const double moment = nowOle();
  Results results;
  for (const Budget& b : budgets) {
    if (b.status == "1" || b.status == "7" || b.status == "8") {
      throw Refusal("GeraReqOrcaEve: o orçamento " + b.key.name() + " está " + statusName(b.status) +
                    " e não pode gerar requisição; nenhuma requisição foi gerada.");
    }
    DepartmentNeeds needs;
    bool withoutDepartment = false;
    for (const Item& i : readItems(db, b.key)) {
      if (!i.hasDepartment) {
        results.productWithoutDepartment(i.product, i.treeCode, i.name, b.key.branch);
        withoutDepartment = true;
      } else if (!i.productionDepartment.empty()) {
        needs[i.productionDepartment][i.product] += i.quantity;
      }
    }
    if (withoutDepartment) continue;
    if (needs.empty() || b.executed('R')) {
      results.pending(b.key.number, 'P');
      continue;
    }
    if (results.blocked()) continue;
    writeRequisitions(db, b, needs, a, moment);
    recordExecution(db, {b.key, 'R', moment, a.operatorCode, a.processingBranch, {}, 'R'}, b.status);
  }
  endUndoable(db, results.blocked());
  return results.requisitionReply();
}

}  // namespace oreserver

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
#include "methods/Errors.h"

namespace oreserver {

using namespace execution;

namespace {

// Per production department, the quantity of each product.
using DepartmentNeeds = std::map<std::string, std::map<std::string, double>>;

// Each department gets one requisition under its own number, and each of its products becomes one
// item row. With needs {D1: {P1: 3, P2: 1}, D2: {P1: 2}} this writes two REQUISICAO rows and three
// ITEMREQUISICAO rows.
void writeRequisitions(Statements& statements, Numbers& numbers, const Budget& b, const DepartmentNeeds& needs,
                       const ExecutionArguments& a, double moment) {
  for (const auto& [department, products] : needs) {
    const std::string number = numbers.next(b.key.branch, kRequisitionSeries);
    statements(
        "INSERT INTO REQUISICAO (CDFILIAL, NRREQUISICAO, NRORCAEVENTO, NRSEQORCAEVE, CDDEPTO, DTREQUISICAO,"
        " IDSITREQUISICAO, CDOPERADOR, CDFILIPROC) VALUES (?, ?, ?, ?, ?, ?, 'A', ?, ?)")
        .bindAll(b.key.branch, number, b.key.number, b.key.sequence, department, moment, a.operatorCode,
                 a.processingBranch)
        .exec();
    for (const auto& [product, quantity] : products) {
      statements("INSERT INTO ITEMREQUISICAO (CDFILIAL, NRREQUISICAO, CDPRODUTO, QTITEMREQ) VALUES (?, ?, ?, ?)")
          .bindAll(b.key.branch, number, product, quantity)
          .exec();
    }
  }
}

}  // namespace

rpc::Value GeraReqOrcaEve(MethodContext& context, const std::vector<rpc::Value>& args) {
  const ExecutionArguments a = requisitionArguments("GeraReqOrcaEve", args);
  requireExecutionRights(context, "GeraReqOrcaEve", a);
  db::Connection& db = context.db();
  Statements statements(db);
  Numbers numbers(statements);
  const std::vector<Budget> budgets = lockBudgets(statements, a.marked);
  // A shorter result means that a marked budget was not found. The search then names the first
  // such key for the operator, before anything is written.
  if (budgets.size() != a.marked.size()) {
    for (const BudgetKey& key : a.marked) {
      if (!std::any_of(budgets.begin(), budgets.end(), [&](const Budget& b) { return b.key == key; })) {
        throw Refusal("GeraReqOrcaEve: o orçamento " + key.name() + " não existe na filial " + key.branch +
                      "; nenhuma requisição foi gerada.");
      }
    }
  }
  // Taken once, so that every requisition and log row of the call carries the same moment.
  const double moment = nowOle();
  Results results;
  std::map<std::string, Departments> departments;
  for (const Budget& b : budgets) {
    // One budget in these statuses refuses the whole call, including budgets handled earlier in
    // the loop: the exception leaves before numbers.store().
    if (b.status == "1" || b.status == "7" || b.status == "8") {
      throw Refusal("GeraReqOrcaEve: o orçamento " + b.key.name() + " está " + statusName(b.status) +
                    " e não pode gerar requisição; nenhuma requisição foi gerada.");
    }
    DepartmentNeeds needs;
    bool withoutDepartment = false;
    // The departments of a branch are read once and reused for its other budgets.
    auto known = departments.find(b.key.branch);
    if (known == departments.end())
      known = departments.emplace(b.key.branch, Departments(statements, b.key.branch)).first;
    for (const Item& i : readItems(statements, b.key, known->second)) {
      // The loop goes on after such an item, so the reply lists all the products of the budget
      // that lack a department.
      if (!i.hasDepartment) {
        results.productWithoutDepartment(i.product, i.treeCode, i.name, b.key.branch);
        withoutDepartment = true;
      } else if (!i.productionDepartment.empty()) {
        // Items of the same product add up: lines of 10 and 5 give one requisition item of 15. An
        // item whose production department is empty is left out of the needs.
        needs[i.productionDepartment][i.product] += i.quantity;
      }
    }
    // Must come before the pending test, or a budget whose only items lack a department would also
    // be answered as pending.
    if (withoutDepartment) continue;
    if (needs.empty() || b.executed('R')) {
      results.pending(b.key.number, 'P');
      continue;
    }
    // After a blocking fact nothing more is written, but the remaining budgets are still checked
    // so that their facts reach the same reply.
    if (results.blocked()) continue;
    writeRequisitions(statements, numbers, b, needs, a, moment);
    recordExecution(statements, {b.key, 'R', moment, a.operatorCode, a.processingBranch, {}, 'R'}, b.status);
  }
  // Budgets written before a later one blocked the call are undone here. The numbers they took are
  // stored only when their rows stay.
  if (results.blocked()) {
    context.discardWrites();
  } else {
    numbers.store();
  }
  return results.requisitionReply();
}

}  // namespace oreserver

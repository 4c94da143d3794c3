/*
 * Checks the operator, then the processing branch, then the budgets' branches; the first refusal
 * thrown ends the checks.
 */
#include "execution/Access.h"

#include <set>

#include "methods/Errors.h"

namespace oreserver::execution {

void requireExecutionRights(MethodContext& context, std::string_view method, const ExecutionArguments& args) {
  if (args.operatorCode != context.operatorCode()) {
    throw Refusal(std::string(method) + ": o operador informado (" + args.operatorCode +
                  ") não é o operador desta sessão (" + context.operatorCode() + "); nada foi executado.");
  }
  context.requireBranch(args.processingBranch);
  // The set asks once per distinct branch: 300 budgets of two branches need two checks.
  std::set<std::string> branches;
  for (const BudgetKey& key : args.marked) branches.insert(key.branch);
  for (const std::string& branch : branches) context.requireBranch(branch);
}

}  // namespace oreserver::execution

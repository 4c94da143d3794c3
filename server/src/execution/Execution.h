#pragma once
// Executing the marked budgets one way, in one transaction: the checks of every budget, in key order,
// each budget written as soon as it passes while nothing has blocked the call, and everything undone if
// anything blocked it, so that one answer lists every blocking fact and the database holds all the
// budgets executed or none.
#include <string_view>

#include "execution/Arguments.h"
#include "execution/Results.h"
#include "methods/Method.h"
#include "toolkit/data/ColumnStore.h"

namespace oreserver::execution {

// How products become production orders or withdrawals (the execution parameter IDTPPRODPEDOREV):
// "O" the products themselves, "C" their components, "A" their components with one production order per
// department and event day.
enum class Method : char { Close = 'O', Composition = 'C', Gathered = 'A' };

struct ExecutionOutcome {
  Results results;
  vcl::TColumnStore lines;  // records::orderLines(), each order line written, when asked for
};

ExecutionOutcome executeBudgets(MethodContext& context, std::string_view methodName, const ExecutionArguments& args,
                                Method method, bool keepLines);

// The method of the execution parameters ("O" or anything else but "C" and "A" is Close).
Method parameterMethod(db::Connection& db);

}  // namespace oreserver::execution

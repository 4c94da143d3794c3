#pragma once
// The mark an execution leaves on a budget: its row in EXECORCAEVE (moment, operator, processing branch,
// order, method) and, for ways P and M, the budget's new status.
#include <string>

#include "execution/Arguments.h"
#include "execution/Statements.h"

namespace oreserver::execution {

struct ExecutionRecord {
  BudgetKey key;
  char way = 'P';  // "P", "M" or "R"
  double moment = 0;
  std::string operatorCode, processingBranch, order;
  char method = 'O';  // "O", "C" or "A"; "R" for a requisition
};

// Throws Refusal when the budget already has an execution that way (another session, or another
// server, executed it since the budget was read).
void recordExecution(Statements& statements, const ExecutionRecord& record, const std::string& status);

// "4" for production, "5" for materials, "6" once both are done.
std::string statusAfter(const std::string& status, char way);

// Days since 1899-12-30 for the present moment.
double nowOle();

}  // namespace oreserver::execution

#pragma once
// The budgets an execution works on, read again from the database inside its transaction: on
// PostgreSQL the marked rows are locked first (FOR UPDATE, one key after the other in key order, so two
// executions never wait on each other in a circle), so what is read here is what a concurrent execution
// committed a moment ago; on SQLite the write transaction already excludes every other writer.
#include <optional>
#include <string>
#include <vector>

#include "db/Connection.h"
#include "execution/Arguments.h"
#include "execution/Statements.h"

namespace oreserver::execution {

struct Budget {
  BudgetKey key;
  std::string status;
  double eventDate = 0;
  bool registeredClient = false;
  std::string client, seller, paymentMode, priceList;
  std::string executedWays;  // the ways of its EXECORCAEVE rows ("P", "M", "R")

  bool executed(char way) const;  // by status ("4" P, "5" M, "6" both) or by its log
};

// The marked budgets that exist, in key order, locked for the rest of the transaction.
std::vector<Budget> lockBudgets(Statements& statements, const std::vector<BudgetKey>& keys);
// One budget, not locked.
std::optional<Budget> readBudget(Statements& statements, const BudgetKey& key);

// The text a status code shows ("Pendente", ...).
std::string statusName(const std::string& status);
// The day of a date-time, for comparing event dates.
long eventDay(double date);

}  // namespace oreserver::execution

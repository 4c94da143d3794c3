#pragma once
// Which budgets a list load asks for: the branch and the fifteen filter values of GetOrcaEvento, and
// the SQL condition that selects them. Every value is bound; a list text is split into its codes and
// each code bound on its own.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "rpc/Value.h"

namespace db {
class Statement;
}

namespace oreserver {

using SqlValue = std::variant<std::string, double>;

// A WHERE clause over the budget table (alias O) and the values of its placeholders, in order.
struct SqlCondition {
  std::string sql;
  std::vector<SqlValue> values;

  // Binds the values to the placeholders `first`, first + 1, ...
  void bind(db::Statement& statement, int first = 1) const;
};

struct BudgetFilter {
  std::string branch;
  std::string numberFrom, numberTo;   // empty: no limit
  double eventFrom = 0, eventTo = 0;  // OLE dates; 0: not given
  double validFrom = 0, validTo = 0;
  std::vector<std::string> sellers, clients, serviceTypes, eventTypes, products, labour;  // empty: all
  std::string statusText;                                                                 // as received
  std::string newClientFolded, titleFolded;  // case-folded; empty: no restriction

  // From GetOrcaEvento's sixteen arguments (branch first). Throws std::invalid_argument with a text
  // for the operator when an argument has the wrong kind or a list holds too many codes.
  static BudgetFilter fromArguments(const std::vector<rpc::Value>& args);

  // The budgets of the branch that pass every criterion except the two texts (see passesTexts).
  SqlCondition where(std::string_view dialect) const;

  // The new-client and title criteria compare folded case (vcl::utf8::FoldCase, as the client does),
  // which SQLite's lower() cannot do for accented letters: they are applied to the header rows the
  // query returns.
  bool hasTextCriteria() const { return !newClientFolded.empty() || !titleFolded.empty(); }
  bool passesTexts(std::string_view newClientName, std::string_view title) const;
};

// One budget by its key.
SqlCondition budgetKeyCondition(const std::string& branch, const std::string& number, const std::string& sequence);

}  // namespace oreserver

#pragma once
// The reads behind GetOrcaEvento and GetGeral, over any set of budgets a condition selects: the
// headers, the detail rows of exactly those budgets, and the totals summed from them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/Connection.h"
#include "filter/BudgetFilter.h"
#include "methods/Totals.h"
#include "records/PartWriter.h"
#include "toolkit/data/ColumnStore.h"

namespace oreserver {

// Decides, from a detail row's budget number and sequence, whether its budget is listed; empty keeps
// every row the condition selects.
using BudgetKept = std::function<bool(std::string_view number, std::string_view sequence)>;

// The listed budgets, in the order their headers were sent.
struct ListedBudgets {
  std::vector<std::string> numbers, sequences;
};

// Headers of the budgets the condition selects, in budget order, sent to `out`; `keepHeader` may drop
// rows (the text criteria). Each header kept is declared to `totals`.
ListedBudgets readHeaders(db::Connection& db, const SqlCondition& where, TotalsAccumulator& totals,
                          const std::function<bool(std::string_view newClient, std::string_view title)>& keepHeader,
                          records::PartWriter& out);

// Where the items come from: joined to the budgets the condition selects, or scanned over a range of
// budget numbers of one branch and kept by the listed budgets (no join per item: cheaper when most
// budgets of the range are listed).
struct ItemSource {
  SqlCondition where;  // over O and D (joined) or D alone (scanned)
  bool joinBudgets = true;
};
// A range of budget numbers, as the database orders them; `to` itself is in it only when `toIncluded`.
struct NumberRange {
  std::string from, to;
  bool toIncluded = true;
};
// The range of the numbers of the budgets the condition selects, as the database orders them (so that
// its index serves the scan); empty when it selects none.
std::optional<NumberRange> numberRange(db::Connection& db, const SqlCondition& where);
// The range cut into up to `parts` consecutive ranges at budget numbers taken from `listedNumbers` (the
// listed budgets' numbers in the database's order), each holding about as many listed budgets; read one
// after the other they give the rows of the whole range in its order.
std::vector<NumberRange> splitRange(const NumberRange& range, const std::vector<std::string>& listedNumbers,
                                    std::size_t parts);
// How many budgets of the branch have numbers in the range.
std::int64_t budgetsInRange(db::Connection& db, const std::string& branch, const NumberRange& range);
// How many budgets the condition selects.
std::int64_t budgetsSelected(db::Connection& db, const SqlCondition& where);
// The items of the budgets the condition selects whose numbers lie in the range: joined, or scanned over
// the range of the branch.
ItemSource itemsInRange(const SqlCondition& where, const std::string& branch, const NumberRange& range, bool join);

// The items in the items' key order, sent to `out` when given; the totals are summed either way.
void readItems(db::Connection& db, const ItemSource& source, const BudgetKept& kept, TotalsAccumulator& totals,
               records::PartWriter* out);
void readLabour(db::Connection& db, const SqlCondition& where, const BudgetKept& kept, TotalsAccumulator& totals,
                records::PartWriter* out);
void readHallAmounts(db::Connection& db, const SqlCondition& where, TotalsAccumulator& totals);
void readExternalNotes(db::Connection& db, const SqlCondition& where, const BudgetKept& kept,
                       records::PartWriter& out);
void readInternalNotes(db::Connection& db, const SqlCondition& where, const BudgetKept& kept,
                       records::PartWriter& out);

// Only the amounts of the headers (GetGeral), declared to `totals`.
void readHeaderAmounts(db::Connection& db, const SqlCondition& where, TotalsAccumulator& totals);

}  // namespace oreserver

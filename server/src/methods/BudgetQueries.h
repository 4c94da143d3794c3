#pragma once
// The reads behind GetOrcaEvento and GetGeral, over any set of budgets a condition selects: the
// headers, the detail rows of exactly those budgets, and the totals summed from them.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "db/Connection.h"
#include "filter/BudgetFilter.h"
#include "methods/Totals.h"
#include "toolkit/data/ColumnStore.h"

namespace oreserver {

// Decides, from a detail row's budget number and sequence, whether its budget is listed; empty keeps
// every row the condition selects.
using BudgetKept = std::function<bool(std::string_view number, std::string_view sequence)>;

// Headers of the budgets the condition selects, in budget order; `keepHeader` may drop rows (the text
// criteria). Each header kept is declared to `totals`.
vcl::TColumnStore readHeaders(db::Connection& db, const SqlCondition& where, TotalsAccumulator& totals,
                              const std::function<bool(std::string_view newClient, std::string_view title)>& keepHeader);

// Where the items come from: joined to the budgets the condition selects, or scanned over a range of
// budget numbers of one branch and kept by the listed budgets (no join per item: cheaper when most
// budgets of the range are listed).
struct ItemSource {
  SqlCondition where;  // over O (joined) or D (scanned)
  bool joinBudgets = true;
};
// The range of the numbers of the budgets the condition selects, as the database orders them (so that
// its index serves the scan); empty when it selects none.
std::optional<ItemSource> itemRange(db::Connection& db, const std::string& branch, const SqlCondition& where);
// The range cut into up to `parts` consecutive ranges at budget numbers taken from `listedNumbers` (the
// listed budgets' numbers in the database's order), each holding about as many listed budgets; read one
// after the other they give the rows of the whole range in its order.
std::vector<ItemSource> splitItemRange(const ItemSource& range, const std::vector<std::string_view>& listedNumbers,
                                       std::size_t parts);
// How many budgets of the branch have numbers in the range.
std::int64_t budgetsInRange(db::Connection& db, const ItemSource& range);

// The items, read by one to three connections of one snapshot side by side: each runs the same query and
// fills its own share of the fields (the rows come in the same order, the order being the items' key);
// the first also sums the totals.
vcl::TColumnStore readItems(const std::vector<db::Connection*>& readers, const ItemSource& source,
                            const BudgetKept& kept, TotalsAccumulator& totals);
vcl::TColumnStore readLabour(db::Connection& db, const SqlCondition& where, const BudgetKept& kept,
                             TotalsAccumulator& totals);
void readHallAmounts(db::Connection& db, const SqlCondition& where, TotalsAccumulator& totals);
vcl::TColumnStore readExternalNotes(db::Connection& db, const SqlCondition& where, const BudgetKept& kept);
vcl::TColumnStore readInternalNotes(db::Connection& db, const SqlCondition& where, const BudgetKept& kept);

// Only the amounts of the headers (GetGeral), declared to `totals`.
void readHeaderAmounts(db::Connection& db, const SqlCondition& where, TotalsAccumulator& totals);

}  // namespace oreserver

#pragma once
// The reads behind GetOrcaEvento and GetGeral, over any set of budgets a condition selects: the
// headers, the detail rows of exactly those budgets, and the totals summed from them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "db/Connection.h"
#include "filter/BudgetFilter.h"
#include "methods/HeaderQuery.h"
#include "methods/Totals.h"
#include "records/OrderedNames.h"
#include "records/PartWriter.h"
#include "records/RowFill.h"
#include "toolkit/data/ColumnStore.h"

namespace oreserver {

// Decides, from a detail row's budget number and sequence, whether its budget is listed; empty keeps
// every row the condition selects.
using BudgetKept = std::function<bool(std::string_view number, std::string_view sequence)>;
// Decides from a header's new-client name and title whether it is listed (the text criteria); empty
// keeps every header the condition selects.
using HeaderKept = std::function<bool(std::string_view newClient, std::string_view title)>;

// A range of budget numbers as the database orders them: from `from` included to `to` excluded, an
// absent end being no limit.
struct NumberRange {
  std::optional<std::string> from, to;
};
// The condition narrowed to the range, on the number column given ("O.NRORCAEVENTO", "D.NRORCAEVENTO").
SqlCondition inRange(SqlCondition where, std::string_view column, const NumberRange& range);
// The numbers of the budgets the condition selects, in the database's order.
std::vector<std::string> selectedNumbers(db::Connection& db, const SqlCondition& where);
// `parts` consecutive ranges that together hold every number, cut at numbers taken from `numbers` (in
// the database's order) so that each holds about as many of them; the first and the last are open. One
// range when `numbers` is empty.
std::vector<NumberRange> cutRanges(const std::vector<std::string>& numbers, std::size_t parts);

// The keys of the budgets the condition selects that `keepHeader` keeps, for detail rows read without
// the headers beside them; declared to `declareTo`, when given, in budget order with the amounts their
// totals need.
class ListedKeys {
 public:
  bool contains(std::string_view number, std::string_view sequence) const;
  void add(std::string_view number, std::string_view sequence);

 private:
  std::unordered_set<std::string> keys_;
};
ListedKeys readListedKeys(db::Connection& db, const SqlCondition& where, const HeaderKept& keepHeader,
                          TotalsAccumulator* declareTo = nullptr);

// The same keys read beside detail rows that come in the same order, on SQLite, where the database
// orders texts byte by byte as std::string_view compares them: no set to fill before the first row,
// and each key declared to `declareTo`, when given, as the rows pass it.
class ListedWalk {
 public:
  ListedWalk(db::Connection& db, const SqlCondition& where, const HeaderKept& keepHeader, TotalsAccumulator* declareTo);
  // Whether the budget is listed; asked of budgets in ascending order.
  bool contains(std::string_view number, std::string_view sequence);
  // Declares the keys that no row asked for.
  void finish();

 private:
  // Moves to the next key that keepHeader keeps; false past the last.
  bool advance();
  void declareCurrent();

  db::Statement s_;
  const HeaderKept& keepHeader_;
  TotalsAccumulator* declareTo_;
  bool more_;  // whether the statement is on a key kept
};

// Whether scanning the detail rows of a range (over every budget between its first listed number and its
// last) beats joining them to its budgets: on SQLite when most of those budgets are listed, as `numbers`
// (the list's, in the database's order) tell.
bool worthScanning(db::Connection& db, const std::string& branch, const std::vector<std::string>& numbers,
                   const NumberRange& range);

// Headers of the budgets the condition selects, in budget order, sent to `out`; `keepHeader` may drop
// rows (the text criteria). Each header sent is declared to `declareTo`, when given, with the amounts
// its totals need. With `names`, the reference tables' names come from them instead of joins.
// The key of every header sent goes to `sent`, when given.
void readHeaders(db::Connection& db, const SqlCondition& where, const HeaderKept& keepHeader,
                 TotalsAccumulator* declareTo, records::PartWriter& out, const HeaderNames* names = nullptr,
                 ListedKeys* sent = nullptr);

// Where a record set of detail rows (items, labour, notes) comes from: joined to the budgets the condition
// selects, or scanned over the branch's detail rows (the condition over D alone) and kept by the listed
// keys, which spares a join per row.
struct DetailSource {
  SqlCondition where;  // over O and D (joined) or D alone (scanned)
  bool joinBudgets = true;
  // The products' fields taken from these (readProductNames) rather than joined to every row.
  const records::NamesByKey* products = nullptr;
  // The labour's turn names taken from these (readTurnNamesInOrder) rather than joined to every row.
  const records::KeyedNames* turns = nullptr;
};
// Every product's tree code, name and unit by its code.
records::NamesByKey readProductNames(db::Connection& db);
// The names of the turns `where` selects (over T, the turns), by budget number, sequence and turn, read
// beside a labour read of the same budgets on SQLite (records/OrderedNames.h).
records::OrderedNames readTurnNamesInOrder(db::Connection& db, const SqlCondition& where);

// The detail rows in their key order, sent to `out` when given; the totals are summed either way.
void readItems(db::Connection& db, const DetailSource& source, const BudgetKept& kept, TotalsAccumulator& totals,
               records::PartWriter* out);
void readLabour(db::Connection& db, const DetailSource& source, const BudgetKept& kept, TotalsAccumulator& totals,
                records::PartWriter* out);
void readHallAmounts(db::Connection& db, const SqlCondition& where, const BudgetKept& kept, TotalsAccumulator& totals);
void readExternalNotes(db::Connection& db, const DetailSource& source, const BudgetKept& kept,
                       records::PartWriter& out);
void readInternalNotes(db::Connection& db, const DetailSource& source, const BudgetKept& kept,
                       records::PartWriter& out);

// Only the amounts of the headers (GetGeral), declared to `totals`.
void readHeaderAmounts(db::Connection& db, const SqlCondition& where, TotalsAccumulator& totals);

}  // namespace oreserver

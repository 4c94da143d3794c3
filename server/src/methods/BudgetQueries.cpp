/*
 * Reads budgets and their detail rows from the database, writes them to the parts given and feeds
 * their amounts to the totals. Each query is pieced together from constant fragments around the
 * caller's condition, whose values are then bound. Items, labour and notes go through readDetail,
 * where BudgetRun turns rows sorted by budget into one listing question per budget; hall amounts
 * run the same check in a loop of their own. The answer can come from a set of keys filled
 * beforehand, or from a walk over the listed budgets that advances with the detail rows and so
 * depends on both being in the same order.
 */
#include "methods/BudgetQueries.h"

#include <algorithm>

#include "records/RowFill.h"
#include "server/Records.h"
#include "toolkit/data/SameBytes.h"

namespace oreserver {

namespace {

// Number, then sequence: the same two keys that lead the orders of items, labour and notes, which
// is what lets ListedWalk move through the budgets in step with those rows.
constexpr std::string_view kHeaderOrder = " ORDER BY O.NRORCAEVENTO, O.NRSEQORCAEVE";

// A budget's key, the texts of the text criteria and the amounts its totals need.
constexpr std::string_view kListedSelect =
    "SELECT O.NRORCAEVENTO, O.NRSEQORCAEVE, O.NMCLIEORCEVE, O.DSTITUORCEVE, O.VRDESCORCEVE, O.VRPEACREOREV,"
    " O.VRPEREALOREV FROM ORCAEVENTO O";

// Detail tables joined to the budgets the condition selects.
constexpr std::string_view kBudgetJoin =
    " JOIN ORCAEVENTO O ON O.CDFILIAL = D.CDFILIAL AND O.NRORCAEVENTO = D.NRORCAEVENTO"
    " AND O.NRSEQORCAEVE = D.NRSEQORCAEVE";

// readItems takes its values by position (7, 9, 10, 11, 13 and 14, counted from 0), so a column
// added or moved here must be added or moved in kItemsByProductSelect as well, and in those
// numbers.
constexpr std::string_view kItemsSelect =
    "SELECT D.CDFILIAL, D.NRORCAEVENTO, D.NRSEQORCAEVE, D.NRITEMORCEVE, D.CDPRODUTO, P.CDARVPROD, P.NMPRODUTO,"
    " D.QTITEMORCEVE, P.SGUNIDADE, D.VRITEMORCEVE, D.VRDESCITOREV, D.VRACREITOREV, D.IDITOREVPROD, D.NROPCAITOREV,"
    " D.CDGRTOTAPROD FROM ITEMORCAEVE D";
// The same columns with placeholders for the product's fields, taken from the products read into memory.
constexpr std::string_view kItemsByProductSelect =
    "SELECT D.CDFILIAL, D.NRORCAEVENTO, D.NRSEQORCAEVE, D.NRITEMORCEVE, D.CDPRODUTO, NULL AS CDARVPROD,"
    " NULL AS NMPRODUTO, D.QTITEMORCEVE, NULL AS SGUNIDADE, D.VRITEMORCEVE, D.VRDESCITOREV,"
    " D.VRACREITOREV, D.IDITOREVPROD, D.NROPCAITOREV, D.CDGRTOTAPROD FROM ITEMORCAEVE D";
// The code comes first as the key, so the places in kProductFields count from the column after it:
// CDARVPROD is column 1 here but place 0 there.
constexpr std::string_view kProductNames = "SELECT CDPRODUTO, CDARVPROD, NMPRODUTO, SGUNIDADE FROM PRODUTO";
// The product's fields of a detail row, each with its place among the names kProductNames reads by code.
constexpr std::pair<std::string_view, std::size_t> kProductFields[] = {
    {"CDARVPROD", 0}, {"NMPRODUTO", 1}, {"SGUNIDADE", 2}};
constexpr std::string_view kItemsOrder = " ORDER BY D.NRORCAEVENTO, D.NRSEQORCAEVE, D.NRITEMORCEVE";

// A left join, so a labour row whose turn has no row in TURNOORCAEVE still comes, with a null
// DSTURNO, and its amount still reaches the totals.
constexpr std::string_view kTurnJoin =
    " LEFT JOIN TURNOORCAEVE T ON T.CDFILIAL = D.CDFILIAL AND T.NRORCAEVENTO = D.NRORCAEVENTO"
    " AND T.NRSEQORCAEVE = D.NRSEQORCAEVE AND T.NRTURNO = D.NRTURNO";
// Left for the same reason: an inner join would drop the detail rows whose product is not in
// PRODUTO, and their amounts with them.
constexpr std::string_view kProductJoin = " LEFT JOIN PRODUTO P ON P.CDPRODUTO = D.CDPRODUTO";
constexpr std::string_view kLabourOrder = " ORDER BY D.NRORCAEVENTO, D.NRSEQORCAEVE, D.NRTURNO, D.CDPRODUTO";
// A budget's turns in the labour's order, keyed by the first three columns of it.
constexpr std::string_view kTurnNames =
    "SELECT T.NRORCAEVENTO, T.NRSEQORCAEVE, T.NRTURNO, T.DSTURNO FROM TURNOORCAEVE T";
constexpr std::string_view kTurnOrder = " ORDER BY T.NRORCAEVENTO, T.NRSEQORCAEVE, T.NRTURNO";
constexpr std::string_view kTurnKey[] = {"NRORCAEVENTO", "NRSEQORCAEVE", "NRTURNO"};

constexpr std::string_view kHallAmountsSelect = "SELECT D.NRORCAEVENTO, D.NRSEQORCAEVE, D.VRAGENSALAO FROM AGENSALAO D";

constexpr std::string_view kExternalNotesSelect =
    "SELECT D.CDFILIAL, D.NRORCAEVENTO, D.NRSEQORCAEVE, D.TXOBSEXTOREV FROM OBSEXTORCAEVE D";
constexpr std::string_view kNotesOrder = " ORDER BY D.NRORCAEVENTO, D.NRSEQORCAEVE";

constexpr std::string_view kInternalNotesSelect =
    "SELECT D.CDFILIAL, D.NRORCAEVENTO, D.NRSEQORCAEVE, D.CDDEPTO, DP.NMDEPTO, D.TXOBSINTOREV FROM OBSINTORCAEVE D";
constexpr std::string_view kInternalNotesJoin = " LEFT JOIN DEPARTAMENTO DP ON DP.CDDEPTO = D.CDDEPTO";
constexpr std::string_view kInternalNotesOrder = " ORDER BY D.NRORCAEVENTO, D.NRSEQORCAEVE, D.CDDEPTO";

// Adds no separators, so each fragment that follows another has to begin with its own space; an
// empty part leaves no trace, which is how optional joins and orders are left out.
std::string join(std::initializer_list<std::string_view> parts) {
  std::string sql;
  for (auto p : parts) sql += p;
  return sql;
}

// The labour's columns, with placeholders for the fields taken from memory: the product's (as the items'
// are) and the turn's name.
std::string labourSelect(bool productsInMemory, bool turnsInMemory) {
  // The sequence is column 0 and the number column 2, unlike in the other detail queries. The NULL
  // placeholders hold the positions still, so readLabour finds CDGRTOTAPROD at 9 and VRCOBRMOBRA
  // at 10 in every variant.
  return join({"SELECT D.NRSEQORCAEVE, D.CDFILIAL, D.NRORCAEVENTO, D.NRTURNO, ",
               turnsInMemory ? "NULL AS DSTURNO" : "T.DSTURNO",
               productsInMemory ? ", NULL AS CDARVPROD, NULL AS NMPRODUTO" : ", P.CDARVPROD, P.NMPRODUTO",
               ", D.CDPRODUTO, D.QTPRODMOBRA, D.CDGRTOTAPROD, D.VRCOBRMOBRA, D.VRPAGOMOBRA, ",
               productsInMemory ? "NULL AS SGUNIDADE" : "P.SGUNIDADE", " FROM MOBRAORCAEVE D"});
}

// The constant fragments hold no `?`, so the markers in the text are those of `where.sql` alone
// and the condition's values match them one for one.
db::Statement prepared(db::Connection& db, const std::string& sql, const SqlCondition& where) {
  db::Statement s = db.prepare(sql);
  where.bind(s);
  return s;
}

// A null amount counts as zero in the totals.
double amount(const db::Statement& s, int column) { return s.isNull(column) ? 0.0 : s.getDouble(column); }

// The budget of a row of kListedSelect declared with its amounts.
void declareListed(const db::Statement& s, TotalsAccumulator& totals) {
  totals.declareBudget(s.getText(0), s.getText(1), amount(s, 4), amount(s, 5), amount(s, 6));
}

// The join of a source's detail rows to their budgets, when it has one.
std::string_view budgetJoin(const DetailSource& source) {
  return source.joinBudgets ? kBudgetJoin : std::string_view();
}

// Detail rows come budget by budget: each row is checked against the previous row's budget, and whether
// a budget is kept is asked once, on its first row.
class BudgetRun {
 public:
  explicit BudgetRun(const BudgetKept& kept) : kept_(kept) {}
  void moveTo(std::string_view number, std::string_view sequence) {
    // `known_` tells "no row yet" from a budget with an empty key, which would otherwise equal the
    // empty initial strings and never start.
    started_ = !known_ || !vcl::SameBytes(number, number_) || !vcl::SameBytes(sequence, sequence_);
    // Later rows of the same budget keep the answer given on its first row. Asking again would be
    // wrong as well as slower: a ListedWalk has already moved past the key it matched and could
    // answer false.
    if (!started_) return;
    // Copied because the views belong to the current row, while the key has to last until the next
    // one is compared with it.
    number_.assign(number);
    sequence_.assign(sequence);
    known_ = true;
    keep_ = !kept_ || kept_(number, sequence);
  }
  // Whether the current row is its budget's first.
  bool started() const { return started_; }
  bool kept() const { return keep_; }
  const std::string& number() const { return number_; }
  const std::string& sequence() const { return sequence_; }

 private:
  // Held by reference, so the function must outlive the run.
  const BudgetKept& kept_;
  std::string number_, sequence_;
  bool known_ = false, started_ = false, keep_ = true;
};

// A row's values by column, as the totals and the budget checks read them: from the statement, or from
// the part the row was just filled into (sparing the database a second fetch of each value).
class StatementRow {
 public:
  explicit StatementRow(const db::Statement& s) : s_(s) {}
  std::string_view text(int column) const { return s_.getText(column); }
  double amount(int column) const { return oreserver::amount(s_, column); }

 private:
  const db::Statement& s_;
};

// Readable only between fillRow and the commitRow or discardRow that ends the row. It takes the
// same column numbers as StatementRow, so the callbacks of readDetail work with either.
class FilledRow {
 public:
  explicit FilledRow(const records::ColumnBlocks& blocks) : blocks_(blocks) {}
  std::string_view text(int column) const { return blocks_.pendingBytes(static_cast<std::size_t>(column)); }
  double amount(int column) const { return blocks_.pendingNumber(static_cast<std::size_t>(column)); }

 private:
  const records::ColumnBlocks& blocks_;
};

// Sends the rows of a detail query whose budget number and sequence are in the given columns to `out`
// (when given), handing each kept row to `also` with its budget.
template <class Also>
void readDetail(db::Statement& s, const records::Layout& layout, int numberColumn, int sequenceColumn,
                const BudgetKept& kept, records::PartWriter* out, Also&& also) {
  BudgetRun budget(kept);
  bool checked = false;
  while (s.next()) {
    // The check waits for the first row, so a query that returns nothing is not checked.
    if (!checked) {
      records::checkColumns(layout, s);
      checked = true;
    }
    // With no part to fill, values come straight from the statement and the rows serve the totals
    // alone.
    if (!out) {
      const StatementRow row(s);
      budget.moveTo(row.text(numberColumn), row.text(sequenceColumn));
      if (budget.kept()) also(row, budget);
      continue;
    }
    // The row is filled before it is judged, since its key is read back from the filled values; a
    // row of an unlisted budget is then discarded.
    out->fillRow(s);
    const FilledRow row(out->columns());
    budget.moveTo(row.text(numberColumn), row.text(sequenceColumn));
    if (!budget.kept()) {
      out->discardRow();
      continue;
    }
    // Must come before commitRow, as `row` reads the pending values.
    also(row, budget);
    out->commitRow();
  }
  // Runs even when no row was kept.
  if (out) out->finish();
}

// A detail query over D as the source says: joined to the budgets or not, its product's fields joined
// or, with products in memory and a part to fill, NULL placeholders that `out` fills from them by the
// row's product code.
std::string detailSql(const DetailSource& source, records::PartWriter* out, const records::Layout& layout,
                      std::string_view select, std::string_view byProductSelect, std::string_view joins,
                      std::string_view order) {
  // Without a part nothing would fill the placeholders, so the joined form of the query is used
  // even when products are in memory.
  const bool inMemory = source.products && out;
  if (inMemory) {
    const auto code = static_cast<std::size_t>(records::indexOf(layout, "CDPRODUTO"));
    for (const auto& [field, value] : kProductFields) {
      // Registered before any row is filled: the field at this index gets its value from the
      // products, by the code in the row's CDPRODUTO column.
      out->reads().lookUp(static_cast<std::size_t>(records::indexOf(layout, field)), *source.products, value, {code});
    }
  }
  // The joins must precede the condition, which may name O and carries the WHERE, and the order
  // comes last.
  return join({inMemory ? byProductSelect : select, budgetJoin(source), joins,
               inMemory ? std::string_view() : kProductJoin, source.where.sql, order});
}

// The separator keeps different pairs apart: without it, "1" with "23" and "12" with "3" would
// both give "123".
std::string keyText(std::string_view number, std::string_view sequence) {
  std::string k(number);
  k += '\x1f';
  k += sequence;
  return k;
}

}  // namespace

// `where` must already hold a WHERE clause, since each end is added with AND. It is taken by
// value, so the caller's condition stays as it was and can be narrowed again to another range.
SqlCondition inRange(SqlCondition where, std::string_view column, const NumberRange& range) {
  // From "0100" to "0200" adds " AND col >= ? AND col < ?" and the values "0100", "0200" in that
  // order. The new markers go at the end of the text just as the values go at the end of the list,
  // which keeps them paired.
  for (const auto& [end, op] : {std::pair{&range.from, " >= ?"}, std::pair{&range.to, " < ?"}}) {
    if (!*end) continue;
    where.sql += " AND ";
    where.sql += column;
    where.sql += op;
    where.values.emplace_back(**end);
  }
  return where;
}

std::vector<std::string> selectedNumbers(db::Connection& db, const SqlCondition& where) {
  // A number comes once per sequence, not once in all, so cutRanges weighs budgets and
  // worthScanning compares like with like.
  db::Statement s =
      prepared(db, join({"SELECT O.NRORCAEVENTO FROM ORCAEVENTO O", where.sql, " ORDER BY O.NRORCAEVENTO"}), where);
  std::vector<std::string> numbers;
  while (s.next()) numbers.emplace_back(s.getText(0));
  return numbers;
}

// Ten numbers in three parts are cut at indexes 10*1/3 = 3 and 10*2/3 = 6, giving ranges of 3, 3
// and 4. With `parts` 0 or 1 the single open range is returned.
std::vector<NumberRange> cutRanges(const std::vector<std::string>& numbers, std::size_t parts) {
  std::vector<NumberRange> ranges(1);
  for (std::size_t k = 1; k < parts && !numbers.empty(); ++k) {
    // A number cut at twice (one with several sequences, or a short list) leaves an empty range between.
    const std::string& cut = numbers[numbers.size() * k / parts];
    // The cut closes one range and opens the next, so no number falls between two ranges or into
    // both, and all sequences of a number stay in the same range.
    ranges.back().to = cut;
    ranges.push_back({cut, std::nullopt});
  }
  return ranges;
}

bool ListedKeys::contains(std::string_view number, std::string_view sequence) const {
  return keys_.contains(keyText(number, sequence));
}

void ListedKeys::add(std::string_view number, std::string_view sequence) { keys_.insert(keyText(number, sequence)); }

ListedKeys readListedKeys(db::Connection& db, const SqlCondition& where, const HeaderKept& keepHeader,
                          TotalsAccumulator* declareTo) {
  // The order is asked for only when declaring; the set of keys has no use for it.
  db::Statement s =
      prepared(db, join({kListedSelect, where.sql, declareTo ? kHeaderOrder : std::string_view()}), where);
  ListedKeys keys;
  while (s.next()) {
    if (keepHeader && !keepHeader(s.getText(2), s.getText(3))) continue;
    keys.add(s.getText(0), s.getText(1));
    if (declareTo) declareListed(s, *declareTo);
  }
  return keys;
}

// The members are initialised in the order the class declares them, and `more_` must stay last
// because advance() uses the statement and `keepHeader_`. `keepHeader` is kept by reference and
// must outlive the walk.
ListedWalk::ListedWalk(db::Connection& db, const SqlCondition& where, const HeaderKept& keepHeader,
                       TotalsAccumulator* declareTo)
    : s_(prepared(db, join({kListedSelect, where.sql, kHeaderOrder}), where)),
      keepHeader_(keepHeader),
      declareTo_(declareTo),
      more_(advance()) {}

// Headers that fail the text criteria are passed over here, so they are neither matched nor
// declared.
bool ListedWalk::advance() {
  while (s_.next()) {
    if (!keepHeader_ || keepHeader_(s_.getText(2), s_.getText(3))) return true;
  }
  return false;
}

void ListedWalk::declareCurrent() {
  if (declareTo_) declareListed(s_, *declareTo_);
}

// A merge of two sorted lists. With 1/1 and 3/1 listed, asking for 2/1 declares 1/1, stops at 3/1
// and answers false; asking for 3/1 next answers true. Keys passed are gone, so a budget asked for
// out of order would be reported as not listed.
bool ListedWalk::contains(std::string_view number, std::string_view sequence) {
  while (more_) {
    const int byNumber = s_.getText(0).compare(number);
    const int order = byNumber != 0 ? byNumber : s_.getText(1).compare(sequence);
    // The listed key lies beyond the one asked for, so it stays current for a later question.
    if (order > 0) return false;
    // Declared before advance() moves the statement off its row. This covers the smaller keys too:
    // listed budgets that have no detail rows but whose header amounts still count.
    declareCurrent();
    more_ = advance();
    if (order == 0) return true;
  }
  return false;
}

// To be called once the detail rows have ended; otherwise listed budgets after the last one asked
// for would be missing from the totals.
void ListedWalk::finish() {
  for (; more_; more_ = advance()) declareCurrent();
}

bool worthScanning(db::Connection& db, const std::string& branch, const std::vector<std::string>& numbers,
                   const NumberRange& range) {
  // The binary searches need `numbers` sorted as std::string compares, byte by byte.
  const auto first = range.from ? std::lower_bound(numbers.begin(), numbers.end(), *range.from) : numbers.begin();
  const auto end = range.to ? std::lower_bound(first, numbers.end(), *range.to) : numbers.end();
  // Also guards `*first` and `*(end - 1)` below, which need at least one number.
  if (first == end) return false;
  db::Statement s =
      db.prepare("SELECT COUNT(*) FROM ORCAEVENTO WHERE CDFILIAL = ? AND NRORCAEVENTO >= ? AND NRORCAEVENTO <= ?");
  s.bindAll(branch, *first, *(end - 1));
  // True when at least half the branch's budgets in that span are listed: 5 listed out of 10 gives
  // 10 >= 10 and a scan, 4 gives 8 >= 10 and a join.
  return s.next() && (end - first) * 2 >= s.getInt64(0);
}

void readHeaders(db::Connection& db, const SqlCondition& where, const HeaderKept& keepHeader,
                 TotalsAccumulator* declareTo, records::PartWriter& out, const HeaderNames* names, ListedKeys* sent) {
  // The lookups have to be in place before the first row is filled.
  if (names) names->lookUpIn(out.reads());
  db::Statement s = prepared(db, join({headerSelect(names != nullptr), where.sql, kHeaderOrder}), where);
  // Positions are found by field name, as the select is built by headerSelect; checkColumns then
  // compares the statement with this layout.
  const auto& layout = records::budgetHeader();
  const int number = records::indexOf(layout, "NRORCAEVENTO"), sequence = records::indexOf(layout, "NRSEQORCAEVE");
  const int newClient = records::indexOf(layout, "NMCLIEORCEVE"), title = records::indexOf(layout, "DSTITUORCEVE");
  const int discount = records::indexOf(layout, "VRDESCORCEVE"), surcharge = records::indexOf(layout, "VRPEACREOREV");
  const int realised = records::indexOf(layout, "VRPEREALOREV");
  bool checked = false;
  while (s.next()) {
    if (!checked) {
      records::checkColumns(layout, s);
      checked = true;
    }
    out.fillRow(s);
    const FilledRow row(out.columns());
    // Decided before anything is recorded, so a dropped header is neither declared nor added to
    // `sent`.
    if (keepHeader && !keepHeader(row.text(newClient), row.text(title))) {
      out.discardRow();
      continue;
    }
    if (declareTo) {
      declareTo->declareBudget(row.text(number), row.text(sequence), row.amount(discount), row.amount(surcharge),
                               row.amount(realised));
    }
    // Reads the pending row, hence before commitRow.
    if (sent) sent->add(row.text(number), row.text(sequence));
    out.commitRow();
  }
  out.finish();
}

// Applies no text criteria: every header that `where` selects is declared, in whatever order the
// database returns them.
void readHeaderAmounts(db::Connection& db, const SqlCondition& where, TotalsAccumulator& totals) {
  db::Statement s = prepared(db, join({kListedSelect, where.sql}), where);
  while (s.next()) declareListed(s, totals);
}

void readItems(db::Connection& db, const DetailSource& source, const BudgetKept& kept, TotalsAccumulator& totals,
               records::PartWriter* out) {
  const auto& layout = records::budgetItems();
  db::Statement s =
      prepared(db, detailSql(source, out, layout, kItemsSelect, kItemsByProductSelect, {}, kItemsOrder), source.where);
  std::size_t place = 0;
  readDetail(s, layout, 1, 2, kept, out, [&](const auto& row, const BudgetRun& budget) {
    // The place is looked up once per budget and reused for its other rows. The first row of a
    // kept budget always gets here, because keeping is decided on that row.
    if (budget.started()) place = totals.place(budget.number(), budget.sequence());
    // Quantity times unit value, less the discount, plus the surcharge: 3 at 10.00 with 5.00 off
    // and 2.00 added gives 27.00.
    const double line = row.amount(7) * row.amount(9) - row.amount(10) + row.amount(11);
    totals.addItem(place, row.text(13), row.text(14), line);
  });
}

records::NamesByKey readProductNames(db::Connection& db) {
  db::Statement s = db.prepare(kProductNames);
  return records::NamesByKey(s);
}

// The first three columns form the key, which leaves DSTURNO as value 0, the place readLabour
// looks up.
records::OrderedNames readTurnNamesInOrder(db::Connection& db, const SqlCondition& where) {
  return records::OrderedNames(prepared(db, join({kTurnNames, where.sql, kTurnOrder}), where), std::size(kTurnKey));
}

void readLabour(db::Connection& db, const DetailSource& source, const BudgetKept& kept, TotalsAccumulator& totals,
                records::PartWriter* out) {
  const auto& layout = records::labour();
  const bool turnsInMemory = source.turns && out;
  if (turnsInMemory) {
    std::vector<std::size_t> key;
    // The key columns are listed in kTurnKey's order, the same as the order of the columns that
    // key the turn names.
    for (std::string_view field : kTurnKey) key.push_back(static_cast<std::size_t>(records::indexOf(layout, field)));
    out->reads().lookUp(static_cast<std::size_t>(records::indexOf(layout, "DSTURNO")), *source.turns, 0, key);
  }
  db::Statement s =
      prepared(db,
               detailSql(source, out, layout, labourSelect(false, turnsInMemory), labourSelect(true, turnsInMemory),
                         turnsInMemory ? std::string_view() : kTurnJoin, kLabourOrder),
               source.where);
  std::size_t place = 0;
  // Number in column 2 and sequence in column 0, as labourSelect lays them out.
  readDetail(s, layout, 2, 0, kept, out, [&](const auto& row, const BudgetRun& budget) {
    if (budget.started()) place = totals.place(budget.number(), budget.sequence());
    // The total takes VRCOBRMOBRA; VRPAGOMOBRA, in column 11, is sent with the row but not summed.
    totals.addLabour(place, row.text(9), row.amount(10));
  });
}

// Always joins the budgets, so `where` may name O. The query sets no order, so `kept` must be able
// to answer for budgets in any order, and a budget whose rows come apart is asked about again.
void readHallAmounts(db::Connection& db, const SqlCondition& where, const BudgetKept& kept, TotalsAccumulator& totals) {
  db::Statement s = prepared(db, join({kHallAmountsSelect, kBudgetJoin, where.sql}), where);
  BudgetRun budget(kept);
  std::size_t place = 0;
  while (s.next()) {
    budget.moveTo(s.getText(0), s.getText(1));
    if (!budget.kept()) continue;
    if (budget.started()) place = totals.place(budget.number(), budget.sequence());
    totals.addHall(place, amount(s, 2));
  }
}

void readExternalNotes(db::Connection& db, const DetailSource& source, const BudgetKept& kept,
                       records::PartWriter& out) {
  db::Statement s =
      prepared(db, join({kExternalNotesSelect, budgetJoin(source), source.where.sql, kNotesOrder}), source.where);
  // Notes carry no amounts, so the callback does nothing and the kept rows are just written out.
  readDetail(s, records::externalNotes(), 1, 2, kept, &out, [](auto&&...) {});
}

void readInternalNotes(db::Connection& db, const DetailSource& source, const BudgetKept& kept,
                       records::PartWriter& out) {
  // The budgets' join goes in before the department's, and the department's is left, so a note
  // whose CDDEPTO has no match is still sent, with a null name.
  db::Statement s = prepared(
      db, join({kInternalNotesSelect, budgetJoin(source), kInternalNotesJoin, source.where.sql, kInternalNotesOrder}),
      source.where);
  readDetail(s, records::internalNotes(), 1, 2, kept, &out, [](auto&&...) {});
}

}  // namespace oreserver

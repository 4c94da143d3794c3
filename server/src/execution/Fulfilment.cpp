/*
 * Turns order lines into needs, then merges, numbers and inserts them as production orders or
 * withdrawals. fulfil() collects needs in needs_, and write() sorts them, has rows() assign
 * document indexes, draws the real numbers and inserts. Gathered needs stay in needs_ across calls
 * until finish(), so without that last call they are not written; the other breakdowns write at
 * the end of each fulfil().
 */
#include "execution/Fulfilment.h"

#include <algorithm>
#include <tuple>

#include "execution/Budgets.h"
#include "execution/Numbering.h"

namespace oreserver::execution {

namespace {

// NRSUBORDPROD holds one character: a production order takes up to 35 sub-orders, and a department
// with more continues on a production order of its own.
constexpr std::string_view kSubOrders = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

// Each product is queried once, and an empty composition is remembered too. The returned reference
// stays valid while others are added, because map entries do not move.
const std::vector<std::pair<std::string, double>>& Fulfilment::composition(Statements& statements,
                                                                           const std::string& product) {
  auto it = compositions_.find(product);
  if (it != compositions_.end()) return it->second;
  std::vector<std::pair<std::string, double>> parts;
  db::Statement& s =
      statements("SELECT CDPRODCOMP, QTCOMPPROD FROM COMPPRODUTO WHERE CDPRODUTO = ? ORDER BY CDPRODCOMP");
  s.bind(1, product);
  while (s.next()) parts.emplace_back(s.getString(0), s.getDouble(1));
  return compositions_.emplace(product, std::move(parts)).first->second;
}

void Fulfilment::fulfil(Statements& statements, const BudgetKey& budget, const std::string& order, double eventDate,
                        const std::vector<OrderLine>& lines) {
  // The group keeps orders apart unless gathered, when all orders of an event day share it; the
  // letter keeps days and order numbers from matching.
  const std::string group =
      breakdown_ == Breakdown::GatheredComponents ? "D" + std::to_string(eventDay(eventDate)) : "O" + order;
  // An empty list sends the Products breakdown down the same path as a product without components:
  // the product itself is needed.
  static const std::vector<std::pair<std::string, double>> itself;
  for (const OrderLine& line : lines) {
    const auto& parts = breakdown_ == Breakdown::Products ? itself : composition(statements, line.product);
    if (parts.empty()) {
      needs_.push_back({budget, order, line.department, line.product, line.quantity, group});
      continue;
    }
    for (const auto& [component, perUnit] : parts) {
      // 3 units of a product that takes 0.25 of a component need 0.75 of it.
      needs_.push_back({budget, order, line.department, component, line.quantity * perUnit, group});
    }
  }
  if (breakdown_ != Breakdown::GatheredComponents) write(statements);
}

// Outside the gathered breakdown nothing is left by now, and write() returns at once.
void Fulfilment::finish(Statements& statements) { write(statements); }

// Needs must already be sorted by write(), since only neighbours are merged or share a document.
// The rows point into needs_, which must not change while they are in use.
std::vector<Fulfilment::Row> Fulfilment::rows() const {
  std::vector<Row> out;
  std::size_t sub = 0;
  for (std::size_t i = 0; i < needs_.size();) {
    const Need& n = needs_[i];
    double quantity = 0;
    std::size_t j = i;
    auto sameRow = [&](const Need& m) {
      return m.budget.branch == n.budget.branch && m.group == n.group && m.department == n.department &&
             m.order == n.order && m.product == n.product;
    };
    for (; j < needs_.size() && sameRow(needs_[j]); ++j) quantity += needs_[j].quantity;
    if (way_ == Way::Production) {
      // A production order per branch, group and department, continued when its sub-orders run out.
      const Need* previous = out.empty() ? nullptr : out.back().need;
      // sub is the position of the next sub-order character, so a full document fails this test.
      // With 36 rows in one department, the first 35 take '1' to 'Z' of one document and the last
      // takes '1' of the next.
      const bool sameDocument = previous && previous->budget.branch == n.budget.branch && previous->group == n.group &&
                                previous->department == n.department && sub < kSubOrders.size();
      if (!sameDocument) sub = 0;
      out.push_back({&n, quantity, out.empty() ? 0 : out.back().document + (sameDocument ? 0 : 1), kSubOrders[sub++]});
    } else {
      // A withdrawal per order.
      const Need* previous = out.empty() ? nullptr : out.back().need;
      // Department and group play no part here: a new document starts only when the branch or
      // order changes.
      const bool sameDocument = previous && previous->budget.branch == n.budget.branch && previous->order == n.order;
      out.push_back({&n, quantity, out.empty() ? 0 : out.back().document + (sameDocument ? 0 : 1), ' '});
    }
    i = j;
  }
  return out;
}

void Fulfilment::write(Statements& statements) {
  if (needs_.empty()) return;
  if (way_ == Way::Production) {
    // Branch, group and department come first so that a document's rows are adjacent; order and
    // product follow so that equal needs meet and are summed.
    std::stable_sort(needs_.begin(), needs_.end(), [](const Need& a, const Need& b) {
      return std::tie(a.budget.branch, a.group, a.department, a.order, a.product) <
             std::tie(b.budget.branch, b.group, b.department, b.order, b.product);
    });
  } else {
    std::stable_sort(needs_.begin(), needs_.end(), [](const Need& a, const Need& b) {
      return std::tie(a.budget.branch, a.order, a.product) < std::tie(b.budget.branch, b.order, b.product);
    });
  }
  const std::vector<Row> rows = this->rows();
  // The numbers of each branch's documents, taken at once.
  std::vector<std::string> numbers;
  const char* series = way_ == Way::Production ? kProductionSeries : kWithdrawalSeries;
  for (std::size_t i = 0; i < rows.size();) {
    std::size_t j = i;
    while (j < rows.size() && rows[j].need->budget.branch == rows[i].need->budget.branch) ++j;
    // Document indexes run on without gaps across branches. If branch A has 0 to 2 and B has 3 and
    // 4, this takes 3 numbers and then 2, and numbers[3] is B's first.
    const long long count = static_cast<long long>(rows[j - 1].document - rows[i].document + 1);
    const long long first = numbers_.take(rows[i].need->budget.branch, series, count);
    for (long long k = 0; k < count; ++k) numbers.push_back(numberText(first + k));
    i = j;
  }
  if (way_ == Way::Production) {
    // The status is the literal 'A' among the placeholders, so the values added skip that column.
    insertRows(statements,
               "INSERT INTO ORDEMPROD (CDFILIAL, NRORDPROD, NRSUBORDPROD, NRPEDIDO, CDPRODUTO, QTORDPROD, CDDEPTO,"
               " DTORDPROD, IDSITORDPROD, NRORCAEVENTO, NRSEQORCAEVE, CDOPERADOR) VALUES",
               "?, ?, ?, ?, ?, ?, ?, ?, 'A', ?, ?, ?", rows.size(), [&](Binder& b, std::size_t i) {
                 const Need& n = *rows[i].need;
                 b.add(n.budget.branch, numbers[rows[i].document], std::string(1, rows[i].subOrder), n.order, n.product,
                       rows[i].quantity, n.department, moment_, n.budget.number, n.budget.sequence, operator_);
               });
  } else {
    insertRows(statements,
               "INSERT INTO RETIRADAEST (CDFILIAL, NRRETIRADA, CDPRODUTO, NRPEDIDO, QTRETIRADA, CDDEPTO, DTRETIRADA,"
               " CDOPERADOR) VALUES",
               "?, ?, ?, ?, ?, ?, ?, ?", rows.size(), [&](Binder& b, std::size_t i) {
                 const Need& n = *rows[i].need;
                 b.add(n.budget.branch, numbers[rows[i].document], n.product, n.order, rows[i].quantity, n.department,
                       moment_, operator_);
               });
  }
  // Cleared only after the inserts, because the rows point to these needs.
  needs_.clear();
}

}  // namespace oreserver::execution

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

const std::vector<std::pair<std::string, double>>& Fulfilment::composition(db::Connection& db,
                                                                           const std::string& product) {
  auto it = compositions_.find(product);
  if (it != compositions_.end()) return it->second;
  std::vector<std::pair<std::string, double>> parts;
  db::Statement s = db.prepare("SELECT CDPRODCOMP, QTCOMPPROD FROM COMPPRODUTO WHERE CDPRODUTO = ? ORDER BY CDPRODCOMP");
  s.bind(1, product);
  while (s.next()) parts.emplace_back(s.getString(0), s.getDouble(1));
  return compositions_.emplace(product, std::move(parts)).first->second;
}

void Fulfilment::fulfil(db::Connection& db, const BudgetKey& budget, const std::string& order, double eventDate,
                        const std::vector<OrderLine>& lines) {
  const std::string group = breakdown_ == Breakdown::GatheredComponents
                                ? "D" + std::to_string(eventDay(eventDate))
                                : "O" + order;
  static const std::vector<std::pair<std::string, double>> itself;
  for (const OrderLine& line : lines) {
    const auto& parts = breakdown_ == Breakdown::Products ? itself : composition(db, line.product);
    if (parts.empty()) {
      needs_.push_back({budget, order, line.department, line.product, line.quantity, group});
      continue;
    }
    for (const auto& [component, perUnit] : parts) {
      needs_.push_back({budget, order, line.department, component, line.quantity * perUnit, group});
    }
  }
  if (breakdown_ != Breakdown::GatheredComponents) write(db);
}

void Fulfilment::finish(db::Connection& db) { write(db); }

void Fulfilment::write(db::Connection& db) {
  if (way_ == Way::Production) {
    writeProductionOrders(db);
  } else {
    writeWithdrawals(db);
  }
  needs_.clear();
}

void Fulfilment::writeProductionOrders(db::Connection& db) {
  // One row per sub-order: the same product of the same order once, its quantities summed.
  std::stable_sort(needs_.begin(), needs_.end(), [](const Need& a, const Need& b) {
    return std::tie(a.budget.branch, a.group, a.department, a.order, a.product) <
           std::tie(b.budget.branch, b.group, b.department, b.order, b.product);
  });
  db::Statement insert = db.prepare(
      "INSERT INTO ORDEMPROD (CDFILIAL, NRORDPROD, NRSUBORDPROD, NRPEDIDO, CDPRODUTO, QTORDPROD, CDDEPTO, DTORDPROD,"
      " IDSITORDPROD, NRORCAEVENTO, NRSEQORCAEVE, CDOPERADOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'A', ?, ?, ?)");
  std::string number;
  std::size_t sub = 0;
  for (std::size_t i = 0; i < needs_.size();) {
    const Need& n = needs_[i];
    double quantity = 0;
    std::size_t j = i;
    for (; j < needs_.size() && needs_[j].budget.branch == n.budget.branch && needs_[j].group == n.group &&
           needs_[j].department == n.department && needs_[j].order == n.order && needs_[j].product == n.product;
         ++j) {
      quantity += needs_[j].quantity;
    }
    const bool sameOrder = i > 0 && needs_[i - 1].budget.branch == n.budget.branch &&
                           needs_[i - 1].group == n.group && needs_[i - 1].department == n.department;
    if (!sameOrder || sub == kSubOrders.size()) {
      number = nextNumber(db, n.budget.branch, kProductionSeries);
      sub = 0;
    }
    insert.bindAll(n.budget.branch, number, std::string(1, kSubOrders[sub++]), n.order, n.product, quantity,
                   n.department, moment_, n.budget.number, n.budget.sequence, operator_);
    insert.exec();
    i = j;
  }
}

void Fulfilment::writeWithdrawals(db::Connection& db) {
  std::stable_sort(needs_.begin(), needs_.end(), [](const Need& a, const Need& b) {
    return std::tie(a.budget.branch, a.order, a.product) < std::tie(b.budget.branch, b.order, b.product);
  });
  db::Statement insert = db.prepare(
      "INSERT INTO RETIRADAEST (CDFILIAL, NRRETIRADA, CDPRODUTO, NRPEDIDO, QTRETIRADA, CDDEPTO, DTRETIRADA,"
      " CDOPERADOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  std::string number;
  for (std::size_t i = 0; i < needs_.size();) {
    const Need& n = needs_[i];
    double quantity = 0;
    std::size_t j = i;
    for (; j < needs_.size() && needs_[j].budget.branch == n.budget.branch && needs_[j].order == n.order &&
           needs_[j].product == n.product;
         ++j) {
      quantity += needs_[j].quantity;
    }
    if (i == 0 || needs_[i - 1].order != n.order || needs_[i - 1].budget.branch != n.budget.branch) {
      number = nextNumber(db, n.budget.branch, kWithdrawalSeries);
    }
    insert.bindAll(n.budget.branch, number, n.product, n.order, quantity, n.department, moment_, operator_);
    insert.exec();
    i = j;
  }
}

}  // namespace oreserver::execution

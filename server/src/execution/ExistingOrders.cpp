/*
 * Sums what a budget number already has on order one way and compares it with what the budget now
 * wants. readExistingOrders() builds the quantities and the state, wantedPerProduct() builds the
 * other side, and increases() and decreases() take both maps. None of these functions writes to
 * the database.
 */
#include "execution/ExistingOrders.h"

namespace oreserver::execution {

namespace {

// Quantities are compared to the thousandth the screen shows.
constexpr double kTolerance = 0.0005;

// The SQL must have three placeholders, in the order branch, number, way; only the presence of a
// first row counts.
bool exists(Statements& statements, const std::string& sql, const std::string& branch, const std::string& number,
            const std::string& way) {
  db::Statement& s = statements(sql);
  s.bindAll(branch, number, way);
  return s.next();
}

}  // namespace

// None and Open give a blank, which writeOrder() turns into an empty reason.
char reasonCode(OrderState state) {
  switch (state) {
    case OrderState::Shipped:
      return 'E';
    case OrderState::ProductionOrders:
      return 'O';
    case OrderState::Withdrawals:
      return 'R';
    default:
      return ' ';
  }
}

ExistingOrders readExistingOrders(Statements& statements, const std::string& branch, const std::string& number,
                                  Way way) {
  ExistingOrders e;
  const std::string w(1, static_cast<char>(way));
  // The LEFT JOIN keeps an order without items as one row with a null product, so it still counts
  // as an order.
  db::Statement& s = statements(
      "SELECT P.NRPEDIDO, P.IDSITUPEDIDO, I.CDPRODUTO, I.QTITEMPEDIDO, I.QTEXPEDIDA FROM PEDIDO P"
      " LEFT JOIN ITEMPEDIDO I ON I.CDFILIAL = P.CDFILIAL AND I.NRPEDIDO = P.NRPEDIDO"
      " WHERE P.CDFILIAL = ? AND P.NRORCAEVENTO = ? AND P.IDTIPOPEDIDO = ? AND P.IDSITUPEDIDO <> 'C'"
      " ORDER BY P.NRPEDIDO, I.NRITEMPEDIDO");
  s.bindAll(branch, number, w);
  bool any = false, shipped = false;
  while (s.next()) {
    // Rows come sorted by order number, so the first row belongs to the lowest one.
    if (!any) e.originalOrder = s.getString(0);
    any = true;
    const bool orderShipped = s.getText(1) == "E";
    if (s.isNull(2)) continue;
    const std::string product = s.getString(2);
    // Summed over orders: 10 in the first and 5 in a later one make 15.
    e.ordered[product] += s.getDouble(3);
    // One shipped line is enough to put the whole budget number in the Shipped state.
    if (orderShipped || (!s.isNull(4) && s.getDouble(4) > 0)) {
      shipped = true;
      e.shippedProducts.insert(product);
    }
  }
  if (!any) return e;
  // Completes a SELECT whose table is aliased X and has CDFILIAL and NRPEDIDO.
  const char* kOrders =
      " JOIN PEDIDO P ON P.CDFILIAL = X.CDFILIAL AND P.NRPEDIDO = X.NRPEDIDO"
      " WHERE P.CDFILIAL = ? AND P.NRORCAEVENTO = ? AND P.IDTIPOPEDIDO = ? AND P.IDSITUPEDIDO <> 'C'";
  // Tested in the enum's order, so each query runs only when the earlier cases did not apply.
  if (shipped) {
    e.state = OrderState::Shipped;
  } else if (exists(statements, std::string("SELECT 1 FROM ORDEMPROD X") + kOrders, branch, number, w)) {
    e.state = OrderState::ProductionOrders;
  } else if (exists(statements, std::string("SELECT 1 FROM RETIRADAEST X") + kOrders, branch, number, w)) {
    e.state = OrderState::Withdrawals;
  } else {
    e.state = OrderState::Open;
  }
  return e;
}

std::map<std::string, double> wantedPerProduct(const std::vector<Item>& items, Way way) {
  std::map<std::string, double> wanted;
  for (const Item& i : items) {
    // An item without a department for this way is left out; repeated products add up.
    if (!i.department(way).empty()) wanted[i.product] += i.quantity;
  }
  return wanted;
}

std::map<std::string, double> increases(const std::map<std::string, double>& wanted, const ExistingOrders& orders) {
  std::map<std::string, double> out;
  for (const auto& [product, quantity] : wanted) {
    auto it = orders.ordered.find(product);
    const double before = it == orders.ordered.end() ? 0.0 : it->second;
    // With 10 ordered, 12 wanted gives 2 and 10.0004 gives nothing; a product never ordered counts
    // from 0.
    if (quantity - before > kTolerance) out[product] = quantity - before;
  }
  return out;
}

std::vector<std::string> decreases(const std::map<std::string, double>& wanted, const ExistingOrders& orders) {
  std::vector<std::string> out;
  // Walks the ordered products, so one dropped from the budget counts as 0 now and is reported.
  for (const auto& [product, before] : orders.ordered) {
    auto it = wanted.find(product);
    const double now = it == wanted.end() ? 0.0 : it->second;
    if (before - now > kTolerance) out.push_back(product);
  }
  return out;
}

std::vector<std::vector<vcl::Variant>> openProductionOrders(Statements& statements, const std::string& branch,
                                                            const std::string& number, const std::string& product) {
  // The product is bound twice, for itself and for its direct components; deeper levels are not
  // followed.
  db::Statement& s = statements(
      "SELECT O.NRORDPROD, R.CDARVPROD, R.NMPRODUTO, O.NRPEDIDO, O.CDPRODUTO, O.NRSUBORDPROD, O.CDFILIAL,"
      " P.NRORCAEVENTO FROM ORDEMPROD O"
      " JOIN PEDIDO P ON P.CDFILIAL = O.CDFILIAL AND P.NRPEDIDO = O.NRPEDIDO"
      " LEFT JOIN PRODUTO R ON R.CDPRODUTO = O.CDPRODUTO"
      " WHERE O.CDFILIAL = ? AND P.NRORCAEVENTO = ? AND O.IDSITORDPROD = 'A' AND P.IDSITUPEDIDO <> 'C'"
      " AND (O.CDPRODUTO = ? OR O.CDPRODUTO IN (SELECT CDPRODCOMP FROM COMPPRODUTO WHERE CDPRODUTO = ?))"
      " ORDER BY O.NRORDPROD, O.NRSUBORDPROD");
  s.bindAll(branch, number, product, product);
  std::vector<std::vector<vcl::Variant>> rows;
  while (s.next()) {
    std::vector<vcl::Variant> row;
    // Column order is the row layout callers receive; a change to the SELECT list must keep both
    // in step.
    for (int c = 0; c < 8; ++c) row.emplace_back(s.getText(c));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace oreserver::execution

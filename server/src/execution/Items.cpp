/*
 * Loads a budget's items and attaches to each its departments in the branch. Departments is built
 * first, from a single query, and readItems() looks each product up in it; an item's empty
 * department later means it does not belong to that way. listPrice() and cents() serve the pricing
 * of order lines.
 */
#include "execution/Items.h"

#include <cmath>

namespace oreserver::execution {

namespace {

// A null amount counts as zero.
double amount(const db::Statement& s, int column) { return s.isNull(column) ? 0.0 : s.getDouble(column); }

}  // namespace

Departments::Departments(Statements& statements, const std::string& branch) {
  db::Statement& s = statements(
      "SELECT PD.CDPRODUTO, D.IDTIPODEPTO, PD.CDDEPTO FROM PRODDEPTO PD JOIN DEPARTAMENTO D ON D.CDDEPTO = PD.CDDEPTO"
      " WHERE PD.CDFILIAL = ? ORDER BY PD.CDPRODUTO, PD.CDDEPTO");
  s.bind(1, branch);
  while (s.next()) {
    // The entry is created for a department of whatever kind, so find() also succeeds for products
    // with neither kind below.
    Of& of = products_[s.getString(0)];
    const std::string_view kind = s.getText(1);
    // Rows are sorted by department code, so keeping the first one seen keeps the lowest.
    if (kind == "P" && of.production.empty()) of.production = s.getString(2);
    if (kind == "M" && of.materials.empty()) of.materials = s.getString(2);
  }
}

// The pointer is into this object's map and is valid only as long as the object lives.
const Departments::Of* Departments::find(const std::string& product) const {
  auto it = products_.find(product);
  return it == products_.end() ? nullptr : &it->second;
}

std::vector<Item> readItems(Statements& statements, const BudgetKey& key, const Departments& departments) {
  // The LEFT JOIN keeps items whose product has no PRODUTO row.
  db::Statement& s = statements(
      "SELECT I.NRITEMORCEVE, I.CDPRODUTO, P.CDARVPROD, P.NMPRODUTO, I.QTITEMORCEVE, I.VRITEMORCEVE, I.VRDESCITOREV,"
      " I.VRACREITOREV FROM ITEMORCAEVE I LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO"
      " WHERE I.CDFILIAL = ? AND I.NRORCAEVENTO = ? AND I.NRSEQORCAEVE = ? ORDER BY I.NRITEMORCEVE");
  s.bindAll(key.branch, key.number, key.sequence);
  std::vector<Item> items;
  while (s.next()) {
    Item i;
    i.number = s.getString(0);
    i.product = s.getString(1);
    i.treeCode = s.getString(2);
    i.name = s.getString(3);
    i.quantity = amount(s, 4);
    i.price = amount(s, 5);
    i.discount = amount(s, 6);
    i.surcharge = amount(s, 7);
    if (const Departments::Of* of = departments.find(i.product)) {
      i.hasDepartment = true;
      i.productionDepartment = of->production;
      i.materialsDepartment = of->materials;
    }
    items.push_back(std::move(i));
  }
  return items;
}

std::optional<double> listPrice(Statements& statements, const std::string& list, const std::string& product) {
  db::Statement& s = statements("SELECT VRPRECOPROD FROM PRECOPROD WHERE CDPRECOBASE = ? AND CDPRODUTO = ?");
  s.bindAll(list, product);
  // No row means no price, which callers can tell from a listed price of zero.
  if (!s.next()) return std::nullopt;
  return s.getDouble(0);
}

// 1.125 gives 1.13 and -1.125 gives -1.13.
double cents(double value) { return std::round(value * 100.0) / 100.0; }

}  // namespace oreserver::execution

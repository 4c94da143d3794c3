#include "execution/Items.h"

#include <cmath>

namespace oreserver::execution {

namespace {

constexpr const char* kItems =
    "SELECT I.NRITEMORCEVE, I.CDPRODUTO, P.CDARVPROD, P.NMPRODUTO, I.QTITEMORCEVE, I.VRITEMORCEVE, I.VRDESCITOREV,"
    " I.VRACREITOREV,"
    " (SELECT MIN(PD.CDDEPTO) FROM PRODDEPTO PD JOIN DEPARTAMENTO D ON D.CDDEPTO = PD.CDDEPTO"
    "   WHERE PD.CDFILIAL = I.CDFILIAL AND PD.CDPRODUTO = I.CDPRODUTO AND D.IDTIPODEPTO = 'P'),"
    " (SELECT MIN(PD.CDDEPTO) FROM PRODDEPTO PD JOIN DEPARTAMENTO D ON D.CDDEPTO = PD.CDDEPTO"
    "   WHERE PD.CDFILIAL = I.CDFILIAL AND PD.CDPRODUTO = I.CDPRODUTO AND D.IDTIPODEPTO = 'M'),"
    " (SELECT COUNT(*) FROM PRODDEPTO PD WHERE PD.CDFILIAL = I.CDFILIAL AND PD.CDPRODUTO = I.CDPRODUTO)"
    " FROM ITEMORCAEVE I LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO"
    " WHERE I.CDFILIAL = ? AND I.NRORCAEVENTO = ? AND I.NRSEQORCAEVE = ? ORDER BY I.NRITEMORCEVE";

double amount(const db::Statement& s, int column) { return s.isNull(column) ? 0.0 : s.getDouble(column); }

}  // namespace

std::vector<Item> readItems(db::Connection& db, const BudgetKey& key) {
  db::Statement s = db.prepare(kItems);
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
    i.productionDepartment = s.getString(8);
    i.materialsDepartment = s.getString(9);
    i.hasDepartment = s.getInt64(10) > 0;
    items.push_back(std::move(i));
  }
  return items;
}

std::optional<double> listPrice(db::Connection& db, const std::string& list, const std::string& product) {
  db::Statement s = db.prepare("SELECT VRPRECOPROD FROM PRECOPROD WHERE CDPRECOBASE = ? AND CDPRODUTO = ?");
  s.bindAll(list, product);
  if (!s.next()) return std::nullopt;
  return s.getDouble(0);
}

double cents(double value) { return std::round(value * 100.0) / 100.0; }

}  // namespace oreserver::execution

#include "execution/Budgets.h"

#include <cmath>

namespace oreserver::execution {

namespace {

constexpr const char* kSelect =
    "SELECT IDSITUORCEVE, DTEVENTO, IDSITCLIOREV, CDCLIENTE, CDVENDEDOR, CDMODPGTO, CDPRECOBASE FROM ORCAEVENTO"
    " WHERE CDFILIAL = ? AND NRORCAEVENTO = ? AND NRSEQORCAEVE = ?";

Budget fromRow(const BudgetKey& key, const db::Statement& s) {
  Budget b;
  b.key = key;
  b.status = s.getString(0);
  b.eventDate = s.isNull(1) ? 0 : s.getDouble(1);
  b.registeredClient = s.getText(2) == "C";
  b.client = s.getString(3);
  b.seller = s.getString(4);
  b.paymentMode = s.getString(5);
  b.priceList = s.getString(6);
  return b;
}

void readWays(db::Statement& ways, Budget& b) {
  ways.bindAll(b.key.branch, b.key.number, b.key.sequence);
  while (ways.next()) b.executedWays += ways.getText(0);
  ways.reset();
}

constexpr const char* kWays =
    "SELECT IDTPEXECORE FROM EXECORCAEVE WHERE CDFILIAL = ? AND NRORCAEVENTO = ? AND NRSEQORCAEVE = ?"
    " ORDER BY IDTPEXECORE";

}  // namespace

bool Budget::executed(char way) const {
  if (status == "6") return way != 'R' || executedWays.find('R') != std::string::npos;
  if (way == 'P' && status == "4") return true;
  if (way == 'M' && status == "5") return true;
  return executedWays.find(way) != std::string::npos;
}

std::vector<Budget> lockBudgets(db::Connection& db, const std::vector<BudgetKey>& keys) {
  const bool postgres = db.dialect() == "postgresql";
  db::Statement s = db.prepare(postgres ? std::string(kSelect) + " FOR UPDATE" : std::string(kSelect));
  db::Statement ways = db.prepare(kWays);
  std::vector<Budget> budgets;
  for (const BudgetKey& key : keys) {
    s.bindAll(key.branch, key.number, key.sequence);
    if (s.next()) budgets.push_back(fromRow(key, s));
    s.reset();
  }
  for (Budget& b : budgets) readWays(ways, b);
  return budgets;
}

std::optional<Budget> readBudget(db::Connection& db, const BudgetKey& key) {
  db::Statement s = db.prepare(kSelect);
  s.bindAll(key.branch, key.number, key.sequence);
  if (!s.next()) return std::nullopt;
  Budget b = fromRow(key, s);
  db::Statement ways = db.prepare(kWays);
  readWays(ways, b);
  return b;
}

std::string statusName(const std::string& status) {
  static const char* const names[] = {"Pendente", "Aprovado", "Fechado", "Executado Produção", "Executado Materiais",
                                      "Executado Totalmente", "Encerrado", "Cancelado"};
  if (status.size() == 1 && status[0] >= '1' && status[0] <= '8') return names[status[0] - '1'];
  return "de situação " + status;
}

long eventDay(double date) { return static_cast<long>(std::floor(date)); }

}  // namespace oreserver::execution

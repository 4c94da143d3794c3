#include "execution/Budgets.h"

#include <algorithm>
#include <cmath>

namespace oreserver::execution {

namespace {

constexpr std::string_view kColumns =
    "SELECT CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, IDSITUORCEVE, DTEVENTO, IDSITCLIOREV, CDCLIENTE, CDVENDEDOR,"
    " CDMODPGTO, CDPRECOBASE FROM ORCAEVENTO";
// Keys per statement when reading many budgets.
constexpr std::size_t kBatch = 100;

Budget fromRow(const db::Statement& s) {
  Budget b;
  b.key = {s.getString(0), s.getString(1), s.getString(2)};
  b.status = s.getString(3);
  b.eventDate = s.isNull(4) ? 0 : s.getDouble(4);
  b.registeredClient = s.getText(5) == "C";
  b.client = s.getString(6);
  b.seller = s.getString(7);
  b.paymentMode = s.getString(8);
  b.priceList = s.getString(9);
  return b;
}

// Key order as the server compares keys, byte by byte: PostgreSQL would otherwise sort by the database's
// collation, and the rows would come in another order than the marked keys (and be locked in another
// order by two calls whose batches differ).
std::string keyOrder(Statements& statements) {
  return statements.db().dialect() == "postgresql"
             ? " ORDER BY CDFILIAL COLLATE \"C\", NRORCAEVENTO COLLATE \"C\", NRSEQORCAEVE COLLATE \"C\""
             : " ORDER BY CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE";
}

std::string keysIn(std::size_t count) {
  return repeatedValues(" WHERE (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE) IN (", "?, ?, ?", count) + ")";
}

void bindKeys(db::Statement& s, const BudgetKey* keys, std::size_t count) {
  Binder b(s);
  for (std::size_t i = 0; i < count; ++i) b.add(keys[i].branch, keys[i].number, keys[i].sequence);
}

// The ways each budget of `budgets` (in key order) was executed, from its log.
void readWays(Statements& statements, const BudgetKey* keys, std::size_t count, std::vector<Budget>& budgets) {
  db::Statement& s = statements("SELECT CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, IDTPEXECORE FROM EXECORCAEVE" +
                                keysIn(count) + keyOrder(statements) + ", IDTPEXECORE");
  bindKeys(s, keys, count);
  while (s.next()) {
    const BudgetKey key{s.getString(0), s.getString(1), s.getString(2)};
    auto it = std::lower_bound(budgets.begin(), budgets.end(), key,
                               [](const Budget& b, const BudgetKey& k) { return b.key < k; });
    if (it != budgets.end() && it->key == key) it->executedWays += s.getText(3);
  }
}

}  // namespace

bool Budget::executed(char way) const {
  if (status == "6") return way != 'R' || executedWays.find('R') != std::string::npos;
  if (way == 'P' && status == "4") return true;
  if (way == 'M' && status == "5") return true;
  return executedWays.find(way) != std::string::npos;
}

std::vector<Budget> lockBudgets(Statements& statements, const std::vector<BudgetKey>& keys) {
  // PostgreSQL locks the rows in the order the statement returns them: key order.
  const std::string lock = statements.db().dialect() == "postgresql" ? " FOR UPDATE" : "";
  std::vector<Budget> budgets;
  for (std::size_t from = 0; from < keys.size(); from += kBatch) {
    const std::size_t count = std::min(kBatch, keys.size() - from);
    db::Statement& s = statements(std::string(kColumns) + keysIn(count) + keyOrder(statements) + lock);
    bindKeys(s, &keys[from], count);
    while (s.next()) budgets.push_back(fromRow(s));
  }
  std::sort(budgets.begin(), budgets.end(), [](const Budget& a, const Budget& b) { return a.key < b.key; });
  for (std::size_t from = 0; from < keys.size(); from += kBatch) {
    readWays(statements, &keys[from], std::min(kBatch, keys.size() - from), budgets);
  }
  return budgets;
}

std::optional<Budget> readBudget(Statements& statements, const BudgetKey& key) {
  db::Statement& s = statements(std::string(kColumns) + keysIn(1));
  bindKeys(s, &key, 1);
  if (!s.next()) return std::nullopt;
  std::vector<Budget> one{fromRow(s)};
  readWays(statements, &key, 1, one);
  return one.front();
}

std::string statusName(const std::string& status) {
  static const char* const names[] = {
      "Pendente",  "Aprovado", "Fechado", "Executado Produção", "Executado Materiais", "Executado Totalmente",
      "Encerrado", "Cancelado"};
  if (status.size() == 1 && status[0] >= '1' && status[0] <= '8') return names[status[0] - '1'];
  return "de situação " + status;
}

long eventDay(double date) { return static_cast<long>(std::floor(date)); }

}  // namespace oreserver::execution

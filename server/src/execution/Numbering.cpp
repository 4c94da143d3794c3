#include "execution/Numbering.h"

#include <cstdio>
#include <stdexcept>

namespace oreserver::execution {

std::string nextNumber(db::Connection& db, const std::string& branch, const char* series) {
  // Both databases take ON CONFLICT: the first number of a series is created without racing another
  // execution that creates it at the same moment.
  db.exec("INSERT INTO NUMERADOR (CDFILIAL, NMNUMERADOR, NRULTIMO) VALUES (?, ?, 0) ON CONFLICT DO NOTHING", branch,
          series);
  db.exec("UPDATE NUMERADOR SET NRULTIMO = NRULTIMO + 1 WHERE CDFILIAL = ? AND NMNUMERADOR = ?", branch, series);
  db::Statement s = db.prepare("SELECT NRULTIMO FROM NUMERADOR WHERE CDFILIAL = ? AND NMNUMERADOR = ?");
  s.bindAll(branch, series);
  if (!s.next()) throw std::logic_error("NUMERADOR sem a linha que acabou de receber");
  const long long n = s.getInt64(0);
  if (n < 1 || n > 9'999'999'999LL) throw std::runtime_error("NUMERADOR esgotado para a série " + std::string(series));
  char out[16];
  std::snprintf(out, sizeof out, "%010lld", n);
  return out;
}

}  // namespace oreserver::execution

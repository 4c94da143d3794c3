/*
 * Hands out consecutive numbers from counters held in memory, backed by NUMERADOR. The first
 * take() of a series loads its row and later ones only count on; store() writes the counters back,
 * so it must follow the last take().
 */
#include "execution/Numbering.h"

#include <cstdio>
#include <stdexcept>

namespace oreserver::execution {

namespace {

// The largest number that fits the ten digits of numberText().
constexpr long long kLargest = 9'999'999'999LL;

}  // namespace

long long Numbers::take(const std::string& branch, const char* series, long long count) {
  auto it = series_.find({branch, series});
  if (it == series_.end()) {
    // The first number of a series ever: its row is created without racing another execution that
    // creates it at the same moment.
    statements_("INSERT INTO NUMERADOR (CDFILIAL, NMNUMERADOR, NRULTIMO) VALUES (?, ?, 0) ON CONFLICT DO NOTHING")
        .bindAll(branch, series)
        .exec();
    // Only PostgreSQL gets the row lock clause.
    const bool postgres = statements_.db().dialect() == "postgresql";
    db::Statement& s =
        statements_(std::string("SELECT NRULTIMO FROM NUMERADOR WHERE CDFILIAL = ? AND NMNUMERADOR = ?") +
                    (postgres ? " FOR UPDATE" : ""));
    s.bindAll(branch, series);
    if (!s.next()) throw std::logic_error("NUMERADOR sem a linha que acabou de receber");
    it = series_.emplace(std::make_pair(branch, std::string(series)), Series{s.getInt64(0), false}).first;
    s.reset();
  }
  Series& n = it->second;
  // Checked before the counter moves, so a refused request leaves it as it was.
  if (n.last + count > kLargest) throw std::runtime_error("NUMERADOR esgotado para a série " + std::string(series));
  n.last += count;
  n.taken = true;
  // With last at 41 and a count of 3, last becomes 44 and 42 is returned.
  return n.last - count + 1;
}

std::string Numbers::next(const std::string& branch, const char* series) { return numberText(take(branch, series, 1)); }

void Numbers::store() {
  for (auto& [key, n] : series_) {
    // Clearing the flag below lets a repeated store() skip series with no new numbers.
    if (!n.taken) continue;
    statements_("UPDATE NUMERADOR SET NRULTIMO = ? WHERE CDFILIAL = ? AND NMNUMERADOR = ?")
        .bindAll(n.last, key.first, key.second)
        .exec();
    n.taken = false;
  }
}

std::string numberText(long long number) {
  char out[16];
  std::snprintf(out, sizeof out, "%010lld", number);
  return out;
}

}  // namespace oreserver::execution

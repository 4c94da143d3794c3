#include "methods/ListedNumbers.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "methods/BudgetQueries.h"
#include "methods/ParallelReads.h"

namespace oreserver {

namespace {

// Eight pieces read a large branch's numbers in about a sixth of the time one read takes.
constexpr std::size_t kPieces = 8;
// Numbers of up to 18 digits fit an unsigned 64-bit integer whatever their value.
constexpr std::size_t kMostDigits = 18;

std::optional<std::uint64_t> digitsValue(const std::string& text) {
  if (text.empty() || text.size() > kMostDigits) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

std::optional<std::string> branchEnd(db::Connection& db, const std::string& branch, bool highest) {
  db::Statement s = db.prepare(highest ? "SELECT NRORCAEVENTO FROM ORCAEVENTO WHERE CDFILIAL = ?"
                                         " ORDER BY NRORCAEVENTO DESC LIMIT 1"
                                       : "SELECT NRORCAEVENTO FROM ORCAEVENTO WHERE CDFILIAL = ?"
                                         " ORDER BY NRORCAEVENTO LIMIT 1");
  s.bindAll(branch);
  if (!s.next()) return std::nullopt;
  return s.getString(0);
}

}  // namespace

std::vector<std::string> numberCuts(const std::string& lowest, const std::string& highest, std::size_t pieces,
                                    std::size_t leastPerPiece) {
  const std::optional<std::uint64_t> low = digitsValue(lowest), high = digitsValue(highest);
  if (!low || !high || lowest.size() != highest.size() || pieces < 2 || *high < *low) return {};
  const std::uint64_t span = *high - *low + 1;
  if (span / pieces < std::max<std::uint64_t>(leastPerPiece, 1)) return {};
  std::vector<std::string> cuts;
  for (std::size_t k = 1; k < pieces; ++k) {
    std::string cut = std::to_string(*low + span / pieces * k);
    cut.insert(0, lowest.size() - cut.size(), '0');
    cuts.push_back(std::move(cut));
  }
  return cuts;
}

std::vector<std::string> listedNumbers(db::Connection& own, ConnectionPool& pool, const std::string& branch,
                                       const SqlCondition& where, std::size_t leastPerPiece) {
  const std::optional<std::string> lowest = branchEnd(own, branch, false), highest = branchEnd(own, branch, true);
  const std::vector<std::string> cuts =
      lowest && highest ? numberCuts(*lowest, *highest, kPieces, leastPerPiece) : std::vector<std::string>();
  const std::size_t further = cuts.empty() ? 0 : pool.borrow(cuts.size());
  if (further == 0) return selectedNumbers(own, where);
  std::vector<NumberRange> pieces(1);
  for (const std::string& cut : cuts) {
    pieces.back().to = cut;
    pieces.push_back({cut, std::nullopt});
  }
  std::vector<std::vector<std::string>> read(pieces.size());
  ParallelReads reads;
  // The call's connection reads the first piece, each further one the pieces that fall to it in turn.
  const std::size_t readers = further + 1;
  try {
    for (std::size_t j = 0; j < readers; ++j) {
      reads.run([&, j] {
        db::Connection& db = j == 0 ? own : pool.at(j - 1);
        for (std::size_t k = j; k < pieces.size(); k += readers) {
          read[k] = selectedNumbers(db, inRange(where, "O.NRORCAEVENTO", pieces[k]));
        }
      });
    }
  } catch (...) {
    reads.fail(std::current_exception());
  }
  reads.wait();
  std::vector<std::string> numbers;
  std::size_t total = 0;
  for (const auto& piece : read) total += piece.size();
  numbers.reserve(total);
  for (auto& piece : read) std::move(piece.begin(), piece.end(), std::back_inserter(numbers));
  // Each piece comes in the database's order, and the pieces follow each other in it too: whatever the
  // collation, digits of one width order as their values do. The cuts rely on that order; SQLite's,
  // byte by byte, is the one it can be made sure of here.
  if (own.dialect() == "sqlite" && !std::is_sorted(numbers.begin(), numbers.end())) {
    std::sort(numbers.begin(), numbers.end());
  }
  return numbers;
}

}  // namespace oreserver

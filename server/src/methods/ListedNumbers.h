#pragma once
// The numbers of the budgets a list's condition selects, which its reads are cut at. Reading them means
// going through every budget of the branch, since the condition is mostly over columns no index holds;
// where a large branch's budgets are numbered with digits of one width, the span of its numbers is cut
// into equal pieces of numbers read side by side on further connections. Outside the call's snapshot,
// like the single read before the snapshot is taken: the numbers only guide the cuts.
#include <string>
#include <vector>

#include "filter/BudgetFilter.h"
#include "methods/SharedSnapshot.h"

namespace oreserver {

// In the database's order; `own` is the call's connection, in its transaction. Each piece spans at least
// `leastPerPiece` numbers (the list's budgets per range), or the numbers are read whole.
std::vector<std::string> listedNumbers(db::Connection& own, ConnectionPool& pool, const std::string& branch,
                                       const SqlCondition& where, std::size_t leastPerPiece);

// The numbers that cut the span from `lowest` to `highest` (digits of one width) into `pieces` equal
// pieces of at least `leastPerPiece` numbers, in ascending order; none when the span is not such digits
// or too short.
std::vector<std::string> numberCuts(const std::string& lowest, const std::string& highest, std::size_t pieces,
                                    std::size_t leastPerPiece);

}  // namespace oreserver

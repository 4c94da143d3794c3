#pragma once
// The large data set of the benchmarks and of the execution's proofs: the shared fixture plus `budgets`
// open budgets (status "3") of branch 0001, numbered from 0000001000, with 20 items of the products
// 10001 to 10005 (each made by a production department and supplied by materials), 2 labour lines, an
// external and an internal note each. Built once per URL.
#include <string>

namespace support {

struct Scale {
  int budgets = 100'000;
  int itemsPerBudget = 20;
};

// Fills the empty database at `url`.
void buildScaleData(const std::string& url, const Scale& scale);

}  // namespace support

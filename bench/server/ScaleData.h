#pragma once
// The large data set of the list benchmarks: the shared fixture plus `budgets` closed budgets of branch
// 0001 with 20 items, 2 labour lines, an external and an internal note each. Built once per URL.
#include <string>

namespace benchserver {

struct Scale {
  int budgets = 100'000;
  int itemsPerBudget = 20;
};

// Fills the empty database at `url`.
void buildScaleData(const std::string& url, const Scale& scale);

}  // namespace benchserver

// The listed keys of a range read beside its detail rows: each budget asked in order is found or not as
// the set of keys would say, and every listed budget is declared to the totals once, in budget order,
// whether a row asked for it or not (a budget without items at the end of the range included).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/Connection.h"
#include "methods/BudgetQueries.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"

namespace {

std::vector<std::string> declaredKeys(const oreserver::TotalsAccumulator& totals) {
  const vcl::TColumnStore rows = totals.budgetTotals();
  std::vector<std::string> keys;
  for (std::size_t r = 0; r < rows.RowCount(); ++r) {
    keys.push_back(std::string(rows.Column(1).Bytes(r)) + "/" + std::string(rows.Column(2).Bytes(r)));
  }
  return keys;
}

TEST(ServerListedWalk, FindsTheBudgetsAskedInOrderAndDeclaresEveryListedOne) {
  ORE_FRESH_DATABASE_OR_SKIP(url, "sqlite");
  support::makeFixture(url);
  db::Connection db = db::open(url);
  // Branch 0001 up to budget 5, which has no items: the last listed budget, asked by no row.
  const oreserver::SqlCondition where{" WHERE O.CDFILIAL = ? AND O.NRORCAEVENTO <= ?", {"0001", "0000000005"}};
  const oreserver::HeaderKept notTheGraduation = [](std::string_view, std::string_view title) {
    return title.find("Formatura") == std::string_view::npos;
  };
  struct Asked {
    const char* number;
    const char* sequence;
    bool listedWhole, listedWithoutGraduation;
  };
  // The budgets with items, as the item rows ask for them, and a key between two listed ones. The
  // graduation and its amendment go with the text criteria.
  const Asked asked[] = {{"0000000001", "00", true, true},   {"0000000002", "00", true, false},
                         {"0000000002", "01", true, false},  {"0000000003", "00", true, true},
                         {"0000000003", "05", false, false}, {"0000000004", "00", true, true}};
  for (const bool withTexts : {false, true}) {
    const oreserver::HeaderKept keep = withTexts ? notTheGraduation : oreserver::HeaderKept();
    oreserver::TotalsAccumulator totals("0001");
    oreserver::ListedWalk walk(db, where, keep, &totals);
    for (const Asked& a : asked) {
      EXPECT_EQ(walk.contains(a.number, a.sequence), withTexts ? a.listedWithoutGraduation : a.listedWhole)
          << a.number << "/" << a.sequence << (withTexts ? " with the text criteria" : "");
    }
    walk.finish();
    const std::vector<std::string> whole = {"0000000001/00", "0000000002/00", "0000000002/01",
                                            "0000000003/00", "0000000004/00", "0000000005/00"};
    const std::vector<std::string> withoutGraduation = {"0000000001/00", "0000000003/00", "0000000004/00",
                                                        "0000000005/00"};
    EXPECT_EQ(declaredKeys(totals), withTexts ? withoutGraduation : whole);
  }
}

}  // namespace

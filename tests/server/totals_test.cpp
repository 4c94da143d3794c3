// The budget total formulas on small hand-made budgets, without a database.
#include <gtest/gtest.h>

#include <memory>

#include "methods/Totals.h"

namespace {

using oreserver::TotalsAccumulator;

double value(const vcl::TColumnStore& s, const char* name, std::size_t row) {
  return s.Column(static_cast<std::size_t>(s.IndexOf(name))).Number(row);
}

TEST(ServerTotals, PercentagesDiscountAndRounding) {
  TotalsAccumulator t("0001");
  // Budget A: items 100.005 + labour 50 + hall 200, discount 10, surcharge 10 %, realised 80 %.
  t.declareBudget("A", "00", 10, 10, 80);
  t.addItem("A", "00", "01", "001", 100.005);
  t.addLabour("A", "00", "004", 50);
  t.addHall("A", "00", 200);
  // Budget B: declared, nothing to sum.
  t.declareBudget("B", "00", 0, 0, 0);
  // Rows of a budget that is not listed are ignored.
  t.addItem("Z", "00", "01", "001", 999);
  const auto totals = t.budgetTotals();
  ASSERT_EQ(totals.RowCount(), 2u);
  EXPECT_EQ(value(totals, "VRTOTAITEM", 0), 100.01);  // cents rounded half away from zero
  EXPECT_EQ(value(totals, "VRTOTALMAO", 0), 50);
  EXPECT_EQ(value(totals, "VRSALAORCEVE", 0), 200);
  EXPECT_EQ(value(totals, "VRDESCONTO", 0), 10);
  EXPECT_EQ(value(totals, "VRACRECIMO", 0), 35.0);     // 10 % of the rounded 350.01
  EXPECT_EQ(value(totals, "VRTOTALLIQ", 0), 375.01);   // 350.01 - 10 + 35.00
  EXPECT_EQ(value(totals, "VRTOTALOREV", 0), 300.01);  // 80 % of the rounded 375.01
  EXPECT_EQ(value(totals, "VRTOTALLIQ", 1), 0);
  EXPECT_EQ(value(totals, "VRTOTALOREV", 1), 0);

  const auto groups = t.groupTotals();
  ASSERT_EQ(groups.RowCount(), 2u);
  EXPECT_EQ(value(groups, "VRTOTALGRUPO", 0), 100.01);
  EXPECT_EQ(value(groups, "VRTOTALGRUPO", 1), 50);
  const auto options = t.optionTotals();
  ASSERT_EQ(options.RowCount(), 1u);
  EXPECT_EQ(value(options, "VRTOTALOPCAO", 0), 100.01);
}

// The net total is the sum of the parts as rounded, whatever the fractions of a cent behind them: the
// row always adds up to the cent on screen.
TEST(ServerTotals, TheNetTotalAddsUpThePartsAsShown) {
  struct Case {
    const char* name;
    double item, labour, hall, discount, surchargePercent;
    double shownItem, shownSurcharge, shownNet;
  } cases[] = {
      {"surcharge rounded up with the items", 4.995, 0, 0, 0, 4.905, 5.00, 0.25, 5.25},
      {"parts each rounded down", 1.004, 1.004, 1.004, 0, 0, 1.00, 0, 3.00},
      {"parts each rounded up", 1.005, 2.005, 3.005, 0.005, 0, 1.01, 0, 6.02},
      {"discount of a half cent", 10, 0, 0, 0.125, 0, 10, 0, 9.87},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TotalsAccumulator t("0001");
    t.declareBudget("A", "00", c.discount, c.surchargePercent, 0);
    t.addItem("A", "00", "01", "001", c.item);
    if (c.labour != 0) t.addLabour("A", "00", "004", c.labour);
    if (c.hall != 0) t.addHall("A", "00", c.hall);
    const auto totals = t.budgetTotals();
    EXPECT_EQ(value(totals, "VRTOTAITEM", 0), c.shownItem);
    EXPECT_EQ(value(totals, "VRACRECIMO", 0), c.shownSurcharge);
    EXPECT_EQ(value(totals, "VRTOTALLIQ", 0), c.shownNet);
    const double sum = value(totals, "VRTOTAITEM", 0) + value(totals, "VRTOTALMAO", 0) +
                       value(totals, "VRSALAORCEVE", 0) - value(totals, "VRDESCONTO", 0) +
                       value(totals, "VRACRECIMO", 0);
    EXPECT_EQ(oreserver::roundCents(sum), value(totals, "VRTOTALLIQ", 0));
  }
}

TEST(ServerTotals, RoundCents) {
  const std::pair<double, double> cases[] = {{1.005, 1.01},
                                             {-1.005, -1.01},
                                             {2.675, 2.68},
                                             {0.0, 0.0},
                                             {1448.75, 1448.75},
                                             {0.004, 0.0},
                                             {12345678.125, 12345678.13}};
  for (auto [in, out] : cases) EXPECT_EQ(oreserver::roundCents(in), out) << in;
}

// The accumulators of parallel readers are made by copying one; a copy must sum into its own budgets,
// never into those of the accumulator it was copied from, which may be gone by then.
TEST(ServerTotals, ACopySumsIntoItsOwnBudgets) {
  auto original = std::make_unique<TotalsAccumulator>("0001");
  original->declareBudget("A", "00", 0, 0, 100);
  original->addItem("A", "00", "01", "001", 10);
  TotalsAccumulator copy = *original;
  TotalsAccumulator assigned("0001");
  assigned = *original;
  original->addItem("A", "00", "01", "001", 1);
  const auto originalTotals = original->budgetTotals();
  original.reset();
  copy.addItem("A", "00", "01", "001", 5);
  assigned.addItem("A", "00", "01", "001", 7);
  EXPECT_EQ(value(originalTotals, "VRTOTAITEM", 0), 11);
  EXPECT_EQ(value(copy.budgetTotals(), "VRTOTAITEM", 0), 15);
  EXPECT_EQ(value(assigned.budgetTotals(), "VRTOTAITEM", 0), 17);
}

}  // namespace

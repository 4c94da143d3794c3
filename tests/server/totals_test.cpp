// The budget total formulas on small hand-made budgets, without a database.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <memory>
#include <tuple>
#include <string>
#include <thread>
#include <vector>

#include "methods/ListTotals.h"
#include "methods/Totals.h"
#include "records/PartWriter.h"
#include "server/Records.h"
#include "toolkit/data/Packet.h"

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

namespace {

// The parts of one record set as the client puts them together: in ascending order.
class Parts final : public rpc::ReplyParts {
 public:
  void send(std::size_t, std::uint64_t order, const rpc::Value& value) override {
    auto part = std::make_shared<vcl::DataPacket>(value.asBytes());
    std::lock_guard lock(mutex_);
    parts_.emplace(order, std::move(part));
  }
  vcl::TColumnStore rows() const {
    std::vector<std::shared_ptr<const vcl::DataPacket>> parts;
    for (const auto& [order, part] : parts_) parts.push_back(part);
    return vcl::DecodePacketParts(std::move(parts)).Rows;
  }

 private:
  std::mutex mutex_;
  std::multimap<std::uint64_t, std::shared_ptr<const vcl::DataPacket>> parts_;
};

std::string text(const vcl::TColumnStore& s) {
  std::string out;
  for (std::size_t r = 0; r < s.RowCount(); ++r) {
    for (std::size_t c = 0; c < s.ColumnCount(); ++c) {
      const auto& column = s.Column(c);
      out +=
          column.Storage() == vcl::TStorage::Number ? std::to_string(column.Number(r)) : std::string(column.Bytes(r));
      out += c + 1 < s.ColumnCount() ? "|" : "\n";
    }
  }
  return out;
}

// Readers of one list, each with its own sums: ranges of items that declare their budgets, and readers of
// the labour and of the hall amounts. Whether the others come in before the ranges or after them, on
// threads of their own, each range is written once, and the rows are those of one accumulator fed every
// row, in the headers' order.
TEST(ServerTotals, RangesWrittenAsTheirSumsComeInGiveTheTotalsOfOneAccumulator) {
  constexpr int kBudgets = 300, kRanges = 4;
  const auto number = [](int b) { return std::to_string(1000 + b); };
  TotalsAccumulator whole("0001");
  std::vector<TotalsAccumulator> ranges(kRanges, TotalsAccumulator("0001"));
  TotalsAccumulator labour("0001"), halls("0001");
  for (int b = 0; b < kBudgets; ++b) {
    TotalsAccumulator& range = ranges[static_cast<std::size_t>(b * kRanges / kBudgets)];
    range.declareBudget(number(b), "00", b % 7, b % 3, b % 2 ? 90 : 0);
    whole.declareBudget(number(b), "00", b % 7, b % 3, b % 2 ? 90 : 0);
    // Some budgets have no items, some no labour, some no hall.
    for (int i = 0; b % 5 != 0 && i < 5; ++i) {
      const std::string option = std::to_string(i % 2), group = std::to_string(i % 3);
      range.addItem(number(b), "00", option, group, b * 0.37 + i);
      whole.addItem(number(b), "00", option, group, b * 0.37 + i);
    }
    for (int i = 0; b % 2 == 0 && i < 2; ++i) {
      labour.addLabour(number(b), "00", i ? "1" : "7", b * 1.25);
      whole.addLabour(number(b), "00", i ? "1" : "7", b * 1.25);
    }
    if (b % 3 == 0) {
      halls.addHall(number(b), "00", b * 2.5);
      whole.addHall(number(b), "00", b * 2.5);
    }
  }
  for (const bool othersFirst : {true, false}) {
    Parts groups, options, budgets;
    std::atomic<int> writes{0};
    // In parts of 50 rows, as the list may send them.
    const oreserver::records::PartLimits limits{50};
    oreserver::ListTotals list(
        kRanges, 2, [&](std::size_t range, const TotalsAccumulator& sums, const TotalsAccumulator::Declared& declared) {
          using oreserver::records::PartWriter;
          const std::uint64_t first = std::uint64_t{range} << 32;
          PartWriter g(groups, 2, first, oreserver::records::groupTotals(), limits);
          sums.appendGroupTotals(declared, 0, declared.size(), g);
          g.finish();
          PartWriter o(options, 3, first, oreserver::records::optionTotals(), limits);
          sums.appendOptionTotals(declared, 0, declared.size(), o);
          o.finish();
          PartWriter b(budgets, 4, first, oreserver::records::budgetTotals(), limits);
          sums.appendBudgetTotals(declared, 0, declared.size(), b);
          b.finish();
          ++writes;
        });
    const auto addOthers = [&] {
      std::thread l([&] { list.addOther(labour); });
      list.addOther(halls);
      l.join();
    };
    if (othersFirst) addOthers();
    std::vector<std::thread> threads;
    for (std::size_t r = 0; r < ranges.size(); ++r) threads.emplace_back([&, r] { list.addRange(r, ranges[r]); });
    for (auto& t : threads) t.join();
    if (!othersFirst) {
      EXPECT_EQ(writes, 0);
      addOthers();
    }
    EXPECT_EQ(writes, kRanges);
    EXPECT_TRUE(list.allWritten());
    EXPECT_EQ(text(groups.rows()), text(whole.groupTotals())) << othersFirst;
    EXPECT_EQ(text(options.rows()), text(whole.optionTotals())) << othersFirst;
    EXPECT_EQ(text(budgets.rows()), text(whole.budgetTotals())) << othersFirst;
  }
}

}  // namespace

namespace {

// Places that are not a header range's 0, 1, 2, ... still give the budgets in ascending order.
TEST(ServerTotals, BudgetsDeclaredWithPlacesOutOfRunsComeInAscendingOrder) {
  const std::pair<const char*, std::uint64_t> declared[] = {
      {"C", (std::uint64_t{1} << 32) + 7}, {"A", 5}, {"B", 9}, {"D", (std::uint64_t{3} << 32)}, {"E", 5 + 1}};
  TotalsAccumulator t("0001");
  for (const auto& [number, order] : declared) t.declareBudget(number, "00", 0, 0, 0, order);
  const auto totals = t.budgetTotals();
  std::string numbers;
  for (std::size_t r = 0; r < totals.RowCount(); ++r) numbers += totals.Column(1).Bytes(r);
  EXPECT_EQ(numbers, "AEBCD");
}

}  // namespace

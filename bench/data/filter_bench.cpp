// The per-scroll narrowing of the items to one budget (filter off, new filter text, filter on), as the
// detail step does it, answered from the key index; beside it, a linear scan of the same rows for the
// same key, both by the dataset's filter evaluator and by a bare loop over the column blocks. The indexed
// figure is measured for several list sizes to show that it does not grow with the list.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "ItemsData.h"

namespace {

vcl::TClientDataSet& Items(int budgets) {
  static std::map<int, std::unique_ptr<vcl::TClientDataSet>> cache;
  auto& slot = cache[budgets];
  if (!slot) {
    slot = std::make_unique<vcl::TClientDataSet>();
    bench::DefineItems(*slot);
    slot->SetData(vcl::EncodePacket(bench::GenerateItems(budgets)));
    slot->OnCalcFields = [](vcl::TDataSet* d) {
      d->FieldByName("VRTOTALITEM")
          ->SetAsFloat(d->FieldByName("QTITEMORCEVE")->AsFloat() * d->FieldByName("VRITEMORCEVE")->AsFloat() -
                       d->FieldByName("VRDESCITOREV")->AsFloat() + d->FieldByName("VRACREITOREV")->AsFloat());
    };
    slot->SetFilter(bench::BudgetFilter(1));
    slot->SetFiltered(true);  // builds the index once, as the first scroll after a load does
  }
  return *slot;
}

// Moves from budget to budget as the screen's detail does, the filter of each given by `filterOf`.
void ScrollFilter(benchmark::State& state, std::string (*filterOf)(int budget)) {
  const int budgets = int(state.range(0));
  vcl::TClientDataSet& ds = Items(budgets);
  int b = 0;
  for (auto _ : state) {
    b = b % budgets + 1;
    ds.SetFiltered(false);
    ds.SetFilter(filterOf(b));
    ds.SetFiltered(true);
    benchmark::DoNotOptimize(ds.RecordCount());
  }
  if (ds.RecordCount() != bench::kItemsPerBudget) state.SkipWithError("wrong row count");
  state.counters["rows"] = double(budgets) * bench::kItemsPerBudget;
}

void BM_ScrollFilterIndexed(benchmark::State& state) { ScrollFilter(state, bench::BudgetFilter); }
BENCHMARK(BM_ScrollFilterIndexed)->Arg(1'000)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMicrosecond);

// Not a plain key equality, so the dataset evaluates it on every row.
void BM_ScrollFilterScanned(benchmark::State& state) {
  ScrollFilter(state, [](int b) { return "NOT (NOT (" + bench::BudgetFilter(b) + "))"; });
}
BENCHMARK(BM_ScrollFilterScanned)->Arg(40'000)->Unit(benchmark::kMillisecond);

// The cheapest possible scan: compare the two key columns' bytes directly.
void BM_ScrollBareScan(benchmark::State& state) {
  const int budgets = int(state.range(0));
  static const vcl::TPacketContent content = bench::GenerateItems(budgets);
  const vcl::TColumnData& number = content.Rows.Column(1);
  const vcl::TColumnData& seq = content.Rows.Column(2);
  const std::size_t n = content.Rows.RowCount();
  int b = 0;
  std::vector<std::uint32_t> hits;
  for (auto _ : state) {
    b = b % budgets + 1;
    const std::string key = bench::BudgetNumber(b);
    hits.clear();
    for (std::size_t r = 0; r < n; ++r)
      if (!number.IsNull(r) && number.Bytes(r) == key && seq.Bytes(r) == "00") hits.push_back(std::uint32_t(r));
    benchmark::DoNotOptimize(hits.data());
  }
  if (hits.size() != std::size_t(bench::kItemsPerBudget)) state.SkipWithError("wrong row count");
  state.counters["rows"] = double(n);
}
BENCHMARK(BM_ScrollBareScan)->Arg(40'000)->Unit(benchmark::kMillisecond);

// The first scroll after a list load pays for the index: the load and that scroll together, beside the
// load alone (BM_SetData).
void BM_LoadAndFirstScroll(benchmark::State& state) {
  static const vcl::DataPacket packet = vcl::EncodePacket(bench::GenerateItems(40'000));
  vcl::TClientDataSet ds;
  bench::DefineItems(ds);
  ds.SetFilter(bench::BudgetFilter(1));
  ds.SetFiltered(true);
  for (auto _ : state) {
    state.PauseTiming();
    vcl::DataPacket copy = packet;
    state.ResumeTiming();
    ds.SetData(std::move(copy));
    benchmark::DoNotOptimize(ds.RecordCount());
  }
  if (ds.RecordCount() != bench::kItemsPerBudget) state.SkipWithError("wrong row count");
}
BENCHMARK(BM_LoadAndFirstScroll)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first key filter alone over the loaded items: the index it builds.
void BM_FirstKeyIndex(benchmark::State& state) {
  static const vcl::DataPacket packet = vcl::EncodePacket(bench::GenerateItems(40'000));
  vcl::TClientDataSet ds;
  bench::DefineItems(ds);
  ds.SetFilter(bench::BudgetFilter(1));
  for (auto _ : state) {
    state.PauseTiming();
    ds.SetFiltered(false);
    ds.SetData(vcl::DataPacket(packet));
    state.ResumeTiming();
    ds.SetFiltered(true);
    benchmark::DoNotOptimize(ds.RecordCount());
  }
  if (ds.RecordCount() != bench::kItemsPerBudget) state.SkipWithError("wrong row count");
}
BENCHMARK(BM_FirstKeyIndex)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

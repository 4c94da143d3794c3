// Appending, editing and deleting every row of a list costs the same per row whatever the list's size: each
// benchmark runs for 10,000 and 100,000 rows, and "per_row" is the time of one row, to be read side by
// side. The edit pass is the list screen's inversion of the marks: for each row Edit, set the mark, Post,
// Next, with the controls disabled; "notices" counts what a data source's listener heard in one pass.
// Deleting every row from the first is measured the same way.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "toolkit/data/TClientDataSet.h"
#include "toolkit/data/TDataSource.h"

namespace {

void DefineList(vcl::TDataSet& ds) {
  ds.AddField("IDMARCADO", vcl::TFieldType::ftString, 1);
  ds.AddField("CDFILIAL", vcl::TFieldType::ftString, 4);
  ds.AddField("NRORCAEVENTO", vcl::TFieldType::ftString, 10);
  ds.AddField("NRSEQORCAEVE", vcl::TFieldType::ftFixedChar, 2);
  ds.AddField("DSCLIENTEORCA", vcl::TFieldType::ftString, 60);
  ds.AddField("VRTOTAL", vcl::TFieldType::ftFloat);
}

std::vector<vcl::Variant> Row(int i) {
  char numero[16];
  std::snprintf(numero, sizeof numero, "%010d", i + 1);
  return {"N", "0001", numero, "00", "Buffet " + std::to_string(i % 997), double(i) * 1.5};
}

benchmark::Counter PerRow(int rows) {
  return benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

struct NoticeCount : vcl::TDataSourceListener {
  int notices = 0;
  void StateChanged(vcl::TDataSource&) override { ++notices; }
  void DataChanged(vcl::TDataSource&, vcl::TField*) override { ++notices; }
};

void BM_AppendRecord(benchmark::State& state) {
  const int rows = int(state.range(0));
  std::vector<std::vector<vcl::Variant>> values;
  for (int i = 0; i < rows; ++i) values.push_back(Row(i));
  vcl::TClientDataSet ds;
  DefineList(ds);
  for (auto _ : state) {
    ds.CreateDataSet();
    for (const auto& v : values) ds.AppendRecord(v);
  }
  if (ds.RecordCount() != rows || ds.ChangeCount() != rows) state.SkipWithError("rows lost");
  state.counters["per_row"] = PerRow(rows);
}
BENCHMARK(BM_AppendRecord)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// filter: "" for none, else one in force that every row passes (so every edited row stays in view).
void InvertMarks(benchmark::State& state, const char* filter) {
  const int rows = int(state.range(0));
  vcl::TClientDataSet ds;
  DefineList(ds);
  vcl::TColumnStore store(ds.DataFieldDefs());
  store.Reserve(std::size_t(rows));
  for (int i = 0; i < rows; ++i) store.AppendRow(Row(i));
  ds.LoadRows(std::move(store));
  ds.SetFilter(filter);
  ds.SetFiltered(*filter != 0);
  vcl::TDataSource source(&ds);
  NoticeCount listener;
  source.AddListener(&listener);
  vcl::TField* mark = ds.FieldByName("IDMARCADO");
  for (auto _ : state) {
    listener.notices = 0;
    ds.DisableControls();
    for (ds.First(); !ds.Eof(); ds.Next()) {
      const bool marked = mark->AsString() == "S";
      ds.Edit();
      mark->SetAsString(marked ? "N" : "S");
      ds.Post();
    }
    ds.EnableControls();
  }
  if (ds.RecordCount() != rows) state.SkipWithError("rows lost");
  state.counters["per_row"] = PerRow(rows);
  state.counters["notices"] = listener.notices;
}

void BM_InvertMarks(benchmark::State& state) { InvertMarks(state, ""); }
BENCHMARK(BM_InvertMarks)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_InvertMarksFiltered(benchmark::State& state) { InvertMarks(state, "CDFILIAL = '0001'"); }
BENCHMARK(BM_InvertMarksFiltered)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_DeleteAll(benchmark::State& state) {
  const int rows = int(state.range(0));
  vcl::TClientDataSet ds;
  DefineList(ds);
  for (auto _ : state) {
    state.PauseTiming();
    vcl::TColumnStore store(ds.DataFieldDefs());
    store.Reserve(std::size_t(rows));
    for (int i = 0; i < rows; ++i) store.AppendRow(Row(i));
    ds.LoadRows(std::move(store));
    state.ResumeTiming();
    ds.DisableControls();
    while (!ds.IsEmpty()) ds.Delete();
    ds.EnableControls();
  }
  if (ds.ChangeCount() != rows) state.SkipWithError("deletes lost");
  state.counters["per_row"] = PerRow(rows);
}
BENCHMARK(BM_DeleteAll)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

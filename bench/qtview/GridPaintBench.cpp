// Painting a data grid on screen must cost the same whatever the size of its dataset: the view asks
// the grid only for the rows in view. Both sizes are measured in the same run, side by side, with the
// dataset's current row at its start and deep in the middle, and for a step of the cursor.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include "qtview/GridView.h"
#include "toolkit/data/TClientDataSet.h"
#include "toolkit/data/TDataSource.h"
#include "toolkit/data/TField.h"
#include "toolkit/ui/TApplication.h"
#include "toolkit/ui/TDBGrid.h"

namespace {

struct GridUnderTest {
  explicit GridUnderTest(int rows) : grid(nullptr) {
    cds.AddField("CODIGO", vcl::TFieldType::ftString, 6);
    cds.AddField("NOME", vcl::TFieldType::ftString, 40);
    cds.AddField("VALOR", vcl::TFieldType::ftFloat);
    cds.AddField("MARCA", vcl::TFieldType::ftString, 1);
    cds.FieldByName("VALOR")->SetDisplayFormat("#,##0.00");
    vcl::TColumnStore store(cds.DataFieldDefs());
    store.Reserve(std::size_t(rows));
    for (int i = 1; i <= rows; ++i)
      store.AppendRow({std::to_string(100000 + i).substr(1), "Orçamento " + std::to_string(i), (i * 37 % 1000) + 0.5,
                       i % 3 == 0 ? "S" : "N"});
    cds.LoadRows(std::move(store));
    cds.First();
    grid.SetDataSource(&source);
    grid.SetOptions(vcl::dgTitles | vcl::dgIndicator | vcl::dgColLines | vcl::dgRowLines | vcl::dgRowSelect);
    grid.Columns().Add("CODIGO", 70, "Código");
    grid.Columns().Add("NOME", 260, "Nome");
    grid.Columns().Add("VALOR", 100, "Valor").Alignment = vcl::TAlignment::taRightJustify;
    grid.Columns().Add("MARCA", 50, "Marca");
    grid.Columns().Changed();
    view = std::make_unique<qtview::TGridView>(grid, nullptr);
    view->resize(520, 420);
    view->show();
    view->Sync();
  }
  ~GridUnderTest() { view.reset(); }

  vcl::TClientDataSet cds;
  vcl::TDataSource source{&cds};
  vcl::TDBGrid grid;
  std::unique_ptr<qtview::TGridView> view;
};

// The grids live until main() drops them, while the QApplication still exists.
std::map<int, std::unique_ptr<GridUnderTest>>& Grids() {
  static std::map<int, std::unique_ptr<GridUnderTest>> grids;
  return grids;
}

GridUnderTest& Grid(int rows) {
  auto& g = Grids()[rows];
  if (!g) g = std::make_unique<GridUnderTest>(rows);
  return *g;
}

void PaintGrid(benchmark::State& state) {
  const int rows = int(state.range(0));
  const bool middle = state.range(1) != 0;
  GridUnderTest& g = Grid(rows);
  g.grid.MoveToRow(middle ? rows / 2 : 0);
  g.view->Sync();
  QImage image(g.view->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    g.view->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["rows_in_view"] = g.grid.VisibleRowCount();
  state.counters["dataset_rows"] = rows;
}

// One step of the cursor, as the Down key makes it: the dataset moves, the view follows and repaints.
void StepAndPaint(benchmark::State& state) {
  const int rows = int(state.range(0));
  GridUnderTest& g = Grid(rows);
  g.grid.MoveToRow(rows / 2);
  g.view->Sync();
  QImage image(g.view->size(), QImage::Format_ARGB32_Premultiplied);
  int step = 0;
  for (auto _ : state) {
    g.grid.MoveToRow(rows / 2 + (step++ % 50));
    g.view->Sync();
    g.view->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["dataset_rows"] = rows;
}

BENCHMARK(StepAndPaint)->ArgNames({"rows"})->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK(PaintGrid)
    ->ArgNames({"rows", "middle"})
    ->Args({1000, 0})
    ->Args({100000, 0})
    ->Args({1000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  vcl::TApplication application;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Grids().clear();
  return 0;
}

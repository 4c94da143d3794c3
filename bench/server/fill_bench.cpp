// The server's cost per item row beside the database's: one eighth of the 100,000-budget set's items (a
// range of the list load), read on one connection in the same run
//
//   RawItems    the list load's item query through bare sqlite3, each value fetched and dropped: what the
//               rows cost the database alone (the reference);
//   FillItems   the same rows through the list load's own read (readItems): values into the part's
//               blocks, product names from memory, totals summed, each part's packet framed around its
//               blocks and handed over as pieces to a reply that drops them.
//
// Counter per_raw: FillItems' time over RawItems' of the same run.
//
//   bin/bench_fill                          100,000 budgets
//   ORE_BENCH_BUDGETS=1000 bin/bench_fill   a smaller set
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <stdexcept>

#include "RawReads.h"
#include "ScaleCopy.h"
#include "db/Connection.h"
#include "methods/BudgetQueries.h"

namespace {

const std::string& sqliteFile() { return benchserver::listSetOnSqlite(); }

// The first of eight ranges of the listed budget numbers.
const oreserver::NumberRange& firstRange() {
  static const oreserver::NumberRange range = oreserver::cutRanges(benchserver::budgetNumbers(sqliteFile()), 8).front();
  return range;
}

double rawMs = 0;

// The list load's scan of a range's items, with placeholders for the product fields it takes from memory.
constexpr const char* kItems =
    "SELECT D.CDFILIAL, D.NRORCAEVENTO, D.NRSEQORCAEVE, D.NRITEMORCEVE, D.CDPRODUTO, NULL AS CDARVPROD,"
    " NULL AS NMPRODUTO, D.QTITEMORCEVE, NULL AS SGUNIDADE, D.VRITEMORCEVE, D.VRDESCITOREV,"
    " D.VRACREITOREV, D.IDITOREVPROD, D.NROPCAITOREV, D.CDGRTOTAPROD FROM ITEMORCAEVE D"
    " WHERE D.CDFILIAL = '0001' AND D.NRORCAEVENTO < ? ORDER BY D.NRORCAEVENTO, D.NRSEQORCAEVE, D.NRITEMORCEVE";

void BM_RawItems(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(sqliteFile().c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  std::size_t rows = 0;
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, kItems, -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_bind_text(st, 1, firstRange().to->c_str(), -1, SQLITE_TRANSIENT);
    rows = 0;
    std::size_t bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      bytes += benchserver::sqliteRowBytes(st);
      ++rows;
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(bytes);
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  sqlite3_close(db);
  rawMs = total / static_cast<double>(state.iterations());
  state.counters["rows"] = static_cast<double>(rows);
}

class DroppedParts final : public rpc::ReplyParts {
 public:
  void send(std::size_t, std::uint64_t, const rpc::Value& value) override { bytes += value.asBytes().size(); }
  std::future<void> sendBinLater(std::size_t, std::uint64_t,
                                 std::span<const std::span<const std::byte>> pieces) override {
    for (auto piece : pieces) bytes += piece.size();
    std::promise<void> dropped;
    dropped.set_value();
    return dropped.get_future();
  }
  std::size_t bytes = 0;
};

void BM_FillItems(benchmark::State& state) {
  db::Connection db = db::open("sqlite:" + sqliteFile());
  DroppedParts parts;
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    oreserver::TotalsAccumulator totals("0001");
    oreserver::records::PartWriter out(parts, 1, 0, oreserver::records::budgetItems(), {});
    oreserver::DetailSource source{
        oreserver::inRange({" WHERE D.CDFILIAL = ?", {std::string("0001")}}, "D.NRORCAEVENTO", firstRange()), false};
    const oreserver::records::NamesByKey products = oreserver::readProductNames(db);
    source.products = &products;
    oreserver::readItems(db, source, {}, totals, &out);
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  const double ms = total / static_cast<double>(state.iterations());
  if (rawMs > 0) state.counters["per_raw"] = ms / rawMs;
  state.counters["MB"] = static_cast<double>(parts.bytes) / 1e6 / static_cast<double>(state.iterations());
}

BENCHMARK(BM_RawItems)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FillItems)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

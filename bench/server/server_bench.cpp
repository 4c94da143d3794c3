// GetOrcaEvento from the call to the eight loaded records (the screen's own fields, each record set
// assembled from the parts it was sent in, the first budget's items narrowed by key, which builds the
// key index), the server a program of its own over loopback, beside references read in the same run:
//
//   OneConnection   the same rows read through sqlite3 or libpq (single-row mode) on one connection,
//                   the record sets one after the other, with no join the server does not make;
//   Floor           the same rows cut into ranges of budget numbers, each range on a connection of its
//                   own, as many as the server's list load opens (raw sqlite3; COPY TO STDOUT on
//                   PostgreSQL): the machine's floor for reading them.
//
// Counters: load_per_floor and load_per_one (the load's time over each reference's, from the previous
// benchmarks of the same run), the server's own time (server_ms, from its log), the call with its
// transfer (call_ms), the packets' size (MB), and the client's resident memory at its peak above the
// client without a list, beside the packets' size: on the first load (first_peak_per_packets) and on the
// reloads, which hold the old list until the new one has arrived whole (reload_peak_per_packets).
//
//   bin/bench_server                           100,000 budgets (2,000,000 items), SQLite and PostgreSQL
//   ORE_BENCH_BUDGETS=1000 bin/bench_server    a smaller set, loaded 300 times rather than 3
//   ORE_BENCH_PG=0 bin/bench_server            SQLite only
//
// The SQLite set is kept in /tmp/ore-bench-data (ORE_BENCH_DATA) and reused; PostgreSQL's is copied from
// it into a throwaway cluster on every run. Allocator: glibc malloc with its default settings.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "ClientRoad.h"
#include "RawReads.h"
#include "ScaleCopy.h"
#include "rpc/Client.h"
#include "server/Schema.h"
#include "server/Server.h"
#include "support/Fixture.h"
#include "support/ScaleData.h"
#include "support/ServerProcess.h"

namespace {

const std::string& sqliteFile() { return benchserver::listSetOnSqlite(); }

std::string& pgUrl() {
  static std::string url = benchserver::scaleSetOnPostgres(sqliteFile());
  return url;
}

const std::vector<std::string>& numbers() {
  static const std::vector<std::string> n = benchserver::budgetNumbers(sqliteFile());
  return n;
}

// The references' times of this run, by database, for the load's ratios.
std::map<std::string, double>& referenceMs() {
  static std::map<std::string, double> ms;
  return ms;
}

std::vector<rpc::Value> listArguments() {
  return {rpc::Value("0001"), rpc::Value(""),  rpc::Value(""), rpc::Value(0.0), rpc::Value(0.0), rpc::Value(0.0),
          rpc::Value(0.0),    rpc::Value(""),  rpc::Value(""), rpc::Value(""),  rpc::Value(""),  rpc::Value(""),
          rpc::Value(""),     rpc::Value("3"), rpc::Value(""), rpc::Value("")};
}

template <class Read>
void reference(benchmark::State& state, const std::string& key, Read&& read) {
  benchserver::RawResult r;
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    r = read();
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(r);
  }
  referenceMs()[key] = total / static_cast<double>(state.iterations());
  state.counters["rows"] = static_cast<double>(r.rows);
  state.counters["MB"] = static_cast<double>(r.bytes) / 1e6;
}

// The server's own duration of its last call, from the last call line of its log.
double lastCallMs(const std::string& log) {
  std::ifstream in(log);
  std::string line;
  double ms = 0;
  while (std::getline(in, line)) {
    const auto at = line.find("duration_ms=");
    if (at != std::string::npos) ms = std::atof(line.c_str() + at + 12);
  }
  return ms;
}

// The ore-server program on the database, its log in a file of its own, and a client logged in to it.
struct LoggedIn {
  LoggedIn(const std::string& url, const std::string& database)
      : log((std::filesystem::temp_directory_path() / ("ore-bench-server-" + database + ".log")).string()),
        server(ORE_SERVER_PROGRAM, url, log) {
    client.connect("127.0.0.1", server.port());
    client.login(oreserver::kObjectName, support::kOperator, support::kPassword);
  }
  const std::string log;
  support::ServerProcess server;
  rpc::Client client;
};

void load(benchmark::State& state, const std::string& url, const std::string& database) {
  LoggedIn session(url, database);
  rpc::Client& client = session.client;
  const std::string& log = session.log;
  benchserver::ScreenRecords records;
  benchserver::RoadFigures f;
  // The first load finds the records empty, and the server opens its reader connections for it, as the
  // references open theirs before their clocks start; the timed loads are reloads over the list before.
  const double firstPeak = records.load(client, listArguments()).peakMB;
  double total = 0, reloadPeak = 0;
  for (auto _ : state) {
    f = records.load(client, listArguments());
    total += f.ms;
    reloadPeak = std::max(reloadPeak, f.peakMB);
  }
  const double ms = total / static_cast<double>(state.iterations());
  for (const char* reference : {"floor", "one"}) {
    const auto it = referenceMs().find(database + "/" + reference);
    if (it != referenceMs().end()) state.counters[std::string("load_per_") + reference] = ms / it->second;
  }
  state.counters["rows"] = static_cast<double>(f.rows);
  state.counters["MB"] = static_cast<double>(f.bytes) / 1e6;
  state.counters["parts"] = static_cast<double>(f.parts);
  state.counters["server_ms"] = lastCallMs(log);
  state.counters["call_ms"] = f.callMs;
  const double packetsMB = static_cast<double>(f.bytes) / 1e6;
  state.counters["first_peak_per_packets"] = firstPeak / packetsMB;
  state.counters["reload_peak_per_packets"] = reloadPeak / packetsMB;
}

// The call alone with its parts received and dropped: what the server and the transfer take when the
// client keeps pace, to tell the server's share of the load from the client's.
void serverAlone(benchmark::State& state, const std::string& url, const std::string& database) {
  LoggedIn session(url, database);
  rpc::Client& client = session.client;
  const std::string& log = session.log;
  std::size_t bytes = 0;
  const auto drop = [&](std::size_t, std::uint64_t, rpc::Value&& part) { bytes += part.asBytes().size(); };
  client.call("GetOrcaEvento", listArguments(), drop);
  double total = 0;
  for (auto _ : state) {
    bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    client.call("GetOrcaEvento", listArguments(), drop);
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  const double ms = total / static_cast<double>(state.iterations());
  const auto floor = referenceMs().find(database + "/floor");
  if (floor != referenceMs().end()) state.counters["call_per_floor"] = ms / floor->second;
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["server_ms"] = lastCallMs(log);
}

void BM_OneConnection_SQLite(benchmark::State& state) {
  benchserver::SqliteReads reads(sqliteFile());
  reference(state, "sqlite/one", [&] { return reads.oneConnection(benchserver::sqliteTables()); });
}

void BM_Floor_SQLite(benchmark::State& state) {
  benchserver::SqliteReads reads(sqliteFile());
  state.counters["connections"] = static_cast<double>(benchserver::connectionsOf(benchserver::sqliteTables()));
  reference(state, "sqlite/floor", [&] { return reads.floor(benchserver::sqliteTables(), numbers()); });
}

void BM_GetOrcaEvento_SQLite(benchmark::State& state) { load(state, "sqlite:" + sqliteFile(), "sqlite"); }

void BM_ServerAlone_SQLite(benchmark::State& state) { serverAlone(state, "sqlite:" + sqliteFile(), "sqlite"); }

bool skipWithoutPostgres(benchmark::State& state) {
  if (!pgUrl().empty()) return false;
  state.SkipWithError("PostgreSQL not available (or ORE_BENCH_PG=0)");
  return true;
}

void BM_OneConnection_PostgreSQL(benchmark::State& state) {
  if (skipWithoutPostgres(state)) return;
  benchserver::PostgresReads reads(pgUrl());
  reference(state, "postgresql/one", [&] { return reads.oneConnection(benchserver::postgresTables()); });
}

void BM_Floor_PostgreSQL(benchmark::State& state) {
  if (skipWithoutPostgres(state)) return;
  benchserver::PostgresReads reads(pgUrl());
  state.counters["connections"] = static_cast<double>(benchserver::connectionsOf(benchserver::postgresTables()));
  reference(state, "postgresql/floor", [&] { return reads.floor(benchserver::postgresTables(), numbers()); });
}

void BM_GetOrcaEvento_PostgreSQL(benchmark::State& state) {
  if (skipWithoutPostgres(state)) return;
  load(state, pgUrl(), "postgresql");
}

void BM_ServerAlone_PostgreSQL(benchmark::State& state) {
  if (skipWithoutPostgres(state)) return;
  serverAlone(state, pgUrl(), "postgresql");
}

// Three loads of the 100,000-budget set take about a second. A load of a thousand takes some ten
// milliseconds, where three would be at the mercy of a single scheduling hiccup: the iterations grow as
// the set shrinks, to about the same second.
const int kIterations = std::clamp(300'000 / std::max(benchserver::listBudgets(), 1), 3, 300);

BENCHMARK(BM_OneConnection_SQLite)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_Floor_SQLite)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_GetOrcaEvento_SQLite)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_ServerAlone_SQLite)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_OneConnection_PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_Floor_PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_GetOrcaEvento_PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_ServerAlone_PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

}  // namespace

BENCHMARK_MAIN();

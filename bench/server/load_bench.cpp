// Many terminals on one application server: each terminal is a client connection in this process that
// logs in (all of them at once, timed apart) and then loads the same 5,000-budget list (GetOrcaEvento, its parts assembled but not decoded, as
// a terminal's own machine would decode them) over and over for the run's time. 1, 10 and 200
// terminals are measured in the same run, each against a fresh ore-server process with its default
// options, on SQLite and on PostgreSQL. The server process's threads and descriptors are sampled every
// 100 ms (their peaks reported) and its peak resident memory read at the end; on PostgreSQL, the peak of
// the database's backends serving it.
//
// The reference is the single terminal of the same run: the goal is that p99 at N terminals stays
// within 2 x (N / the server's call threads) x the single terminal's p50. The machine's floor is the
// single terminal's own time (one list load, no contention).
//
//   bin/bench_load                         60 s per case, SQLite and PostgreSQL
//   ORE_LOAD_SECONDS=10 bin/bench_load     shorter cases
//   ORE_BENCH_PG=0 bin/bench_load          SQLite only
//
// PostgreSQL's throwaway cluster runs with max_connections 200; the figure to hold against its
// default of 100 is the peak of backends (the pool's 20 plus the marks' none on PostgreSQL).
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <latch>
#include <fstream>
#include <map>
#include <optional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ScaleCopy.h"
#include "db/Connection.h"
#include "rpc/Client.h"
#include "server/Server.h"
#include "support/Fixture.h"
#include "support/ScaleData.h"
#include "support/ServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBudgets = 5000;
// The server's call threads with its default options on this machine: a pool of 20, less the password
// checks' connections (4 with 8 cores or more), less one.
double callThreads() {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return 20.0 - std::clamp<double>(std::min(4u, cores / 2), 1, 4) - 1;
}

int seconds() {
  const char* v = std::getenv("ORE_LOAD_SECONDS");
  return v ? std::max(1, std::atoi(v)) : 60;
}

const std::string& sqliteUrl() {
  static const std::string url = "sqlite:" + benchserver::scaleSetOnSqlite(kBudgets);
  return url;
}

const std::string& pgUrl() {
  static const std::string url = benchserver::scaleSetOnPostgres(sqliteUrl().substr(7));
  return url;
}

// The server process's own figures, read from /proc.
long statusField(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  long value = 0;
  while (in >> key) {
    if (key == field) {
      in >> value;
      return value;
    }
    in.ignore(1 << 12, '\n');
  }
  return 0;
}

long descriptorsOf(pid_t pid) {
  long n = 0;
  if (DIR* d = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str())) {
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
  }
  return n;
}

std::vector<rpc::Value> listArguments() {
  return {rpc::Value("0001"), rpc::Value(""),  rpc::Value(""), rpc::Value(0.0), rpc::Value(0.0), rpc::Value(0.0),
          rpc::Value(0.0),    rpc::Value(""),  rpc::Value(""), rpc::Value(""),  rpc::Value(""),  rpc::Value(""),
          rpc::Value(""),     rpc::Value("3"), rpc::Value(""), rpc::Value("")};
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// The single terminal's p50 of this backend, measured first in the run.
double& singleTerminalMs(const std::string& backend) {
  static std::map<std::string, double> ms;
  return ms[backend];
}

void terminals(benchmark::State& state, const std::string& backend) {
  const std::string& url = backend == "sqlite" ? sqliteUrl() : pgUrl();
  if (url.empty()) {
    state.SkipWithError("PostgreSQL is not available here");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Its log (a line per call) goes nowhere: writing it is part of the server's work all the same.
    support::ServerProcess server(ORE_SERVER_PROGRAM, url, "/dev/null");
    std::mutex mutex;
    std::vector<double> loads, logins;
    std::atomic<long> errors{0};
    std::string firstError;
    std::atomic<bool> running{true};
    long threadsMax = 0, fdsMax = 0, backendsMax = 0;
    std::thread sampler([&] {
      std::optional<db::Connection> pg;
      if (backend != "sqlite") pg.emplace(db::open(url));
      while (running) {
        threadsMax = std::max(threadsMax, statusField(server.pid(), "Threads:"));
        fdsMax = std::max(fdsMax, descriptorsOf(server.pid()));
        if (pg) {
          auto s = pg->prepare("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()");
          s.next();
          backendsMax = std::max(backendsMax, static_cast<long>(s.getInt64(0)) - 1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
    // Every terminal logs in first (all at once, as at the start of a working day); the loads then run
    // for the run's time from the moment the last one got in.
    std::latch loggedIn(n);
    std::atomic<Clock::time_point> end{Clock::time_point::max()};
    std::vector<std::thread> clients;
    for (int t = 0; t < n; ++t) {
      clients.emplace_back([&] {
        std::vector<double> mine;
        auto fail = [&](const std::exception& e) {
          std::lock_guard lock(mutex);
          if (firstError.empty()) firstError = e.what();
          ++errors;
        };
        rpc::Client c;
        try {
          const auto t0 = Clock::now();
          c.connect("127.0.0.1", server.port());
          c.login(oreserver::kObjectName, support::kOperator, support::kPassword);
          std::lock_guard lock(mutex);
          logins.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        } catch (const std::exception& e) {
          fail(e);
          loggedIn.count_down();
          return;
        }
        loggedIn.arrive_and_wait();
        while (Clock::now() < end.load()) {
          const auto t0 = Clock::now();
          try {
            rpc::Value reply = c.call("GetOrcaEvento", listArguments());
            benchmark::DoNotOptimize(reply);
            mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
          } catch (const std::exception& e) {
            fail(e);
            if (!c.connected()) return;
          }
        }
        std::lock_guard lock(mutex);
        loads.insert(loads.end(), mine.begin(), mine.end());
      });
    }
    loggedIn.wait();
    const auto started = Clock::now();
    end = started + std::chrono::seconds(seconds());
    for (auto& t : clients) t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    running = false;
    sampler.join();
    state.SetIterationTime(elapsed);

    const double p50 = percentile(loads, 0.50), p99 = percentile(loads, 0.99);
    if (n == 1) singleTerminalMs(backend) = p50;
    const double single = singleTerminalMs(backend);
    state.counters["loads"] = static_cast<double>(loads.size());
    state.counters["errors"] = static_cast<double>(errors.load());
    state.counters["p50_ms"] = p50;
    state.counters["p99_ms"] = p99;
    state.counters["loads_per_s"] = static_cast<double>(loads.size()) / elapsed;
    state.counters["login_p99_ms"] = percentile(logins, 0.99);
    state.counters["goal_p99_ms"] = single > 0 ? 2 * std::max(1.0, n / callThreads()) * single : 0;
    state.counters["server_threads"] = static_cast<double>(threadsMax);
    state.counters["server_fds"] = static_cast<double>(fdsMax);
    state.counters["server_peak_MB"] = static_cast<double>(statusField(server.pid(), "VmHWM:")) / 1024;
    if (backend != "sqlite") state.counters["pg_backends"] = static_cast<double>(backendsMax);
    if (!firstError.empty()) state.SetLabel("first error: " + firstError);
  }
}

void sqliteTerminals(benchmark::State& state) { terminals(state, "sqlite"); }
void postgresTerminals(benchmark::State& state) { terminals(state, "postgresql"); }

}  // namespace

BENCHMARK(sqliteTerminals)->Arg(1)->Arg(10)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(postgresTerminals)->Arg(1)->Arg(10)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();

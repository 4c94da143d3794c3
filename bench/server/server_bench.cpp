// GetOrcaEvento over loopback, from the call to the eight decoded record sets in the client (each
// assembled from the parts it was sent in, the client at its default message limit), beside the raw
// reads of the same rows in the same run: a single-connection SQLite scan reading every column, and a
// libpq SELECT of the same rows in single-row mode.
//
//   bin/bench_server                       100,000 budgets (2,000,000 items), SQLite and PostgreSQL
//   ORE_BENCH_BUDGETS=10000 bin/bench_server   a smaller set
//   ORE_BENCH_PG=0 bin/bench_server        SQLite only
//
// The SQLite set is kept in /tmp/ore-bench-data (ORE_BENCH_DATA) and reused; PostgreSQL's is copied from it
// into a throwaway cluster on every run. Allocator: glibc malloc with its default settings (blocks of the
// packets' size come from fresh mappings on every load; MALLOC_MMAP_THRESHOLD_=1073741824 and
// MALLOC_TRIM_THRESHOLD_=4294967296 in the environment keep them in the heap instead).
#include <benchmark/benchmark.h>
#include <chrono>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "ScaleCopy.h"
#include "rpc/Client.h"
#include "server/Server.h"
#include "support/Execution.h"
#include "support/Fixture.h"
#include "support/PgCluster.h"
#include "support/ScaleData.h"
#include "toolkit/data/Packet.h"

namespace {

// The rows GetOrcaEvento reads, every column of its tables, as a reference without joins or encoding.
const char* const kRawQueries[] = {
    "SELECT * FROM ORCAEVENTO WHERE CDFILIAL = '0001' AND IDSITUORCEVE = '3'",
    "SELECT I.* FROM ITEMORCAEVE I JOIN ORCAEVENTO O ON O.CDFILIAL = I.CDFILIAL AND O.NRORCAEVENTO = I.NRORCAEVENTO"
    " AND O.NRSEQORCAEVE = I.NRSEQORCAEVE WHERE O.CDFILIAL = '0001' AND O.IDSITUORCEVE = '3'",
    "SELECT M.* FROM MOBRAORCAEVE M WHERE M.CDFILIAL = '0001'",
    "SELECT N.* FROM OBSEXTORCAEVE N WHERE N.CDFILIAL = '0001'",
    "SELECT N.* FROM OBSINTORCAEVE N WHERE N.CDFILIAL = '0001'",
};

int budgets() {
  const char* v = std::getenv("ORE_BENCH_BUDGETS");
  return v ? std::atoi(v) : 100'000;
}

// Under /tmp (ORE_BENCH_DATA to choose), so that every build tree of the machine reuses the one set.
std::string sqlitePath() {
  const char* chosen = std::getenv("ORE_BENCH_DATA");
  const std::filesystem::path dir = chosen ? chosen : "/tmp/ore-bench-data";
  std::filesystem::create_directories(dir);
  return (dir / ("server-" + std::to_string(budgets()) + ".db")).string();
}

const std::string& sqliteUrl() {
  static const std::string url = [] {
    const std::string path = sqlitePath();
    if (!std::filesystem::exists(path)) {
      const std::string building = path + ".building";
      std::filesystem::remove(building);
      support::buildScaleData("sqlite:" + building, {budgets(), 20});
      std::filesystem::rename(building, path);
    }
    return "sqlite:" + path;
  }();
  return url;
}

std::string& pgUrl() {
  static std::string url = [] {
    const char* on = std::getenv("ORE_BENCH_PG");
    if (on && std::string(on) == "0") return std::string();
    auto& cluster = support::PgCluster::shared();
    if (!cluster.available()) return std::string();
    std::string u = cluster.createDatabase();
    support::makeFixture(u);
    benchserver::copyScaleData(sqliteUrl().substr(7), u);
    return u;
  }();
  return url;
}

// The server's own duration of the last call, read from its log line: the part of a list load spent
// querying and encoding, before the transfer and the client's decoding.
struct LastDuration {
  std::mutex mutex;
  double ms = 0;
  void take(std::string_view line) {
    const auto at = line.find("duration_ms=");
    if (at == std::string_view::npos) return;
    std::lock_guard lock(mutex);
    ms = std::atof(std::string(line.substr(at + 12)).c_str());
  }
};

struct Served {
  explicit Served(const std::string& url)
      : server({.dbUrl = url, .log = [this](std::string_view line) { last.take(line); }}) {
    client.connect("127.0.0.1", server.port());
    client.login(oreserver::kObjectName, support::kOperator, support::kPassword);
  }
  LastDuration last;
  oreserver::Server server;
  rpc::Client client;
};

// The parts of one record set, moved out of the reply (the client decodes them in place).
std::vector<std::shared_ptr<const vcl::DataPacket>> partsOf(rpc::Value& element) {
  std::vector<std::shared_ptr<const vcl::DataPacket>> parts;
  for (rpc::Value& part : element.takeArray()) parts.push_back(std::make_shared<vcl::DataPacket>(part.takeBytes()));
  return parts;
}

void loadList(benchmark::State& state, Served& served) {
  std::size_t rows = 0, bytes = 0, parts = 0;
  double decodeMs = 0;
  for (auto _ : state) {
    rpc::Value reply = served.client.call("GetOrcaEvento", support::listArguments("0001"));
    const auto decodeStart = std::chrono::steady_clock::now();
    rows = bytes = parts = 0;
    for (rpc::Value& element : reply.takeArray()) {
      auto packets = partsOf(element);
      parts += packets.size();
      for (const auto& p : packets) bytes += p->size();
      vcl::TPacketContent content = vcl::DecodePacketParts(std::move(packets));
      rows += content.Rows.RowCount();
      benchmark::DoNotOptimize(content);
    }
    decodeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - decodeStart).count();
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["parts"] = static_cast<double>(parts);
  state.counters["server_ms"] = served.last.ms;
  state.counters["decode_ms"] = decodeMs;
}

void BM_GetOrcaEvento_SQLite(benchmark::State& state) {
  Served served(sqliteUrl());
  loadList(state, served);
}

void BM_RawScan_SQLite(benchmark::State& state) {
  const std::string path = sqliteUrl().substr(7);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    state.SkipWithError("cannot open the SQLite set");
    return;
  }
  std::size_t rows = 0;
  for (auto _ : state) {
    rows = 0;
    std::size_t sum = 0;
    for (const char* sql : kRawQueries) {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
      const int columns = sqlite3_column_count(st);
      while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
          switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
            case SQLITE_FLOAT: sum += static_cast<std::size_t>(sqlite3_column_double(st, c)); break;
            case SQLITE_TEXT: sum += static_cast<std::size_t>(sqlite3_column_bytes(st, c)) + (sqlite3_column_text(st, c) != nullptr); break;
            case SQLITE_BLOB: sum += static_cast<std::size_t>(sqlite3_column_bytes(st, c)) + (sqlite3_column_blob(st, c) != nullptr); break;
            default: break;
          }
        }
        ++rows;
      }
      sqlite3_finalize(st);
    }
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_close(db);
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_GetOrcaEvento_PostgreSQL(benchmark::State& state) {
  if (pgUrl().empty()) {
    state.SkipWithError("PostgreSQL not available (or ORE_BENCH_PG=0)");
    return;
  }
  Served served(pgUrl());
  loadList(state, served);
}

void BM_RawSelect_PostgreSQL(benchmark::State& state) {
  if (pgUrl().empty()) {
    state.SkipWithError("PostgreSQL not available (or ORE_BENCH_PG=0)");
    return;
  }
  // libpq takes the URL as it is, socket folder and port included.
  PGconn* conn = PQconnectdb(pgUrl().c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    state.SkipWithError(PQerrorMessage(conn));
    PQfinish(conn);
    return;
  }
  std::size_t rows = 0;
  for (auto _ : state) {
    rows = 0;
    std::size_t sum = 0;
    for (const char* sql : kRawQueries) {
      PQsendQuery(conn, sql);
      PQsetSingleRowMode(conn);
      while (PGresult* r = PQgetResult(conn)) {
        if (PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
          const int columns = PQnfields(r);
          for (int c = 0; c < columns; ++c) sum += static_cast<std::size_t>(PQgetlength(r, 0, c)) + (PQgetvalue(r, 0, c) != nullptr);
          ++rows;
        }
        PQclear(r);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  PQfinish(conn);
  state.counters["rows"] = static_cast<double>(rows);
}

BENCHMARK(BM_RawScan_SQLite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GetOrcaEvento_SQLite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawSelect_PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GetOrcaEvento_PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// FecharOrca executing 1,000 marked budgets (20,000 items) by production over loopback, from the call
// to its reply, beside the reference measured in the same run on a copy of the same database: a raw
// insert of the same order rows (the PEDIDO and ITEMPEDIDO rows that execution wrote, every column) in
// one transaction, row by row through prepared statements of the bare sqlite3 and libpq interfaces.
// The execution also reads the budgets, checks them, numbers the orders, writes production orders,
// statuses and log rows; its goal is at most three times the raw insert ("x_raw").
//
//   bin/bench_exec                              1,000 budgets, SQLite and PostgreSQL
//   ORE_BENCH_EXEC_BUDGETS=200 bin/bench_exec   a smaller set
//   ORE_BENCH_PG=0 bin/bench_exec               SQLite only
//
// Every iteration works on a fresh copy of the untouched budgets (a file copy, a PostgreSQL template
// copy), made outside the measured time. The SQLite set is kept in bench-data/ beside the program.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>

#include "db/Connection.h"
#include "rpc/Client.h"
#include "server/Schema.h"
#include "server/Server.h"
#include "support/Execution.h"
#include "support/PgCluster.h"
#include "support/ScaleData.h"

namespace fs = std::filesystem;

namespace {

int budgets() {
  const char* v = std::getenv("ORE_BENCH_EXEC_BUDGETS");
  return v ? std::atoi(v) : 1'000;
}

std::set<std::string> everyScaleBudget() {
  std::set<std::string> keys;
  char number[16];
  for (int b = 0; b < budgets(); ++b) {
    std::snprintf(number, sizeof number, "%010d", 1000 + b);
    keys.insert(std::string(number) + "/00");
  }
  return keys;
}

// The rows of one table, every column as text (NULL as nullopt), as the execution wrote them.
struct TableRows {
  std::string table;
  std::vector<std::vector<std::optional<std::string>>> rows;
  std::size_t columns() const { return oreserver::schema::findTable(table)->columns.size(); }
  std::string insertText(bool numbered) const {
    std::string names, marks;
    const auto& columns = oreserver::schema::findTable(table)->columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      names += (i ? ", " : "") + std::string(columns[i].name);
      marks += (i ? ", " : "") + (numbered ? "$" + std::to_string(i + 1) : std::string("?"));
    }
    return "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
  }
};

// The rows of the scale budgets' orders (the fixture's own orders stay in every copy).
constexpr const char* kScaleOrders = "NRORCAEVENTO >= '0000001000'";

TableRows readRows(db::Connection& db, const std::string& table, const std::string& where) {
  TableRows out{table, {}};
  std::string names;
  for (const auto& c : oreserver::schema::findTable(table)->columns)
    names += (names.empty() ? "" : ", ") + std::string(c.name);
  auto q = db.prepare("SELECT " + names + " FROM " + table + " X WHERE " + where);
  while (q.next()) {
    auto& row = out.rows.emplace_back();
    for (int c = 0; c < static_cast<int>(out.columns()); ++c) {
      row.push_back(q.isNull(c) ? std::nullopt : std::optional<std::string>(q.getString(c)));
    }
  }
  return out;
}

std::vector<TableRows> orderRows(db::Connection& db) {
  return {
      readRows(db, "PEDIDO", kScaleOrders),
      readRows(db, "ITEMPEDIDO",
               std::string("EXISTS (SELECT 1 FROM PEDIDO P WHERE P.CDFILIAL = X.CDFILIAL AND P.NRPEDIDO = X.NRPEDIDO "
                           "AND P.") +
                   kScaleOrders + ")")};
}

// A server over `url`, a session logged in and the marked headers ready, all outside the timing.
struct Execution {
  explicit Execution(const std::string& url) : server({.dbUrl = url, .log = [](std::string_view) {}}) {
    rpc::ClientOptions options;
    options.callTimeout = std::chrono::minutes(10);
    client.connect("127.0.0.1", server.port(), options);
    client.login(oreserver::kObjectName, support::kOperator, support::kPassword);
    arguments = support::executionArguments(support::markedHeaders(client, support::kBranch, everyScaleBudget()), "P");
  }
  void run() {
    const rpc::Value reply = client.call("FecharOrca", arguments);
    if (support::decode(reply.asArray().at(0)).Rows.RowCount() != 0) throw std::runtime_error("execution refused");
  }
  oreserver::Server server;
  rpc::Client client;
  std::vector<rpc::Value> arguments;
};

// The mean time of each reference, for the ratio the execution reports beside it.
double rawMs[2] = {0, 0};
enum Backend { kSqlite = 0, kPostgres = 1 };

void report(benchmark::State& state, double ms, const std::vector<TableRows>& rows) {
  state.counters["orders"] = static_cast<double>(rows[0].rows.size());
  state.counters["items"] = static_cast<double>(rows[1].rows.size());
  state.counters["ms"] = ms;
}

// The execution on a fresh copy of the untouched budgets in each iteration, only the call measured,
// reported beside the raw insert of the same backend measured before it.
void measureExecutions(benchmark::State& state, const std::function<std::string()>& freshCopy,
                       const std::vector<TableRows>& rows, Backend backend) {
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<Execution> execution(std::in_place, freshCopy());
    state.ResumeTiming();
    const auto started = std::chrono::steady_clock::now();
    execution->run();
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    state.PauseTiming();
    execution.reset();
    state.ResumeTiming();
  }
  const double ms = total / static_cast<double>(state.iterations());
  report(state, ms, rows);
  if (rawMs[backend] > 0) state.counters["x_raw"] = ms / rawMs[backend];
}

// ---- SQLite

std::string sqlitePath() {
  const auto dir = fs::canonical("/proc/self/exe").parent_path() / "bench-data";
  fs::create_directories(dir);
  const std::string path = (dir / ("exec-" + std::to_string(budgets()) + ".db")).string();
  if (!fs::exists(path)) {
    const std::string building = path + ".building";
    fs::remove(building);
    support::buildScaleData("sqlite:" + building, {budgets(), 20});
    fs::rename(building, path);
  }
  return path;
}

std::string sqliteCopy() {
  const std::string copy = sqlitePath() + ".work";
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(copy + suffix);
  fs::copy_file(sqlitePath(), copy);
  return copy;
}

// The order rows one execution writes, read from a copy executed once.
const std::vector<TableRows>& sqliteOrderRows() {
  static const std::vector<TableRows> rows = [] {
    const std::string copy = sqliteCopy();
    Execution(("sqlite:" + copy)).run();
    auto db = db::open("sqlite:" + copy);
    return orderRows(db);
  }();
  return rows;
}

void check(sqlite3* db, int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
}

void BM_RawInsert_SQLite(benchmark::State& state) {
  const auto& rows = sqliteOrderRows();
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string copy = sqliteCopy();
    sqlite3* db = nullptr;
    sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The settings of the server's connections.
    check(db, sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL", nullptr,
                           nullptr, nullptr));
    state.ResumeTiming();
    const auto started = std::chrono::steady_clock::now();
    check(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    for (const TableRows& table : rows) {
      sqlite3_stmt* insert = nullptr;
      check(db, sqlite3_prepare_v2(db, table.insertText(false).c_str(), -1, &insert, nullptr));
      for (const auto& row : table.rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
          const int at = static_cast<int>(c) + 1;
          if (row[c]) {
            sqlite3_bind_text(insert, at, row[c]->data(), static_cast<int>(row[c]->size()), SQLITE_STATIC);
          } else {
            sqlite3_bind_null(insert, at);
          }
        }
        check(db, sqlite3_step(insert));
        sqlite3_reset(insert);
      }
      sqlite3_finalize(insert);
    }
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    state.PauseTiming();
    sqlite3_close(db);
    state.ResumeTiming();
  }
  rawMs[kSqlite] = total / static_cast<double>(state.iterations());
  report(state, rawMs[kSqlite], rows);
}

void BM_FecharOrca_SQLite(benchmark::State& state) {
  measureExecutions(
      state, [] { return "sqlite:" + sqliteCopy(); }, sqliteOrderRows(), kSqlite);
}

// ---- PostgreSQL

// The untouched budgets in a database of the throwaway cluster, copied for every iteration.
const std::string& pgPristine() {
  static const std::string name = [] {
    const char* on = std::getenv("ORE_BENCH_PG");
    if (on && std::string(on) == "0") return std::string();
    auto& cluster = support::PgCluster::shared();
    if (!cluster.available()) return std::string();
    const std::string url = cluster.createDatabase();
    support::buildScaleData(url, {budgets(), 20});
    return support::PgCluster::databaseOf(url);
  }();
  return name;
}

const std::vector<TableRows>& pgOrderRows() {
  static const std::vector<TableRows> rows = [] {
    const std::string url = support::PgCluster::shared().createDatabase(pgPristine());
    Execution(url).run();
    auto db = db::open(url);
    return orderRows(db);
  }();
  return rows;
}

void check(PGconn* conn, PGresult* result) {
  const auto status = PQresultStatus(result);
  PQclear(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw std::runtime_error(PQerrorMessage(conn));
}

void BM_RawInsert_PostgreSQL(benchmark::State& state) {
  if (pgPristine().empty()) {
    state.SkipWithError("PostgreSQL not available (or ORE_BENCH_PG=0)");
    return;
  }
  const auto& rows = pgOrderRows();
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string url = support::PgCluster::shared().createDatabase(pgPristine());
    PGconn* conn = PQconnectdb(url.c_str());
    state.ResumeTiming();
    const auto started = std::chrono::steady_clock::now();
    check(conn, PQexec(conn, "BEGIN"));
    for (const TableRows& table : rows) {
      const std::string name = "insert_" + table.table;
      check(conn, PQprepare(conn, name.c_str(), table.insertText(true).c_str(), 0, nullptr));
      std::vector<const char*> values(table.columns());
      for (const auto& row : table.rows) {
        for (std::size_t c = 0; c < row.size(); ++c) values[c] = row[c] ? row[c]->c_str() : nullptr;
        check(conn,
              PQexecPrepared(conn, name.c_str(), static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0));
      }
    }
    check(conn, PQexec(conn, "COMMIT"));
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    state.PauseTiming();
    PQfinish(conn);
    state.ResumeTiming();
  }
  rawMs[kPostgres] = total / static_cast<double>(state.iterations());
  report(state, rawMs[kPostgres], rows);
}

void BM_FecharOrca_PostgreSQL(benchmark::State& state) {
  if (pgPristine().empty()) {
    state.SkipWithError("PostgreSQL not available (or ORE_BENCH_PG=0)");
    return;
  }
  measureExecutions(
      state, [] { return support::PgCluster::shared().createDatabase(pgPristine()); }, pgOrderRows(), kPostgres);
}

BENCHMARK(BM_RawInsert_SQLite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FecharOrca_SQLite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawInsert_PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FecharOrca_PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

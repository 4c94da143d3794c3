// What the database layer costs over the databases' own C interfaces when reading every column of many
// rows (the shape of a budget list load), and when a call runs a statement of many joins that returns
// few rows (the fixed cost of a small list): each figure is printed beside its reference from the same run.
//   bench_db [--rows=N]   (default 200,000 rows of 12 columns)
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "db/Connection.h"
#include "db/Transaction.h"
#include "support/PgCluster.h"
#include "support/TestDatabase.h"

namespace {

// Rows in each filled table and the row count used for every rate. The tables are filled once, on
// first use, so this has to be final before the first benchmark runs.
int rowCount = 200000;

constexpr const char* kCreate =
    "CREATE TABLE ITEM (CDFILIAL VARCHAR(4), NRORCAEVENTO VARCHAR(10), NRSEQORCAEVE VARCHAR(2), "
    "NRITEMORCEVE VARCHAR(10), CDPRODUTO VARCHAR(10), QTITEMORCEVE DOUBLE PRECISION, "
    "VRITEMORCEVE DOUBLE PRECISION, VRDESCITOREV DOUBLE PRECISION, VRACREITOREV DOUBLE PRECISION, "
    "IDITOREVPROD VARCHAR(1), NROPCAITOREV VARCHAR(2), CDGRTOTAPROD VARCHAR(3))";
constexpr const char* kSelect =
    "SELECT CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, NRITEMORCEVE, CDPRODUTO, QTITEMORCEVE, VRITEMORCEVE, "
    "VRDESCITOREV, VRACREITOREV, IDITOREVPROD, NROPCAITOREV, CDGRTOTAPROD FROM ITEM";
// Runs parallel to the columns of kSelect: true is read as text, false as a double. All the scans
// follow it, so they make the same reads; a change of columns must be carried through kCreate,
// kSelect, this table, the insert and the loops' bound of 12.
constexpr bool kText[12] = {true, true, true, true, true, false, false, false, false, true, true, true};

void fill(db::Connection& db) {
  db.execScript(kCreate);
  db::Transaction t(db);
  auto insert = db.prepare("INSERT INTO ITEM VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  // Twenty items to a budget: i = 45 gives budget 1000000002, item 5, product 100045 and quantity
  // 6.0.
  for (int i = 0; i < rowCount; ++i) {
    insert.bindAll("0001", std::to_string(1000000000 + i / 20), "00", std::to_string(i % 20),
                   std::to_string(100000 + i % 70), 1.0 + i % 40, 85.5, 0.0, 0.25, "N", "01", "001");
    insert.exec();
  }
  // Other connections read these rows later, and they see them only once committed.
  t.commit();
}

// Reads every column of every row through the layer, the way the server fills a packet.
std::size_t scanThroughLayer(db::Connection& db) {
  auto q = db.prepare(kSelect);
  // The lengths and the sum give every value read a use, so the compiler cannot drop the reads.
  std::size_t bytes = 0;
  double sum = 0;
  while (q.next()) {
    for (int c = 0; c < 12; ++c) {
      if (kText[c])
        bytes += q.getText(c).size();
      else
        sum += q.getDouble(c);
    }
  }
  benchmark::DoNotOptimize(sum);
  return bytes;
}

// Fills a fresh database through the layer and keeps only its path; the filling connection closes
// when the constructor ends.
struct Sqlite {
  std::string path;
  Sqlite() {
    const std::string url = support::freshDatabase("sqlite");
    // SQLite's own open call takes a bare path, so the scheme is cut off; the layer's benchmark
    // puts it back.
    path = url.substr(std::strlen("sqlite:"));
    auto db = db::open(url);
    fill(db);
  }
};
Sqlite& sqlite() {
  // Built at the first call, which both benchmarks make before their timed loop, so filling is not
  // measured.
  static Sqlite s;
  return s;
}

void BM_SqliteRawScan(benchmark::State& state) {
  sqlite3* db = nullptr;
  // One thread uses this connection, so SQLite's per-connection locking is left out.
  sqlite3_open_v2(sqlite().path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  for (auto _ : state) {
    sqlite3_stmt* stmt = nullptr;
    // Prepared anew for each scan because scanThroughLayer does so too; both figures include it.
    sqlite3_prepare_v2(db, kSelect, -1, &stmt, nullptr);
    std::size_t bytes = 0;
    double sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      for (int c = 0; c < 12; ++c) {
        if (kText[c]) {
          // The text is asked for before its length, since sqlite3_column_bytes then reports the
          // size of that UTF-8 form.
          benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
          bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt, c));
        } else {
          sum += sqlite3_column_double(stmt, c);
        }
      }
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(bytes);
  }
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * rowCount);
}

void BM_SqliteLayerScan(benchmark::State& state) {
  auto db = db::open("sqlite:" + sqlite().path);
  for (auto _ : state) benchmark::DoNotOptimize(scanThroughLayer(db));
  state.SetItemsProcessed(state.iterations() * rowCount);
}

// The url stays empty when no cluster is available, and the benchmarks take that as the sign to
// skip.
struct Postgres {
  std::string url;
  Postgres() {
    if (!support::PgCluster::shared().available()) return;
    url = support::PgCluster::shared().createDatabase();
    auto db = db::open(url);
    fill(db);
  }
};
Postgres& postgres() {
  static Postgres p;
  return p;
}

void BM_LibpqSingleRowScan(benchmark::State& state) {
  if (postgres().url.empty()) {
    state.SkipWithError(support::PgCluster::shared().skipReason().c_str());
    return;
  }
  // libpq takes "postgresql:///db?host=..." as it is.
  PGconn* conn = PQconnectdb(postgres().url.c_str());
  for (auto _ : state) {
    PQsendQuery(conn, kSelect);
    // Accepted only straight after the send, before the first PQgetResult; otherwise libpq would
    // buffer the whole result.
    PQsetSingleRowMode(conn);
    std::size_t bytes = 0;
    double sum = 0;
    // Read until null, or the connection could not take the next iteration's query. The last
    // result carries no row, only the final status, so the check below passes over it.
    while (PGresult* r = PQgetResult(conn)) {
      if (PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
        for (int c = 0; c < 12; ++c) {
          if (kText[c])
            bytes += static_cast<std::size_t>(PQgetlength(r, 0, c));
          else
            sum += std::strtod(PQgetvalue(r, 0, c), nullptr);
        }
      }
      PQclear(r);
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(bytes);
  }
  PQfinish(conn);
  state.SetItemsProcessed(state.iterations() * rowCount);
}

// The same rows through a cursor fetched in batches of state.range(0) rows, each batch one buffered
// result: what the layer would gain over single-row mode by fetching in batches.
void BM_LibpqCursorBatchScan(benchmark::State& state) {
  if (postgres().url.empty()) {
    state.SkipWithError(support::PgCluster::shared().skipReason().c_str());
    return;
  }
  PGconn* conn = PQconnectdb(postgres().url.c_str());
  const std::string fetch = "FETCH FORWARD " + std::to_string(state.range(0)) + " FROM SCAN";
  for (auto _ : state) {
    // A cursor declared without WITH HOLD lives only inside a transaction block.
    PQclear(PQexec(conn, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    PQclear(PQexec(conn, (std::string("DECLARE SCAN NO SCROLL CURSOR FOR ") + kSelect).c_str()));
    std::size_t bytes = 0;
    double sum = 0;
    for (;;) {
      PGresult* r = PQexec(conn, fetch.c_str());
      // A failed fetch counts as 0 rows and so ends the loop as well.
      const int rows = PQresultStatus(r) == PGRES_TUPLES_OK ? PQntuples(r) : 0;
      for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < 12; ++c) {
          if (kText[c])
            bytes += static_cast<std::size_t>(PQgetlength(r, row, c));
          else
            sum += std::strtod(PQgetvalue(r, row, c), nullptr);
        }
      }
      PQclear(r);
      // The end shows only as an empty batch: 200,000 rows by 65,536 take three full fetches, one
      // of 3,392 and one empty.
      if (rows == 0) break;
    }
    // Ending the transaction closes SCAN, which frees the name for the next iteration's DECLARE.
    PQclear(PQexec(conn, "COMMIT"));
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(bytes);
  }
  PQfinish(conn);
  state.SetItemsProcessed(state.iterations() * rowCount);
}

// A budget's rows with a name joined from each of fifteen small tables, as the list's header query joins
// them: the server's planning of so many joins costs more than reading the rows.
constexpr int kJoined = 15;

std::string joinedSelect() {
  std::string select = "SELECT I.NRITEMORCEVE, I.QTITEMORCEVE", from = " FROM ITEM I";
  for (int k = 0; k < kJoined; ++k) {
    const std::string t = "L" + std::to_string(k);
    select += ", " + t + ".NM AS NM" + std::to_string(k);
    from += " LEFT JOIN " + t + " ON " + t + ".K = I.CDPRODUTO";
  }
  return select + from + " WHERE I.NRORCAEVENTO = ? ORDER BY I.NRITEMORCEVE";
}

const std::string& joinedDatabase() {
  static const std::string url = [] {
    if (postgres().url.empty()) return std::string();
    auto db = db::open(postgres().url);
    for (int k = 0; k < kJoined; ++k) {
      const std::string t = "L" + std::to_string(k);
      db.execScript("CREATE TABLE " + t + " (K VARCHAR(10) PRIMARY KEY, NM VARCHAR(30))");
      db.execScript("INSERT INTO " + t + " SELECT CDPRODUTO, 'nome ' || CDPRODUTO FROM ITEM GROUP BY CDPRODUTO");
      db.execScript("ANALYZE " + t);
    }
    db.execScript("CREATE INDEX ITEM_BUDGET ON ITEM (NRORCAEVENTO); ANALYZE ITEM");
    return postgres().url;
  }();
  return url;
}

// Calls of one budget each, every call preparing its statement anew as the server's methods do.
void BM_PostgresLayerJoinedCalls(benchmark::State& state) {
  if (joinedDatabase().empty()) {
    state.SkipWithError(support::PgCluster::shared().skipReason().c_str());
    return;
  }
  auto db = db::open(joinedDatabase());
  const std::string sql = joinedSelect();
  int call = 0;
  for (auto _ : state) {
    auto q = db.prepare(sql);
    q.bind(1, std::to_string(1000000000 + call++ % 1000));
    std::size_t bytes = 0;
    while (q.next()) bytes += q.getText(2).size();
    benchmark::DoNotOptimize(bytes);
  }
}

// The reference: libpq sending the same statement with its value on every call, parsed and planned anew.
void BM_LibpqJoinedCalls(benchmark::State& state) {
  if (joinedDatabase().empty()) {
    state.SkipWithError(support::PgCluster::shared().skipReason().c_str());
    return;
  }
  PGconn* conn = PQconnectdb(joinedDatabase().c_str());
  std::string sql = joinedSelect();
  sql.replace(sql.find('?'), 1, "$1");
  int call = 0;
  for (auto _ : state) {
    const std::string number = std::to_string(1000000000 + call++ % 1000);
    const char* values[] = {number.c_str()};
    PGresult* r = PQexecParams(conn, sql.c_str(), 1, nullptr, values, nullptr, nullptr, 0);
    std::size_t bytes = 0;
    for (int row = 0; row < PQntuples(r); ++row) bytes += static_cast<std::size_t>(PQgetlength(r, row, 2));
    PQclear(r);
    benchmark::DoNotOptimize(bytes);
  }
  PQfinish(conn);
}

void BM_PostgresLayerScan(benchmark::State& state) {
  if (postgres().url.empty()) {
    state.SkipWithError(support::PgCluster::shared().skipReason().c_str());
    return;
  }
  // Opened outside the loop, as in the libpq benchmarks, so connecting is not timed.
  auto db = db::open(postgres().url);
  for (auto _ : state) benchmark::DoNotOptimize(scanThroughLayer(db));
  state.SetItemsProcessed(state.iterations() * rowCount);
}

// The same scan in a read-only transaction, where the layer reads through a cursor in batches.
void BM_PostgresLayerReadOnlyScan(benchmark::State& state) {
  if (postgres().url.empty()) {
    state.SkipWithError(support::PgCluster::shared().skipReason().c_str());
    return;
  }
  auto db = db::open(postgres().url);
  for (auto _ : state) {
    db::Transaction t(db, db::TransactionMode::Read);
    benchmark::DoNotOptimize(scanThroughLayer(db));
    t.commit();
  }
  state.SetItemsProcessed(state.iterations() * rowCount);
}

BENCHMARK(BM_SqliteRawScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteLayerScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpqSingleRowScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpqCursorBatchScan)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000)->Arg(65536);
BENCHMARK(BM_PostgresLayerScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostgresLayerReadOnlyScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpqJoinedCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PostgresLayerJoinedCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    // The prefix is 7 characters long, so the number starts at offset 7.
    if (std::strncmp(argv[i], "--rows=", 7) == 0) rowCount = std::atoi(argv[i] + 7);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}

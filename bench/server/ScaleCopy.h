#pragma once
// Where the server benchmarks find the large set: built once into a SQLite file under /tmp that every
// build tree of the machine reuses, and moved from it into a PostgreSQL database with COPY (row-by-row
// INSERTs of two million items take far longer than the benchmark itself).
#include <string>

namespace benchserver {

// The SQLite file of the fixture and `budgets` scale budgets of 20 items, built when missing, under
// ORE_BENCH_DATA (default /tmp/ore-bench-data) and named by the schema's version.
std::string scaleSetOnSqlite(int budgets);
// The list benchmarks' size: ORE_BENCH_BUDGETS budgets, 100,000 when not set.
int listBudgets();
// The list benchmarks' set of listBudgets() budgets, built once per run.
const std::string& listSetOnSqlite();

// `pgUrl` holds the fixture already; copies the scale budgets and their details from the SQLite file.
void copyScaleData(const std::string& sqlitePath, const std::string& pgUrl);

// A new database of the shared throwaway cluster holding the fixture and the scale set of the SQLite
// file; empty when ORE_BENCH_PG=0 or PostgreSQL cannot run here.
std::string scaleSetOnPostgres(const std::string& sqlitePath);

}  // namespace benchserver

#pragma once
// The large set moved from its SQLite file into a PostgreSQL database with COPY: row-by-row INSERTs
// of two million items take far longer than the benchmark itself.
#include <string>

namespace benchserver {

// `pgUrl` holds the fixture already; copies the scale budgets and their details from the SQLite file.
void copyScaleData(const std::string& sqlitePath, const std::string& pgUrl);

// A new database of the shared throwaway cluster holding the fixture and the scale set of the SQLite
// file; empty when ORE_BENCH_PG=0 or PostgreSQL cannot run here.
std::string scaleSetOnPostgres(const std::string& sqlitePath);

}  // namespace benchserver

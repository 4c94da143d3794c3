#pragma once
// The large set moved from its SQLite file into a PostgreSQL database with COPY: row-by-row INSERTs
// of two million items take far longer than the benchmark itself.
#include <string>

namespace benchserver {

// `pgUrl` holds the fixture already; copies the scale budgets and their details from the SQLite file.
void copyScaleData(const std::string& sqlitePath, const std::string& pgUrl);

}  // namespace benchserver

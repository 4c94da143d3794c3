/*
 * Builds the large benchmark set once as a SQLite file and streams it from there into PostgreSQL.
 * The file's path comes from the schema version and budget count, so a later call with the same
 * values finds it and skips the build. The PostgreSQL side starts as a new database with the
 * fixture loaded, then receives the scale rows table by table as COPY text. Failures in the copy
 * surface as std::runtime_error, while an unavailable cluster gives an empty URL.
 */
#include "ScaleCopy.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "server/Schema.h"
#include "support/Fixture.h"
#include "support/PgCluster.h"
#include "support/ScaleData.h"

namespace benchserver {

namespace {

// The scale rows (numbers from 0000001000 on, see support/ScaleData.h), parents first.
const char* const kTables[] = {"ORCAEVENTO",   "ITEMORCAEVE",   "TURNOORCAEVE",
                               "MOBRAORCAEVE", "OBSEXTORCAEVE", "OBSINTORCAEVE"};

// In COPY's text format a tab ends a field and a newline ends a row, so both must be escaped
// inside a value. Doubling the backslash also keeps a stored \N apart from the NULL marker.
void appendCopyText(std::string& out, const unsigned char* text, int n) {
  for (int i = 0; i < n; ++i) {
    const char c = static_cast<char>(text[i]);
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
}

// COPY turns the doubled backslash into one, which leaves bytea's hex form: bytes 0A FF go out as
// \\x0aff and are read as \x0aff.
void appendCopyBytea(std::string& out, const unsigned char* bytes, int n) {
  static const char* hex = "0123456789abcdef";
  out += "\\\\x";
  for (int i = 0; i < n; ++i) {
    out += hex[bytes[i] >> 4];
    out += hex[bytes[i] & 15];
  }
}

// The same column list serves the SELECT and the COPY, so fields match by position whatever the
// physical column order of either table.
void copyTable(sqlite3* from, PGconn* to, const oreserver::schema::Table& table) {
  std::string columns;
  for (const auto& c : table.columns) columns += (columns.empty() ? "" : ", ") + std::string(c.name);
  // The comparison is on text and follows numeric order because the numbers are zero-padded to ten
  // digits.
  const std::string select = "SELECT " + columns + " FROM " + std::string(table.name) +
                             " WHERE CDFILIAL = '0001' AND NRORCAEVENTO >= '0000001000'";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(from, select.c_str(), -1, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(from));
  const std::string copy = "COPY " + std::string(table.name) + " (" + columns + ") FROM STDIN";
  PGresult* r = PQexec(to, copy.c_str());
  if (PQresultStatus(r) != PGRES_COPY_IN) throw std::runtime_error(PQerrorMessage(to));
  PQclear(r);
  std::string buffer;
  const int n = static_cast<int>(table.columns.size());
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < n; ++c) {
      if (c > 0) buffer += '\t';
      if (sqlite3_column_type(st, c) == SQLITE_NULL) {
        buffer += "\\N";
      } else if (table.columns[static_cast<std::size_t>(c)].type == oreserver::schema::ColumnType::Blob) {
        appendCopyBytea(buffer, static_cast<const unsigned char*>(sqlite3_column_blob(st, c)),
                        sqlite3_column_bytes(st, c));
      } else {
        appendCopyText(buffer, sqlite3_column_text(st, c), sqlite3_column_bytes(st, c));
      }
    }
    buffer += '\n';
    // Checked after a whole row, so a chunk can exceed 1 MiB by part of a row; this bounds memory
    // however large the table is.
    if (buffer.size() > (1 << 20)) {
      if (PQputCopyData(to, buffer.data(), static_cast<int>(buffer.size())) != 1)
        throw std::runtime_error(PQerrorMessage(to));
      buffer.clear();
    }
  }
  sqlite3_finalize(st);
  if (!buffer.empty() && PQputCopyData(to, buffer.data(), static_cast<int>(buffer.size())) != 1) {
    throw std::runtime_error(PQerrorMessage(to));
  }
  if (PQputCopyEnd(to, nullptr) != 1) throw std::runtime_error(PQerrorMessage(to));
  // Rows the server rejects, for example on a constraint, are reported here and not by the sends
  // above.
  r = PQgetResult(to);
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  PQclear(r);
  if (!ok) throw std::runtime_error(std::string(table.name) + ": " + PQerrorMessage(to));
}

}  // namespace

void copyScaleData(const std::string& sqlitePath, const std::string& pgUrl) {
  sqlite3* from = nullptr;
  if (sqlite3_open_v2(sqlitePath.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    throw std::runtime_error("cannot open " + sqlitePath);
  }
  PGconn* to = PQconnectdb(pgUrl.c_str());
  try {
    if (PQstatus(to) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(to));
    // Each COPY commits by itself, so a failure in a later table leaves the earlier ones filled.
    for (const char* name : kTables) copyTable(from, to, *oreserver::schema::findTable(name));
    // Gives the planner statistics on the freshly loaded rows.
    PQclear(PQexec(to, "ANALYZE"));
  } catch (...) {
    // libpq needs PQfinish even after a failed connection, which is why the status check sits
    // inside the try.
    PQfinish(to);
    sqlite3_close(from);
    throw;
  }
  PQfinish(to);
  sqlite3_close(from);
}

std::string scaleSetOnSqlite(int budgets) {
  const char* chosen = std::getenv("ORE_BENCH_DATA");
  const std::filesystem::path dir = chosen ? chosen : "/tmp/ore-bench-data";
  std::filesystem::create_directories(dir);
  const std::string path =
      (dir / ("server-v" + std::to_string(oreserver::schema::kVersion) + "-" + std::to_string(budgets) + ".db"))
          .string();
  if (!std::filesystem::exists(path)) {
    // Built under a name of this process and renamed when complete, so an interrupted build is
    // never taken for a finished set.
    const std::string building = path + ".building." + std::to_string(getpid());
    std::filesystem::remove(building);
    support::buildScaleData("sqlite:" + building, {budgets, 20});
    std::filesystem::rename(building, path);
  }
  return path;
}

std::string scaleSetOnPostgres(const std::string& sqlitePath) {
  const char* on = std::getenv("ORE_BENCH_PG");
  if (on && std::string(on) == "0") return {};
  auto& cluster = support::PgCluster::shared();
  if (!cluster.available()) return {};
  std::string url = cluster.createDatabase();
  support::makeFixture(url);
  copyScaleData(sqlitePath, url);
  return url;
}

int listBudgets() {
  // Text that is not a number, or an empty value, gives 0.
  const char* v = std::getenv("ORE_BENCH_BUDGETS");
  return v ? std::atoi(v) : 100'000;
}

const std::string& listSetOnSqlite() {
  static const std::string path = scaleSetOnSqlite(listBudgets());
  return path;
}

}  // namespace benchserver

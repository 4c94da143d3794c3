/*
 * Finds, creates and upgrades the database schema, with the ORESCHEMA table as the record of its
 * version. The highest NRVERSAO there is the installed version, and 0 stands for a database
 * without the table. create and upgrade each run their statements and write the version rows in
 * one transaction, so the recorded version changes together with the tables.
 */
#include <ctime>
#include <stdexcept>
#include <string>

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Transaction.h"
#include "server/Schema.h"

namespace oreserver::schema {
namespace {

// Days since 1899-12-30 for the present moment.
double nowOle() { return static_cast<double>(std::time(nullptr)) / 86400.0 + 25569.0; }

}  // namespace

bool exists(db::Connection& connection) {
  // PostgreSQL keeps unquoted names in lower case.
  auto query = connection.dialect() == "sqlite"
                   ? connection.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND upper(name) = ?")
                   : connection.prepare(
                         "SELECT 1 FROM information_schema.tables "
                         "WHERE table_schema = current_schema() AND upper(table_name) = ?");
  query.bind(1, "ORESCHEMA");
  return query.next();
}

int installedVersion(db::Connection& connection) {
  if (!exists(connection)) return 0;
  auto query = connection.prepare("SELECT MAX(NRVERSAO) FROM ORESCHEMA");
  return query.next() ? static_cast<int>(query.getInt64(0)) : 0;
}

void create(db::Connection& connection, int version) {
  db::Transaction transaction(connection);
  for (const auto& statement : createStatements(connection.dialect(), version)) connection.execScript(statement);
  // Comes after the scripts, as the table has to exist first.
  connection.exec("INSERT INTO ORESCHEMA (NRVERSAO, DTCRIACAO) VALUES (?, ?)", version, nowOle());
  transaction.commit();
}

// Returns the version found before the upgrade, so a result equal to kVersion means nothing was
// changed.
int upgrade(db::Connection& connection) {
  const int found = installedVersion(connection);
  if (found == 0) throw std::runtime_error("o banco não tem o esquema");
  if (found > kVersion) {
    throw std::runtime_error("o esquema do banco (versão " + std::to_string(found) +
                             ") é mais novo que este programa (versão " + std::to_string(kVersion) + ")");
  }
  if (found == kVersion) return found;
  db::Transaction transaction(connection);
  for (const auto& statement : upgradeStatements(connection.dialect(), found)) connection.execScript(statement);
  const double now = nowOle();
  // One row for each version passed: from 2 to 4 it adds rows 3 and 4, and MAX then gives 4.
  for (int v = found + 1; v <= kVersion; ++v) {
    connection.exec("INSERT INTO ORESCHEMA (NRVERSAO, DTCRIACAO) VALUES (?, ?)", v, now);
  }
  transaction.commit();
  return found;
}

}  // namespace oreserver::schema

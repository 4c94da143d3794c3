// The CREATE statements of both dialects, written from the one description of the tables. Only names
// from that description go into the text.
#include <stdexcept>

#include "server/Schema.h"

namespace oreserver::schema {
namespace {

// Any other name counts as PostgreSQL in the functions below, which is why the public functions
// call requireDialect first.
bool isSqlite(std::string_view dialect) { return dialect == "sqlite"; }

std::string joined(const std::vector<std::string_view>& names) {
  std::string out;
  for (const auto& name : names) {
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

// SQLite stores integers of up to 64 bits under INTEGER, so PostgreSQL needs BIGINT for the same
// range. Dates share the type of reals because they are kept as day numbers.
std::string typeName(const Column& c, std::string_view dialect) {
  switch (c.type) {
    case ColumnType::Text:
      return "VARCHAR(" + std::to_string(c.size) + ")";
    case ColumnType::Memo:
      return "TEXT";
    case ColumnType::Integer:
      return isSqlite(dialect) ? "INTEGER" : "BIGINT";
    case ColumnType::Real:
    case ColumnType::DateTime:
      return "DOUBLE PRECISION";
    case ColumnType::Blob:
      return isSqlite(dialect) ? "BLOB" : "BYTEA";
  }
  throw std::logic_error("unknown column type");
}

std::string columnDefinition(const Column& c, std::string_view dialect) {
  std::string out = std::string(c.name) + " " + typeName(c, dialect);
  if (c.notNull) out += " NOT NULL";
  // SQLite does not enforce VARCHAR sizes; the check makes it refuse what PostgreSQL refuses.
  if (c.type == ColumnType::Text && isSqlite(dialect)) {
    // length counts characters, as VARCHAR(n) does in PostgreSQL, and a null passes the check.
    out += " CHECK (length(" + std::string(c.name) + ") <= " + std::to_string(c.size) + ")";
  }
  return out;
}

// Writes the table as it stood at the given version: a column with since 3 is left out for version
// 2. The primary key is not filtered, so its columns must date from the table's first version.
std::string createTable(const Table& t, std::string_view dialect, int version) {
  std::string out = "CREATE TABLE " + std::string(t.name) + " (\n";
  for (const auto& c : t.columns) {
    // The trailing comma is right even after the last column, because the PRIMARY KEY line always
    // follows.
    if (c.since <= version) out += "  " + columnDefinition(c, dialect) + ",\n";
  }
  out += "  PRIMARY KEY (" + joined(t.primaryKey) + ")";
  for (const auto& fk : t.foreignKeys) {
    // A reference newer than the version is skipped, as its columns may not be there yet.
    if (fk.since > version) continue;
    out += ",\n  FOREIGN KEY (" + joined(fk.columns) + ") REFERENCES " + std::string(fk.table) + " (" +
           joined(fk.referenced) + ")";
  }
  out += "\n)";
  return out;
}

// A column added to a table that is already there; its reference, when it has one, goes with it (both
// databases take a single-column reference in ADD COLUMN).
std::string addColumn(const Table& t, const Column& c, std::string_view dialect) {
  std::string out = "ALTER TABLE " + std::string(t.name) + " ADD COLUMN " + columnDefinition(c, dialect);
  for (const auto& fk : t.foreignKeys) {
    // Only a reference made of this one column can be written inline.
    if (fk.columns.size() == 1 && fk.columns[0] == c.name) {
      out += " REFERENCES " + std::string(fk.table) + " (" + joined(fk.referenced) + ")";
    }
  }
  return out;
}

void requireDialect(std::string_view dialect) {
  if (dialect != "sqlite" && dialect != "postgresql") {
    throw std::invalid_argument("unknown SQL dialect: " + std::string(dialect));
  }
}

std::string createIndex(const Table& t, const Index& index) {
  return std::string(index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + std::string(index.name) + " ON " +
         std::string(t.name) + " (" + joined(index.columns) + ")";
}

}  // namespace

// Each table is followed by its indexes, which need it to exist. Tables keep the order of
// tables(), so a table must come after those it references.
std::vector<std::string> createStatements(std::string_view dialect, int version) {
  requireDialect(dialect);
  std::vector<std::string> out;
  for (const auto& t : tables()) {
    if (t.since > version) continue;
    out.push_back(createTable(t, dialect, version));
    for (const auto& index : t.indexes) out.push_back(createIndex(t, index));
  }
  return out;
}

// Leads from version `from` to kVersion. With from 2, a table of version 3 is created whole, while
// a column of version 3 in an older table becomes an ALTER TABLE.
std::vector<std::string> upgradeStatements(std::string_view dialect, int from) {
  requireDialect(dialect);
  std::vector<std::string> out;
  for (const auto& t : tables()) {
    if (t.since > from) {
      out.push_back(createTable(t, dialect, kVersion));
      for (const auto& index : t.indexes) out.push_back(createIndex(t, index));
      // The new table already has all its columns; going on would add the later ones twice.
      continue;
    }
    for (const auto& c : t.columns) {
      if (c.since > from) out.push_back(addColumn(t, c, dialect));
    }
  }
  return out;
}

}  // namespace oreserver::schema

#pragma once
// The database schema, described once and created from that description on SQLite and on PostgreSQL,
// so that both databases hold the same tables, columns, keys and indexes. docs/schema.md explains the
// tables and the codes their columns hold.
#include <string>
#include <string_view>
#include <vector>

namespace db {
class Connection;
}

namespace oreserver::schema {

enum class ColumnType {
  Text,      // at most `size` characters
  Memo,      // text without a limit
  Integer,   // 64-bit whole number
  Real,      // double-precision number
  DateTime,  // days since 1899-12-30, time of day as the fraction, stored as a double; 0 is no date
  Blob,      // raw bytes (the notes' rich text)
};

struct Column {
  std::string_view name;
  ColumnType type;
  int size = 0;  // characters, for Text
  bool notNull = false;
  int since = 1;  // the schema version that added the column
};

struct ForeignKey {
  std::vector<std::string_view> columns;
  std::string_view table;
  std::vector<std::string_view> referenced;
  int since = 1;
};

struct Index {
  std::string_view name;
  std::vector<std::string_view> columns;
  bool unique = false;
};

struct Table {
  std::string_view name;
  std::vector<Column> columns;
  std::vector<std::string_view> primaryKey;
  std::vector<ForeignKey> foreignKeys;
  std::vector<Index> indexes;
  int since = 1;

  const Column* find(std::string_view column) const;
};

// Raised with every change of the tables; kept in the table ORESCHEMA. A change adds tables, or columns
// at the end of a table (nullable, so that rows already stored stay valid), marked with the version that
// added them; upgrade() brings an older database to this version.
inline constexpr int kVersion = 2;

// Every table, in an order in which each table comes after the tables it refers to.
const std::vector<Table>& tables();
const Table* findTable(std::string_view name);

// The statements that create the schema in the dialect ("sqlite" or "postgresql"), as it was at
// `version` (tests build older databases this way).
std::vector<std::string> createStatements(std::string_view dialect, int version = kVersion);
// The statements that bring a schema of version `from` to kVersion: the tables added since, and the
// columns added since to the tables that were there.
std::vector<std::string> upgradeStatements(std::string_view dialect, int from);

// True when the database already holds the schema (any version).
bool exists(db::Connection& connection);
// The version recorded in the database; 0 when there is no schema.
int installedVersion(db::Connection& connection);
// Creates every table in one transaction. Throws db::Error when the schema, or part of it, is there.
void create(db::Connection& connection, int version = kVersion);
// Brings an older schema to kVersion in one transaction, recording each version passed; returns the
// version it found. Nothing happens on a database already at kVersion. Throws std::runtime_error for a
// database without the schema or newer than this program.
int upgrade(db::Connection& connection);

}  // namespace oreserver::schema

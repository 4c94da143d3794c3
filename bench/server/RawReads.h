#pragma once
// The references of the list benchmark: the rows the list load reads for the scale set, read straight
// through sqlite3 and libpq, with no join the server does not make, no packet and no transfer.
//
// - One connection, the record sets one after the other: what the load would cost on a single reader.
// - The floor: every record set cut into ranges of budget numbers, each range on a connection and a
//   thread of its own (on SQLite the notes' and hall amounts' after the headers' on theirs), as many
//   connections as the server's list load opens.
#include <cstddef>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace benchserver {

// One table's rows of the listed budgets, and into how many ranges the floor cuts it.
struct RawTable {
  const char* name;
  const char* condition;  // over the table alone
  std::size_t ranges;
  // Read on a connection of its own, or after another table on its connection, as the server reads it:
  // each range after the same range of the headers (the first table; a table of one range after their
  // first), or after the table before it.
  enum class After { Nothing, Headers, Previous };
  After after = After::Nothing;
};

// The tables of the list load as the server cuts them on SQLite and on PostgreSQL.
std::vector<RawTable> sqliteTables();
std::vector<RawTable> postgresTables();
std::size_t connectionsOf(const std::vector<RawTable>& tables);

// The bytes of the statement's current row, texts and blobs by their length, numbers by 8, each value read
// through sqlite3_column_value: one call into the statement per column, as the server reads its rows.
std::size_t sqliteRowBytes(sqlite3_stmt* statement);

struct RawResult {
  std::size_t rows = 0;
  std::size_t bytes = 0;  // of the values read, texts and blobs by their length, numbers by 8
};

// Each returns the rows and bytes read; `numbers` are the budget numbers of the set in order, where the
// floor cuts its ranges. The connections, as many as the floor reads on, are opened with the object,
// before the clock starts, as the server keeps its own.
class SqliteReads {
 public:
  explicit SqliteReads(const std::string& path);
  ~SqliteReads();
  RawResult oneConnection(const std::vector<RawTable>& tables);
  RawResult floor(const std::vector<RawTable>& tables, const std::vector<std::string>& numbers);

 private:
  std::string path_;
  std::vector<void*> connections_;
};

class PostgresReads {
 public:
  explicit PostgresReads(const std::string& url);
  ~PostgresReads();
  // Single-row mode, one statement after the other.
  RawResult oneConnection(const std::vector<RawTable>& tables);
  // COPY (SELECT ...) TO STDOUT on every range at once.
  RawResult floor(const std::vector<RawTable>& tables, const std::vector<std::string>& numbers);

 private:
  std::string url_;
  std::vector<void*> connections_;
};

// The numbers of the budgets of the list, in order, read through sqlite3.
std::vector<std::string> budgetNumbers(const std::string& sqlitePath);

}  // namespace benchserver

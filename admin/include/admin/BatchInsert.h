#pragma once
// Inserts many rows into one table through multi-row INSERT statements prepared once, which is what
// makes a demo of 100,000 budgets and 2,000,000 items load in seconds. The table and column names are
// the caller's constants; every value is bound.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "db/Connection.h"

namespace oreadmin {

using BatchValue = std::variant<std::nullptr_t, std::string, std::int64_t, double, std::vector<std::byte>>;

class BatchInsert {
 public:
  BatchInsert(db::Connection& db, std::string_view table, std::vector<std::string_view> columns,
              int rowsPerStatement = 200);
  BatchInsert(const BatchInsert&) = delete;
  BatchInsert& operator=(const BatchInsert&) = delete;

  // Rows of this table refer to rows of the parent: the parent's pending rows are sent first.
  void dependsOn(BatchInsert& parent) { parent_ = &parent; }

  // Adds one row, its values in the order of the columns; sends a full batch.
  void add(std::vector<BatchValue> row);
  // Sends what is left. Must be called before the transaction commits.
  void flush();
  std::int64_t rows() const { return total_; }

 private:
  std::string statementText(int rows) const;
  void send(db::Statement& statement, std::size_t rows);

  db::Connection& db_;
  std::string table_;
  std::vector<std::string_view> columns_;
  int perStatement_;
  BatchInsert* parent_ = nullptr;
  std::optional<db::Statement> full_;
  std::vector<std::vector<BatchValue>> pending_;
  std::int64_t total_ = 0;
};

}  // namespace oreadmin

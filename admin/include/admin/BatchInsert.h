#pragma once
// Inserts many rows into one table of the schema through multi-row INSERT statements prepared once,
// which is what makes a demo of 100,000 budgets and 2,000,000 items load in seconds. Rows are given by
// column name; a column a row leaves out is NULL. The table is one of the schema's; every value is
// bound.
//
//   BatchInsert items(db, "ITEMPEDIDO");
//   items.add({{"CDFILIAL", branch}, {"NRPEDIDO", number}, {"QTITEMPEDIDO", 12.0}});
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "db/Connection.h"

namespace oreadmin {

using BatchValue = std::variant<std::nullptr_t, std::string, std::int64_t, double, std::vector<std::byte>>;
using NamedValue = std::pair<std::string_view, BatchValue>;

class BatchInsert {
 public:
  // Throws std::logic_error when the schema has no such table.
  BatchInsert(db::Connection& db, std::string_view table, int rowsPerStatement = 200);
  BatchInsert(const BatchInsert&) = delete;
  BatchInsert& operator=(const BatchInsert&) = delete;

  // Rows of this table refer to rows of the parent: the parent's pending rows are sent first.
  void dependsOn(BatchInsert& parent) { parent_ = &parent; }

  // Adds one row; sends a full batch. Throws std::logic_error for a column the table lacks or one given
  // twice.
  void add(std::initializer_list<NamedValue> row);
  void add(const std::vector<NamedValue>& row);
  // Sends what is left. Must be called before the transaction commits.
  void flush();
  std::int64_t rows() const { return total_; }

 private:
  template <class Range>
  void addRange(const Range& row);
  std::size_t columnIndex(std::string_view column) const;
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

/*
 * Collects rows given by column name, lays each out in the schema's column order and sends them as
 * multi-row INSERTs. Both ways out, a full batch in addRange and the remainder in flush, end in
 * send, which flushes the parent, binds, executes and then empties pending_.
 */
#include "admin/BatchInsert.h"

#include <algorithm>
#include <stdexcept>

#include "server/Schema.h"

namespace oreadmin {

namespace {

std::vector<std::string_view> columnsOf(std::string_view table) {
  const auto* t = oreserver::schema::findTable(table);
  if (t == nullptr) throw std::logic_error("the schema has no table " + std::string(table));
  std::vector<std::string_view> names;
  for (const auto& c : t->columns) names.push_back(c.name);
  return names;
}

}  // namespace

BatchInsert::BatchInsert(db::Connection& db, std::string_view table, int rowsPerStatement)
    : db_(db), table_(table), columns_(columnsOf(table)), perStatement_(rowsPerStatement) {
  // SQLite allows 32,766 parameters in one statement, PostgreSQL 65,535.
  const int maxRows = 30000 / static_cast<int>(columns_.size());
  // 30000 stays below both limits: a table of 200 columns allows 150 rows, so the default of 200
  // is cut to 150, while 30 columns allow 1000 and leave it alone.
  if (perStatement_ > maxRows) perStatement_ = maxRows;
  // addRange sends when the row count equals perStatement_ just after a push, which a size of 0
  // would never meet.
  if (perStatement_ < 1) perStatement_ = 1;
  pending_.reserve(static_cast<std::size_t>(perStatement_));
}

std::size_t BatchInsert::columnIndex(std::string_view column) const {
  const auto it = std::find(columns_.begin(), columns_.end(), column);
  if (it == columns_.end()) throw std::logic_error(table_ + " has no column " + std::string(column));
  return static_cast<std::size_t>(it - columns_.begin());
}

std::string BatchInsert::statementText(int rows) const {
  std::string row = "(";
  for (std::size_t i = 0; i < columns_.size(); ++i) row += i == 0 ? "?" : ", ?";
  row += ")";
  std::string sql = "INSERT INTO " + table_ + " (";
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (i > 0) sql += ", ";
    sql += columns_[i];
  }
  sql += ") VALUES ";
  for (int r = 0; r < rows; ++r) {
    if (r > 0) sql += ", ";
    sql += row;
  }
  return sql;
}

template <class Range>
void BatchInsert::addRange(const Range& row) {
  // A value-initialized BatchValue holds its first alternative, nullptr, so a column the row
  // leaves out is bound as NULL.
  std::vector<BatchValue> values(columns_.size());
  // Kept apart from the values because a column given as nullptr counts as given too.
  std::vector<bool> given(columns_.size());
  for (const auto& [column, value] : row) {
    const std::size_t i = columnIndex(column);
    if (given[i]) throw std::logic_error("row of " + table_ + " gives " + std::string(column) + " twice");
    given[i] = true;
    values[i] = value;
  }
  pending_.push_back(std::move(values));
  if (static_cast<int>(pending_.size()) == perStatement_) {
    if (!full_) full_.emplace(db_.prepare(statementText(perStatement_)));
    send(*full_, pending_.size());
  }
}

void BatchInsert::add(std::initializer_list<NamedValue> row) { addRange(row); }
void BatchInsert::add(const std::vector<NamedValue>& row) { addRange(row); }

void BatchInsert::flush() {
  if (pending_.empty()) return;
  auto rest = db_.prepare(statementText(static_cast<int>(pending_.size())));
  send(rest, pending_.size());
}

void BatchInsert::send(db::Statement& statement, std::size_t rows) {
  // Works up a chain, since the parent's flush comes through send again and so reaches its own
  // parent first.
  if (parent_ != nullptr) parent_->flush();
  // Parameters count from 1 across all rows: with 3 columns, the second row starts at 4.
  int position = 0;
  for (std::size_t r = 0; r < rows; ++r) {
    for (const auto& value : pending_[r]) {
      ++position;
      std::visit(
          [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::nullptr_t>) {
              statement.bindNull(position);
            } else if constexpr (std::is_same_v<V, std::vector<std::byte>>) {
              statement.bind(position, db::Bytes(v.data(), v.size()));
            } else {
              statement.bind(position, v);
            }
          },
          value);
    }
  }
  statement.exec();
  total_ += static_cast<std::int64_t>(rows);
  // Cleared only after exec, because byte values are bound by pointer into these rows.
  pending_.clear();
}

}  // namespace oreadmin

#pragma once
// A prepared statement: constant SQL text with `?` placeholders, values bound by position, and a cursor
// over the rows it returns. Values never become part of the SQL text.
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "db/Value.h"

namespace db {

namespace detail {
class StatementImpl;
}

// How readRow hands a column's values over: as a float, as text, or as the raw bytes of a blob.
enum class ReadAs : std::uint8_t { Number, Text, Blob };

// One column's value of the current row as readRow hands it over: null, a float, or bytes (a text, or a
// blob's raw bytes) that are the database's own and stay valid only until the statement moves.
struct Cell {
  enum class Kind : std::uint8_t { Null, Number, Bytes };
  Kind kind = Kind::Null;
  double number = 0;
  std::string_view bytes;
};

class Statement {
 public:
  explicit Statement(std::unique_ptr<detail::StatementImpl> impl);
  Statement(Statement&&) noexcept;
  Statement& operator=(Statement&&) noexcept;
  ~Statement();

  // Parameters are numbered from 1 in the order of the `?` placeholders. A bound value is copied, so
  // temporaries may be bound. Binding while rows are being read restarts the statement at the next run.
  Statement& bind(int position, std::string_view text);
  Statement& bind(int position, const std::string& text) { return bind(position, std::string_view(text)); }
  Statement& bind(int position, const char* text);  // a null pointer binds null
  template <std::integral I>
  Statement& bind(int position, I value) {
    return bindInt64(position, static_cast<std::int64_t>(value));
  }
  template <std::floating_point F>
  Statement& bind(int position, F value) {
    return bindDouble(position, static_cast<double>(value));
  }
  Statement& bind(int position, Bytes blob);
  Statement& bind(int position, std::nullptr_t) { return bindNull(position); }
  template <class T>
  Statement& bind(int position, const std::optional<T>& value) {
    return value ? bind(position, *value) : bindNull(position);
  }
  Statement& bindInt64(int position, std::int64_t value);
  Statement& bindDouble(int position, double value);
  // Date-times are days since 1899-12-30 with the time of day as the fraction, stored as a float.
  Statement& bindDateTime(int position, double oleDate) { return bindDouble(position, oleDate); }
  Statement& bindNull(int position);

  // Binds the arguments to the parameters 1, 2, ... in order.
  template <class... A>
  Statement& bindAll(const A&... values) {
    int position = 0;
    (bind(++position, values), ...);
    return *this;
  }

  // Runs the statement on the first call after preparing, binding or reset(), then moves row by row;
  // false once past the last row.
  bool next();
  // Runs a statement to its end (an INSERT, UPDATE, DELETE or DDL) and gives the number of rows changed.
  std::int64_t exec();
  // Ends the current run so that the statement can run again; bound values stay until bound anew.
  void reset();

  // Result columns are numbered from 0. Names come back in upper case on every backend (PostgreSQL
  // folds unquoted names to lower case); lookups by name ignore case.
  int columnCount() const;
  std::string columnName(int column) const;
  int columnIndex(std::string_view name) const;  // throws db::Error for a name the result does not have
  std::optional<int> findColumn(std::string_view name) const;
  // The kind the column was declared with; for a computed SQLite column, the kind of the current value.
  Type declaredType(int column) const;
  // The kind of the current row's value (Null for a null).
  Type type(int column) const;

  // Values of the current row. A null reads as 0, "" or no bytes; the views stay valid until the next move.
  bool isNull(int column) const;
  std::int64_t getInt64(int column) const;
  double getDouble(int column) const;
  std::string_view getText(int column) const;
  Bytes getBlob(int column) const;
  std::string getString(int column) const { return std::string(getText(column)); }
  // The current row's columns 0 .. kinds.size() - 1 into row[0 ..], each read as its kind says, with no
  // value made or copied: the whole row in one call, for readers that take millions of rows.
  void readRow(std::span<const ReadAs> kinds, std::span<Cell> row) const;

  bool isNull(std::string_view name) const { return isNull(columnIndex(name)); }
  std::int64_t getInt64(std::string_view name) const { return getInt64(columnIndex(name)); }
  double getDouble(std::string_view name) const { return getDouble(columnIndex(name)); }
  std::string_view getText(std::string_view name) const { return getText(columnIndex(name)); }
  Bytes getBlob(std::string_view name) const { return getBlob(columnIndex(name)); }
  std::string getString(std::string_view name) const { return getString(columnIndex(name)); }

 private:
  std::unique_ptr<detail::StatementImpl> impl_;
};

}  // namespace db

#pragma once
// What each database backend provides behind db::Connection and db::Statement.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/Statement.h"
#include "db/Transaction.h"
#include "db/Value.h"

namespace db::detail {

class StatementImpl {
 public:
  virtual ~StatementImpl() = default;

  virtual void bindText(int position, std::string_view text) = 0;
  virtual void bindInt64(int position, std::int64_t value) = 0;
  virtual void bindDouble(int position, double value) = 0;
  virtual void bindBlob(int position, Bytes blob) = 0;
  virtual void bindNull(int position) = 0;

  virtual bool next() = 0;
  virtual std::int64_t exec() = 0;
  virtual void reset() = 0;

  virtual int columnCount() const = 0;
  virtual std::string columnName(int column) const = 0;  // upper case
  virtual Type declaredType(int column) const = 0;
  virtual Type type(int column) const = 0;
  virtual bool isNull(int column) const = 0;
  virtual std::int64_t getInt64(int column) const = 0;
  virtual double getDouble(int column) const = 0;
  virtual std::string_view getText(int column) const = 0;
  virtual Bytes getBlob(int column) const = 0;
  // Through the getters above; a backend may hand its buffers over more directly.
  virtual void readRow(std::span<const ReadAs> kinds, std::span<Cell> row) const;

  // Name lookups, case-insensitive, over the names the backend reports.
  std::optional<int> findColumn(std::string_view name) const;

 protected:
  // Called by a backend whenever its result columns may have changed.
  void forgetColumnNames() const { names_.clear(); }

 private:
  mutable std::vector<std::string> names_;
};

class ConnectionImpl {
 public:
  virtual ~ConnectionImpl() = default;
  virtual std::unique_ptr<StatementImpl> prepare(std::string_view sql) = 0;
  virtual void execScript(std::string_view sql) = 0;
  virtual std::string_view dialect() const = 0;
  virtual void begin(TransactionMode mode) = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
  bool inTransaction() const { return inTransaction_; }

 protected:
  bool inTransaction_ = false;
};

std::unique_ptr<ConnectionImpl> openSqlite(const std::string& path, bool create);
std::unique_ptr<ConnectionImpl> openPostgresql(const std::string& url);

// The ASCII upper case of a name (column names are ASCII in this system).
std::string upperAscii(std::string_view text);

// `?` placeholders turned into $1..$n, leaving quoted texts, quoted names and comments alone; the number
// of placeholders goes to *count when given.
std::string numberPlaceholders(std::string_view sql, int* count = nullptr);

// Texts never hold NUL: PostgreSQL cannot store it and would cut the text short.
void checkNoNul(std::string_view text);

}  // namespace db::detail

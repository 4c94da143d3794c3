// SQLite through its C API. One connection per thread, opened without SQLite's own mutex: Debian's
// build otherwise locks on every column read.
#include <sqlite3.h>

#include <string>

#include "../Backend.h"
#include "db/Error.h"

namespace db::detail {
namespace {

constexpr int kBusyTimeoutMs = 10000;

// The low byte of an extended result code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067,
// and 2067 & 0xff is 19, SQLITE_CONSTRAINT.
ErrorKind kindOf(int code) {
  switch (code & 0xff) {
    case SQLITE_CONSTRAINT:
      return ErrorKind::Constraint;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return ErrorKind::Busy;
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
      return ErrorKind::Connection;
    default:
      return ErrorKind::Other;
  }
}

// The connection's message is that of its latest failed call, so this must run before anything
// else uses the connection.
[[noreturn]] void fail(sqlite3* db, int code) {
  throw Error(db ? sqlite3_errmsg(db) : sqlite3_errstr(code), kindOf(code));
}

// SQLite's rules for the affinity of a declared column type.
Type affinityOf(const char* declared) {
  const std::string d = upperAscii(declared);
  // The first match wins, so the order of the tests matters: "POINT" contains "INT" and gives
  // Integer, while "DECIMAL(10,2)" matches nothing and ends as Real.
  if (d.find("INT") != std::string::npos) return Type::Integer;
  if (d.find("CHAR") != std::string::npos || d.find("CLOB") != std::string::npos || d.find("TEXT") != std::string::npos)
    return Type::Text;
  if (d.empty() || d.find("BLOB") != std::string::npos) return Type::Blob;
  return Type::Real;
}

Type typeOf(int sqliteType) {
  switch (sqliteType) {
    case SQLITE_INTEGER:
      return Type::Integer;
    case SQLITE_FLOAT:
      return Type::Real;
    case SQLITE_TEXT:
      return Type::Text;
    case SQLITE_BLOB:
      return Type::Blob;
    default:
      return Type::Null;
  }
}

// Owns one prepared statement and tracks its run: Fresh until stepped, Row while a row can be
// read, Done after the end or a failure. Binding goes through restart(), because SQLite refuses to
// bind to a statement that has been stepped and not reset.
class SqliteStatement final : public StatementImpl {
 public:
  SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  ~SqliteStatement() override { sqlite3_finalize(stmt_); }

  void bindText(int position, std::string_view text) override {
    checkNoNul(text);
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's buffer may go
    // away afterwards.
    check(sqlite3_bind_text64(restart(), position, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  }
  void bindInt64(int position, std::int64_t value) override { check(sqlite3_bind_int64(restart(), position, value)); }
  void bindDouble(int position, double value) override { check(sqlite3_bind_double(restart(), position, value)); }
  void bindBlob(int position, Bytes blob) override {
    // A zero-length blob is still a blob, not a null: SQLite wants a non-null pointer for that.
    static const char empty = 0;
    const void* data = blob.empty() ? &empty : static_cast<const void*>(blob.data());
    check(sqlite3_bind_blob64(restart(), position, data, blob.size(), SQLITE_TRANSIENT));
  }
  void bindNull(int position) override { check(sqlite3_bind_null(restart(), position)); }

  bool next() override {
    // Stepping a finished statement would run it again from the start, so the end is remembered
    // until a reset or a new binding.
    if (state_ == State::Done) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
      state_ = State::Row;
      return true;
    }
    // Returns only for SQLITE_DONE; any other code leaves as an exception.
    finish(rc);
    return false;
  }

  // Runs the statement from its start and discards its rows. It ends as Done, so next() then gives
  // false until the statement is reset or bound again.
  std::int64_t exec() override {
    restart();
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    finish(rc);
    return sqlite3_changes64(db_);
  }

  void reset() override {
    // The returned code is ignored because it only repeats the error of the last step, which
    // finish has already thrown. Bound values survive a reset.
    sqlite3_reset(stmt_);
    state_ = State::Fresh;
  }

  int columnCount() const override { return sqlite3_column_count(stmt_); }
  std::string columnName(int column) const override {
    const char* name = sqlite3_column_name(stmt_, column);
    return upperAscii(name ? name : "");
  }
  Type declaredType(int column) const override {
    // An expression such as count(*) has no declared type, so the type of the current row's value
    // stands in, or Null when there is no row.
    if (const char* declared = sqlite3_column_decltype(stmt_, column)) return affinityOf(declared);
    return type(column);
  }
  Type type(int column) const override {
    return state_ == State::Row ? typeOf(sqlite3_column_type(stmt_, column)) : Type::Null;
  }
  bool isNull(int column) const override { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  std::int64_t getInt64(int column) const override { return sqlite3_column_int64(stmt_, column); }
  double getDouble(int column) const override { return sqlite3_column_double(stmt_, column); }
  std::string_view getText(int column) const override {
    // The text is fetched before its length because fetching may convert the value, and the length
    // must be that of the converted text. The view holds until the next step or reset.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (text == nullptr) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
  }
  Bytes getBlob(int column) const override {
    const auto* data = static_cast<const std::byte*>(sqlite3_column_blob(stmt_, column));
    if (data == nullptr) return {};
    return {data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
  }
  // Two calls a value: a text's or a blob's pointer is null only for a null (or an empty blob, which
  // the type then tells apart), and a number needs its type only to know a null.
  void readRow(std::span<const ReadAs> kinds, std::span<Cell> row) const override {
    // The row must have at least as many cells as there are kinds. Text and blob cells only point
    // into SQLite's memory, so they must be used before the statement moves on.
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      // One call into the statement per column: the value's own accessors skip the statement's checks
      // that each sqlite3_column_* call repeats. The connection is used by one thread at a time.
      sqlite3_value* value = sqlite3_column_value(stmt_, static_cast<int>(i));
      Cell& cell = row[i];
      if (sqlite3_value_type(value) == SQLITE_NULL) {
        cell.kind = Cell::Kind::Null;
        continue;
      }
      if (kinds[i] == ReadAs::Number) {
        cell.kind = Cell::Kind::Number;
        cell.number = sqlite3_value_double(value);
        continue;
      }
      const void* data =
          kinds[i] == ReadAs::Blob ? sqlite3_value_blob(value) : static_cast<const void*>(sqlite3_value_text(value));
      cell.kind = Cell::Kind::Bytes;
      cell.bytes = data == nullptr ? std::string_view()
                                   : std::string_view(static_cast<const char*>(data),
                                                      static_cast<std::size_t>(sqlite3_value_bytes(value)));
    }
  }

 private:
  enum class State { Fresh, Row, Done };

  sqlite3_stmt* restart() {
    if (state_ != State::Fresh) reset();
    return stmt_;
  }
  void check(int rc) {
    if (rc != SQLITE_OK) fail(db_, rc);
  }
  // A finished run is reset at once so that it holds no lock while the statement waits to be reused.
  void finish(int rc) {
    state_ = State::Done;
    if (rc == SQLITE_DONE) {
      sqlite3_reset(stmt_);
      return;
    }
    // The message is copied before the reset because the string belongs to the connection and
    // later calls may overwrite it.
    const std::string message = sqlite3_errmsg(db_);
    sqlite3_reset(stmt_);
    throw Error(message, kindOf(rc));
  }

  sqlite3* db_;
  sqlite3_stmt* stmt_;
  State state_ = State::Fresh;
};

class SqliteConnection final : public ConnectionImpl {
 public:
  SqliteConnection(const std::string& path, bool create) {
    // Without SQLITE_OPEN_CREATE a missing database file makes the open fail, which is reported as
    // a Connection error.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
      // SQLite usually hands out a handle even when opening fails; it carries the message and must
      // still be closed. The destructor does not run when a constructor throws, so each failure
      // here closes it explicitly.
      const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      sqlite3_close(db_);
      throw Error(message + ": " + path, ErrorKind::Connection);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    try {
      if (path != ":memory:") execScript("PRAGMA journal_mode=WAL");
      // SQLite keeps foreign key enforcement per connection, so it is turned on at every open.
      execScript("PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL");
    } catch (...) {
      sqlite3_close(db_);
      throw;
    }
  }
  // Unlike sqlite3_close, this accepts statements that are still alive: the connection is freed
  // once the last of them is finalized.
  ~SqliteConnection() override { sqlite3_close_v2(db_); }

  std::unique_ptr<StatementImpl> prepare(std::string_view sql) override {
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, &tail);
    if (rc != SQLITE_OK) fail(db_, rc);
    if (stmt == nullptr) throw Error("the SQL text holds no statement");
    // The tail starts after the first statement: "SELECT 1; " leaves a blank and passes, "SELECT
    // 1; SELECT 2" leaves " SELECT 2" and is refused. A trailing comment is refused as well.
    const std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
    if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
      sqlite3_finalize(stmt);
      throw Error("a prepared statement must hold exactly one SQL statement");
    }
    return std::make_unique<SqliteStatement>(db_, stmt);
  }

  void execScript(std::string_view sql) override {
    // sqlite3_exec needs a terminated string, which a view does not promise.
    const std::string text(sql);
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
      const std::string copy = message ? message : sqlite3_errstr(rc);
      sqlite3_free(message);
      throw Error(copy, kindOf(rc));
    }
  }

  std::string_view dialect() const override { return "sqlite"; }

  void begin(TransactionMode mode) override {
    if (mode == TransactionMode::Write) {
      // Takes the write lock at once, so waiting for another writer happens here and not at the
      // first write inside the transaction.
      execScript("BEGIN IMMEDIATE");
    } else {
      // Refuses writes as PostgreSQL's read-only transaction does, so both backends agree.
      execScript("BEGIN DEFERRED; PRAGMA query_only = ON");
      readOnly_ = true;
    }
    inTransaction_ = true;
  }
  void commit() override {
    try {
      execScript("COMMIT");
    } catch (...) {
      // A failed COMMIT (busy readers, a deferred rule) leaves SQLite's transaction open: end it.
      if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      ended();
      throw;
    }
    ended();
  }
  void rollback() override {
    // SQLite ends a transaction by itself after some errors, such as a full disk; a ROLLBACK would
    // then fail, so only the flags are cleared.
    if (!sqlite3_get_autocommit(db_)) {
      try {
        execScript("ROLLBACK");
      } catch (...) {
        ended();
        throw;
      }
    }
    ended();
  }

 private:
  // Runs on every way out of commit and rollback. It calls sqlite3_exec directly and ignores the
  // result, so that it cannot throw over the error being passed on. Without it, a connection used
  // for a read transaction would go on refusing writes.
  void ended() {
    inTransaction_ = false;
    if (readOnly_) sqlite3_exec(db_, "PRAGMA query_only = OFF", nullptr, nullptr, nullptr);
    readOnly_ = false;
  }

  sqlite3* db_ = nullptr;
  bool readOnly_ = false;
};

}  // namespace

std::unique_ptr<ConnectionImpl> openSqlite(const std::string& path, bool create) {
  return std::make_unique<SqliteConnection>(path, create);
}

}  // namespace db::detail

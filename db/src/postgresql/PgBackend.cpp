// PostgreSQL through libpq. A text's first run on a connection goes with its parameters in one message
// (an unnamed statement); a text run again, by the same db::Statement or another, runs prepared on the
// server under a name the connection keeps (StatementCache.h), which saves the parsing of every later
// run and, once the server settles on a generic plan, the planning (kPlanning says where it does not).
// Rows of a SELECT in a read-only transaction come through a cursor in batches (CursorRead.h); elsewhere
// they come in single-row mode, which for big reads costs less than one buffered result and starts
// delivering at once.
#include <libpq-fe.h>

#include <charconv>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../Backend.h"
#include "CursorRead.h"
#include "PgResult.h"
#include "StatementCache.h"
#include "db/Error.h"

namespace db::detail {
namespace {

// Statements a connection keeps prepared: the server's texts and their variants fit, with room to spare.
constexpr std::size_t kKeptStatements = 128;

// How the server plans this connection's statements.
// - Joins in the order the text writes them: the system's queries start from their main table and join
//   its lookups after it, and searching every order of the list's fifteen joined names took 5 to 9 ms a
//   plan, more than reading a small list's headers; the planner still chooses how to make each join.
// - A cursor planned as the same SELECT run whole, since its rows are all read.
// A cursor's SELECT is planned for its values on every run, as a declaration is: the generic plan the
// server settles on after five runs of a kept SELECT guesses a range of budget numbers to hold a few
// rows and, for a range of 250,000 items, sorted them on disk in 312 ms against 143 for the plan made for
// the values. Elsewhere kept statements may settle on a generic plan: an execution's many statements of
// one budget each run a third faster with it.
constexpr const char* kPlanning = "SET join_collapse_limit = 1; SET cursor_tuple_fraction = 1";

// Type identifiers of the built-in types (pg_type.oid), fixed since PostgreSQL 7.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26;
constexpr Oid kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

Type typeOf(Oid oid) {
  switch (oid) {
    case kBool:
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
      return Type::Integer;
    case kFloat4:
    case kFloat8:
    case kNumeric:
      return Type::Real;
    case kBytea:
      return Type::Blob;
    default:
      return Type::Text;
  }
}

// A float as the server writes it; an empty text (a null) reads as 0.
double numberOf(std::string_view text) {
  double value = 0;
  if (!text.empty()) std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Whether a command, as the server names it once done, may have changed what a table's rows hold.
bool changesSchema(std::string_view command) {
  return command.starts_with("CREATE") || command.starts_with("ALTER") || command.starts_with("DROP");
}

// Whether the text is a SELECT (any other statement, INSERT ... RETURNING among them, runs as it is).
bool isSelect(std::string_view sql) {
  const std::size_t start = sql.find_first_not_of(" \t\r\n(");
  if (start == std::string_view::npos || sql.size() - start < 6) return false;
  return upperAscii(sql.substr(start, 6)) == "SELECT";
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Param {
  std::string value;
  bool null = true;
  Oid type = 0;
  int format = 0;  // 0 text, 1 binary (blobs)
};

class PgStatement;

class PgConnection final : public ConnectionImpl {
 public:
  explicit PgConnection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
    if (conn_ == nullptr) throw Error("out of memory opening the PostgreSQL connection", ErrorKind::Connection);
    if (PQstatus(conn_) != CONNECTION_OK) {
      const std::string message = trimmed(PQerrorMessage(conn_));
      PQfinish(conn_);
      throw Error(message, ErrorKind::Connection);
    }
    // Notices ("there is no transaction in progress" and the like) are not for the terminal.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    if (PQsetClientEncoding(conn_, "UTF8") != 0) {
      const std::string message = trimmed(PQerrorMessage(conn_));
      PQfinish(conn_);
      throw Error(message, ErrorKind::Connection);
    }
    try {
      run(kPlanning);
    } catch (...) {
      PQfinish(conn_);
      throw;
    }
  }
  ~PgConnection() override { PQfinish(conn_); }

  std::unique_ptr<StatementImpl> prepare(std::string_view sql) override;

  void execScript(std::string_view sql) override {
    const std::string text(sql);
    const Result result = run(text.c_str());
    // Of several statements, the server tells the last one's command.
    if (changesSchema(PQcmdStatus(result.get()))) forgetStatements();
  }

  std::string_view dialect() const override { return "postgresql"; }

  void begin(TransactionMode mode) override {
    run(mode == TransactionMode::Write ? "BEGIN" : "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    inTransaction_ = true;
    readOnly_ = mode == TransactionMode::Read;
    cursorOpen_ = false;
  }
  void commit() override {
    inTransaction_ = false;
    cursorOpen_ = false;
    const Result result = run("COMMIT");
    // COMMIT of a transaction in which a statement failed answers ROLLBACK instead of failing.
    const bool rolledBack = std::strcmp(PQcmdStatus(result.get()), "ROLLBACK") == 0;
    deallocatePending();
    if (rolledBack) throw Error("the transaction was rolled back: a statement in it had failed");
  }
  void rollback() override {
    inTransaction_ = false;
    cursorOpen_ = false;
    run("ROLLBACK");
    deallocatePending();
  }

  PGconn* raw() { return conn_; }

  // A read-only transaction reads its SELECTs through a cursor: there they see the same rows, and no
  // lock is taken as rows are fetched (FOR UPDATE in a write transaction locks every row at once).
  bool readsThroughCursor() const { return inTransaction_ && readOnly_; }
  // A read declares the connection's cursor: whether a read before left it open, to be closed first.
  bool declareCursor() { return std::exchange(cursorOpen_, true); }

  StatementCache& statements() { return statements_; }
  // After a change of the tables, a kept statement may read columns that are no longer what it was
  // prepared for (the server then refuses to run it): none is kept.
  void forgetStatements() {
    statements_.clear();
    toDeallocate_.clear();
    // Right after a change that succeeded, only a lost connection refuses, and it takes them all along.
    tryDeallocate("ALL");
  }
  // Releases the server-side statements the cache let go; inside a failed transaction the server
  // refuses, so those wait for the transaction's end.
  void releaseLetGo() {
    for (const auto& name : statements_.takeReleased()) {
      settle();
      if (!tryDeallocate(name)) toDeallocate_.push_back(name);
    }
  }

  // Only one statement can read from the connection at a time: before another one is sent, the rows of
  // a statement still being read are taken into its own buffer.
  void settle();
  void setStreaming(PgStatement* statement) { streaming_ = statement; }
  bool isStreaming(const PgStatement* statement) const { return streaming_ == statement; }

  // Gives the result back when it is a success; otherwise throws db::Error with the server's message.
  Result checkCommand(Result result) {
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
    const std::string message = result ? trimmed(PQresultErrorMessage(result.get())) : trimmed(PQerrorMessage(conn_));
    throw Error(message.empty() ? trimmed(PQerrorMessage(conn_)) : message, kindOf(result.get()));
  }

 private:
  Result run(const char* sql) {
    settle();
    return checkCommand(Result(PQexec(conn_, sql)));
  }

  bool tryDeallocate(const std::string& name) {
    // The name is one this connection made up ("ore_s" and a number, or ALL), never outside input.
    const Result result(PQexec(conn_, ("DEALLOCATE " + name).c_str()));
    // One already gone (26000) has nothing left to release.
    return PQresultStatus(result.get()) == PGRES_COMMAND_OK || stateOf(result.get()) == "26000";
  }
  void deallocatePending() {
    std::vector<std::string> names;
    names.swap(toDeallocate_);
    for (const auto& name : names) {
      if (!tryDeallocate(name)) toDeallocate_.push_back(name);
    }
  }

  PGconn* conn_;
  bool readOnly_ = false;
  bool cursorOpen_ = false;  // until the transaction's end or the next read's close
  PgStatement* streaming_ = nullptr;
  StatementCache statements_{kKeptStatements};
  std::vector<std::string> toDeallocate_;
};

class PgStatement final : public StatementImpl {
 public:
  PgStatement(PgConnection& connection, std::string sql, int parameterCount)
      : connection_(connection),
        sql_(std::move(sql)),
        select_(isSelect(sql_)),
        params_(static_cast<std::size_t>(parameterCount)),
        cursor_(connection.raw()) {}
  // The server-side statement stays with the connection, for the next statement of the same text.
  ~PgStatement() override { discard(); }

  void bindText(int position, std::string_view text) override {
    checkNoNul(text);
    set(position, std::string(text), kText, 0);
  }
  void bindInt64(int position, std::int64_t value) override { set(position, std::to_string(value), kInt8, 0); }
  void bindDouble(int position, double value) override {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    set(position, std::string(buffer, end), kFloat8, 0);
  }
  void bindBlob(int position, Bytes blob) override {
    set(position, std::string(reinterpret_cast<const char*>(blob.data()), blob.size()), kBytea, 1);
  }
  void bindNull(int position) override {
    Param& p = slot(position);
    p = Param{};
  }

  bool next() override {
    if (state_ == State::Fresh) send();
    if (state_ == State::Done) return false;
    if (row_ && ++rowIndex_ < PQntuples(row_.get())) return true;
    clearRow();
    while (Result result = fetch()) {
      switch (PQresultStatus(result.get())) {
        case PGRES_SINGLE_TUPLE:
        case PGRES_TUPLES_OK:
          if (PQntuples(result.get()) > 0) {
            row_ = std::move(result);
            rowIndex_ = 0;
            return true;
          }
          shape_ = std::move(result);
          break;
        case PGRES_COMMAND_OK:
          shape_ = std::move(result);
          break;
        default: {
          const std::string message = trimmed(PQresultErrorMessage(result.get()));
          const ErrorKind kind = kindOf(result.get());
          refused(result.get());
          discard();
          throw Error(message, kind);
        }
      }
    }
    finish();
    return false;
  }

  std::int64_t exec() override {
    discard();
    connection_.settle();
    Result run = execute(Run::Whole);
    refused(run.get());
    const Result result = connection_.checkCommand(std::move(run));
    if (changesSchema(PQcmdStatus(result.get()))) connection_.forgetStatements();
    const char* tuples = PQcmdTuples(result.get());
    std::int64_t changed = 0;
    std::from_chars(tuples, tuples + std::strlen(tuples), changed);
    return changed;
  }

  void reset() override { discard(); }

  int columnCount() const override { return current() ? PQnfields(current()) : 0; }
  std::string columnName(int column) const override {
    return current() ? upperAscii(PQfname(current(), column)) : std::string();
  }
  Type declaredType(int column) const override { return current() ? typeOf(PQftype(current(), column)) : Type::Null; }
  Type type(int column) const override { return isNull(column) ? Type::Null : declaredType(column); }
  bool isNull(int column) const override { return row_ == nullptr || PQgetisnull(row_.get(), rowIndex_, column) != 0; }

  std::int64_t getInt64(int column) const override {
    const std::string_view text = getText(column);
    if (text.empty()) return 0;
    if (text == "t") return 1;
    if (text == "f") return 0;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size()) return value;
    return static_cast<std::int64_t>(getDouble(column));
  }
  double getDouble(int column) const override { return numberOf(getText(column)); }
  std::string_view getText(int column) const override {
    if (row_ == nullptr) return {};
    return {PQgetvalue(row_.get(), rowIndex_, column),
            static_cast<std::size_t>(PQgetlength(row_.get(), rowIndex_, column))};
  }
  Bytes getBlob(int column) const override {
    const std::string_view text = getText(column);
    if (declaredType(column) != Type::Blob) return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
    // bytea arrives in text form as "\x" followed by two hex digits per byte.
    if (blobs_.size() < static_cast<std::size_t>(columnCount())) blobs_.resize(static_cast<std::size_t>(columnCount()));
    auto& bytes = blobs_[static_cast<std::size_t>(column)];
    bytes.clear();
    if (text.size() < 2 || text[0] != '\\' || text[1] != 'x') return {};
    bytes.reserve((text.size() - 2) / 2);
    for (std::size_t i = 2; i + 1 < text.size(); i += 2) {
      const int high = hexValue(text[i]), low = hexValue(text[i + 1]);
      if (high < 0 || low < 0) throw Error("malformed bytea value from the server");
      bytes.push_back(static_cast<std::byte>(high * 16 + low));
    }
    return {bytes.data(), bytes.size()};
  }

  // The row's values straight from the result, each looked up once.
  void readRow(std::span<const ReadAs> kinds, std::span<Cell> cells) const override {
    const PGresult* row = row_.get();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      const int c = static_cast<int>(i);
      Cell& cell = cells[i];
      if (row == nullptr || PQgetisnull(row, rowIndex_, c) != 0) {
        cell.kind = Cell::Kind::Null;
        continue;
      }
      const std::string_view text(PQgetvalue(row, rowIndex_, c),
                                  static_cast<std::size_t>(PQgetlength(row, rowIndex_, c)));
      if (kinds[i] == ReadAs::Number) {
        cell.kind = Cell::Kind::Number;
        cell.number = numberOf(text);
      } else if (kinds[i] == ReadAs::Blob) {
        // Each column decodes into a buffer of its own, so the row's blobs are all valid at once.
        const Bytes b = getBlob(c);
        cell.kind = Cell::Kind::Bytes;
        cell.bytes = std::string_view(reinterpret_cast<const char*>(b.data()), b.size());
      } else {
        cell.kind = Cell::Kind::Bytes;
        cell.bytes = text;
      }
    }
  }

  // Moves every result still to come into this statement, so that the connection is free.
  void buffer() {
    connection_.setStreaming(nullptr);
    if (throughCursor_) return cursor_.takeRest(buffered_);
    while (Result result{PQgetResult(connection_.raw())}) buffered_.push_back(std::move(result));
  }

 private:
  enum class State { Fresh, Running, Done };

  Param& slot(int position) {
    if (position < 1 || position > static_cast<int>(params_.size()))
      throw Error("parameter " + std::to_string(position) + " is out of range: the statement has " +
                  std::to_string(params_.size()));
    if (state_ != State::Fresh) discard();
    return params_[static_cast<std::size_t>(position - 1)];
  }
  void set(int position, std::string value, Oid type, int format) {
    Param& p = slot(position);
    p.value = std::move(value);
    p.null = false;
    p.type = type;
    p.format = format;
  }

  // The name the text runs under (empty: unnamed), prepared on the server first when it is new.
  std::string prepared(const std::string& text, const std::vector<Oid>& types) {
    key_ = text;
    key_ += '\0';
    key_.append(reinterpret_cast<const char*>(types.data()), types.size() * sizeof(Oid));
    const StatementCache::Slot slot = connection_.statements().use(key_);
    connection_.releaseLetGo();
    if (slot.fresh) {
      try {
        connection_.checkCommand(Result(PQprepare(connection_.raw(), slot.name.c_str(), text.c_str(),
                                                  static_cast<int>(types.size()), types.data())));
      } catch (...) {
        connection_.statements().forget(key_, false);
        throw;
      }
    }
    named_ = !slot.name.empty();
    return slot.name;
  }

  // A prepared statement the server no longer runs, because what it reads changed shape (0A000: a
  // cached plan must not change its result type) or it is gone (26000), is prepared anew next time.
  void refused(const PGresult* result) {
    if (!named_) return;
    const std::string_view state = stateOf(result);
    if (state == "0A000" || state == "26000") connection_.statements().forget(key_, state == "0A000");
  }

  // How a run goes: one whole result, rows one by one in single-row mode, or batches through the cursor.
  enum class Run { Whole, SingleRows, Cursor };

  // Sends the statement with its values; gives the result of a whole run, null for the others.
  Result execute(Run run) {
    const std::size_t n = params_.size();
    std::vector<Oid> types(n);
    std::vector<const char*> values(n);
    std::vector<int> lengths(n), formats(n);
    for (std::size_t i = 0; i < n; ++i) {
      const Param& p = params_[i];
      types[i] = p.type;
      values[i] = p.null ? nullptr : p.value.c_str();
      lengths[i] = static_cast<int>(p.value.size());
      formats[i] = p.format;
    }
    const int count = static_cast<int>(n);
    if (run == Run::Cursor && declaration_.empty()) declaration_ = std::string(CursorRead::kDeclare) + sql_;
    const std::string& text = run == Run::Cursor ? declaration_ : sql_;
    const std::string name = prepared(text, types);
    const auto send = [&](PGconn* conn) {
      return name.empty()
                 ? PQsendQueryParams(conn, text.c_str(), count, types.data(), values.data(), lengths.data(),
                                     formats.data(), 0)
                 : PQsendQueryPrepared(conn, name.c_str(), count, values.data(), lengths.data(), formats.data(), 0);
    };
    switch (run) {
      case Run::Whole:
        return Result(name.empty() ? PQexecParams(connection_.raw(), text.c_str(), count, types.data(), values.data(),
                                                  lengths.data(), formats.data(), 0)
                                   : PQexecPrepared(connection_.raw(), name.c_str(), count, values.data(),
                                                    lengths.data(), formats.data(), 0));
      case Run::SingleRows:
        if (!send(connection_.raw())) throw Error(trimmed(PQerrorMessage(connection_.raw())), ErrorKind::Connection);
        PQsetSingleRowMode(connection_.raw());
        break;
      case Run::Cursor:
        cursor_.start(connection_.declareCursor(), send);
        break;
    }
    return Result();
  }

  void send() {
    connection_.settle();
    throughCursor_ = select_ && connection_.readsThroughCursor();
    execute(throughCursor_ ? Run::Cursor : Run::SingleRows);
    connection_.setStreaming(this);
    state_ = State::Running;
  }

  Result fetch() {
    if (!buffered_.empty()) {
      Result result = std::move(buffered_.front());
      buffered_.pop_front();
      return result;
    }
    if (connection_.isStreaming(this)) {
      Result result(throughCursor_ ? cursor_.next() : Result(PQgetResult(connection_.raw())));
      if (!result) connection_.setStreaming(nullptr);
      return result;
    }
    return Result();
  }

  const PGresult* current() const { return row_ ? row_.get() : shape_.get(); }

  void clearRow() {
    if (!row_) return;
    // The last row keeps telling the result's shape once the rows have run out.
    shape_ = std::move(row_);
  }

  void finish() {
    if (connection_.isStreaming(this)) buffer();
    buffered_.clear();
    state_ = State::Done;
  }

  // Ends a run. A cursor's batches already asked for are dropped; in single-row mode the rows still on
  // the wire are read and dropped one by one (never all held at once: a read stopped early may leave
  // millions), since cancelling would abort the surrounding transaction.
  void discard() noexcept {
    if (connection_.isStreaming(this)) {
      if (throughCursor_) {
        cursor_.stop();
      } else {
        while (Result result{PQgetResult(connection_.raw())}) {
        }
      }
      connection_.setStreaming(nullptr);
    }
    buffered_.clear();
    row_.reset();
    state_ = State::Fresh;
  }

  PgConnection& connection_;
  std::string sql_;
  bool select_;              // whether the text is a SELECT, which a cursor may read
  std::string declaration_;  // the cursor's declaration of the text, once it ran through one
  std::vector<Param> params_;
  std::string key_;     // the text and parameter types of the last run, as the connection keeps them
  bool named_ = false;  // whether the last run went prepared
  State state_ = State::Fresh;
  CursorRead cursor_;
  bool throughCursor_ = false;  // how the current run reads
  Result row_;                  // the rows the current row is among, at rowIndex_
  int rowIndex_ = 0;
  Result shape_;
  std::deque<Result> buffered_;
  mutable std::vector<std::vector<std::byte>> blobs_;
};

void PgConnection::settle() {
  if (streaming_ != nullptr) streaming_->buffer();
}

std::unique_ptr<StatementImpl> PgConnection::prepare(std::string_view sql) {
  int count = 0;
  std::string numbered = numberPlaceholders(sql, &count);
  return std::make_unique<PgStatement>(*this, std::move(numbered), count);
}

}  // namespace

std::unique_ptr<ConnectionImpl> openPostgresql(const std::string& url) { return std::make_unique<PgConnection>(url); }

}  // namespace db::detail

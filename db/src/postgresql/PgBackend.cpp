// PostgreSQL through libpq. A statement's first run goes with its parameters in one message (an unnamed
// statement); a statement run again is prepared on the server under a name of its own, which saves the
// parsing and planning of every later run (a batch insert runs four times faster), and is released when
// the statement goes. Rows are read in single-row mode, which for big reads costs less than one buffered
// result and starts delivering at once.
#include <libpq-fe.h>

#include <charconv>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "../Backend.h"
#include "db/Error.h"

namespace db::detail {
namespace {

// Type identifiers of the built-in types (pg_type.oid), fixed since PostgreSQL 7.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26;
constexpr Oid kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

// Every result libpq hands out is held by one of these, so that no way out of a function (an error
// thrown, an early return) leaves one behind.
struct ResultDeleter {
  void operator()(PGresult* result) const noexcept { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

std::string trimmed(const char* message) {
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

ErrorKind kindOf(const PGresult* result) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  if (state == nullptr) return ErrorKind::Connection;
  const std::string_view s(state);
  if (s.starts_with("23")) return ErrorKind::Constraint;
  if (s == "40001" || s == "40P01" || s == "55P03") return ErrorKind::Busy;
  if (s.starts_with("08") || s.starts_with("57P")) return ErrorKind::Connection;
  return ErrorKind::Other;
}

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
  }
  ~PgConnection() override { PQfinish(conn_); }

  std::unique_ptr<StatementImpl> prepare(std::string_view sql) override;

  void execScript(std::string_view sql) override {
    settle();
    const std::string text(sql);
    checkCommand(Result(PQexec(conn_, text.c_str())));
  }

  std::string_view dialect() const override { return "postgresql"; }

  void begin(TransactionMode mode) override {
    execScript(mode == TransactionMode::Write ? "BEGIN" : "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    inTransaction_ = true;
  }
  void commit() override {
    settle();
    inTransaction_ = false;
    const Result result = checkCommand(Result(PQexec(conn_, "COMMIT")));
    // COMMIT of a transaction in which a statement failed answers ROLLBACK instead of failing.
    const bool rolledBack = std::strcmp(PQcmdStatus(result.get()), "ROLLBACK") == 0;
    deallocatePending();
    if (rolledBack) throw Error("the transaction was rolled back: a statement in it had failed");
  }
  void rollback() override {
    inTransaction_ = false;
    execScript("ROLLBACK");
    deallocatePending();
  }

  PGconn* raw() { return conn_; }

  std::string newStatementName() { return "ore_s" + std::to_string(++statements_); }
  // Releases a server-side statement; inside a failed transaction the server refuses, so those wait for
  // the transaction's end.
  void deallocate(const std::string& name) {
    settle();
    if (!tryDeallocate(name)) toDeallocate_.push_back(name);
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
  bool tryDeallocate(const std::string& name) {
    // The name is one this connection made up ("ore_s" and a number), never outside input.
    const Result result(PQexec(conn_, ("DEALLOCATE " + name).c_str()));
    return PQresultStatus(result.get()) == PGRES_COMMAND_OK;
  }
  void deallocatePending() {
    std::vector<std::string> names;
    names.swap(toDeallocate_);
    for (const auto& name : names) {
      if (!tryDeallocate(name)) toDeallocate_.push_back(name);
    }
  }

  PGconn* conn_;
  PgStatement* streaming_ = nullptr;
  long statements_ = 0;
  std::vector<std::string> toDeallocate_;
};

class PgStatement final : public StatementImpl {
 public:
  PgStatement(PgConnection& connection, std::string sql, int parameterCount)
      : connection_(connection), sql_(std::move(sql)), params_(static_cast<std::size_t>(parameterCount)) {}
  // A destructor must not throw: when the server-side statement cannot be released here (the connection
  // is broken, memory ran out while the rows of another statement were being buffered), the server
  // releases it with the session.
  ~PgStatement() override {
    discard();
    if (name_.empty()) return;
    try {
      connection_.deallocate(name_);
    } catch (...) {
    }
  }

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
    clearRow();
    while (Result result = fetch()) {
      switch (PQresultStatus(result.get())) {
        case PGRES_SINGLE_TUPLE:
          row_ = std::move(result);
          return true;
        case PGRES_TUPLES_OK:
        case PGRES_COMMAND_OK:
          shape_ = std::move(result);
          break;
        default: {
          const std::string message = trimmed(PQresultErrorMessage(result.get()));
          const ErrorKind kind = kindOf(result.get());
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
    const Result result = connection_.checkCommand(execute(false));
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
  bool isNull(int column) const override { return row_ == nullptr || PQgetisnull(row_.get(), 0, column) != 0; }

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
  double getDouble(int column) const override {
    const std::string_view text = getText(column);
    double value = 0;
    if (text.empty()) return 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  }
  std::string_view getText(int column) const override {
    if (row_ == nullptr) return {};
    return {PQgetvalue(row_.get(), 0, column), static_cast<std::size_t>(PQgetlength(row_.get(), 0, column))};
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

  // Moves every result still on the wire into this statement, so that the connection is free.
  void buffer() {
    while (Result result{PQgetResult(connection_.raw())}) buffered_.push_back(std::move(result));
    connection_.setStreaming(nullptr);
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

  // Prepares the statement on the server for the parameter kinds of this run, unless it already is
  // for kinds these values suit (a null suits any kind; a parameter left to the server's inference
  // takes any text).
  void prepareNamed(const std::vector<Oid>& types) {
    bool fits = !name_.empty();
    for (std::size_t i = 0; fits && i < types.size(); ++i) {
      const bool isNull = params_[i].null;
      fits = isNull || types[i] == preparedTypes_[i] || (preparedTypes_[i] == 0 && params_[i].format == 0);
    }
    if (fits) return;
    if (!name_.empty()) connection_.deallocate(name_);
    name_.clear();
    const std::string name = connection_.newStatementName();
    connection_.checkCommand(
        Result(PQprepare(connection_.raw(), name.c_str(), sql_.c_str(), static_cast<int>(types.size()), types.data())));
    name_ = name;
    preparedTypes_ = types;
  }

  // Sends the statement with its values; single-row mode when `streaming`, else one whole result.
  Result execute(bool streaming) {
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
    const bool named = ++runs_ > 1;
    if (named) prepareNamed(types);
    if (!streaming) {
      return Result(named ? PQexecPrepared(connection_.raw(), name_.c_str(), count, values.data(), lengths.data(),
                                           formats.data(), 0)
                          : PQexecParams(connection_.raw(), sql_.c_str(), count, types.data(), values.data(),
                                         lengths.data(), formats.data(), 0));
    }
    const int sent = named ? PQsendQueryPrepared(connection_.raw(), name_.c_str(), count, values.data(), lengths.data(),
                                                 formats.data(), 0)
                           : PQsendQueryParams(connection_.raw(), sql_.c_str(), count, types.data(), values.data(),
                                               lengths.data(), formats.data(), 0);
    if (!sent) throw Error(trimmed(PQerrorMessage(connection_.raw())), ErrorKind::Connection);
    PQsetSingleRowMode(connection_.raw());
    return Result();
  }

  void send() {
    connection_.settle();
    execute(true);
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
      Result result(PQgetResult(connection_.raw()));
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

  // Ends a run: rows still on the wire are read and dropped one by one (never all held at once: a
  // read stopped early may leave millions), since cancelling would abort the surrounding transaction.
  void discard() noexcept {
    if (connection_.isStreaming(this)) {
      while (Result result{PQgetResult(connection_.raw())}) {
      }
      connection_.setStreaming(nullptr);
    }
    buffered_.clear();
    row_.reset();
    state_ = State::Fresh;
  }

  PgConnection& connection_;
  std::string sql_;
  std::vector<Param> params_;
  std::string name_;  // of the server-side statement, once prepared
  std::vector<Oid> preparedTypes_;
  long runs_ = 0;
  State state_ = State::Fresh;
  Result row_;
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

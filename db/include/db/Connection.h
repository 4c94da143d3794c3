#pragma once
// One connection to the database, SQLite or PostgreSQL, chosen by the URL:
//   sqlite:PATH                              a file (created when missing, unless opened as Existing); WAL,
//                                            foreign keys on, busy time-out
//   sqlite::memory:                          a private in-memory database (tests)
//   postgresql://user@host:port/dbname       any libpq connection URI, among them
//   postgresql:///dbname?host=/socket/dir&port=N
// A connection serves one thread at a time (SQLite is opened without its own mutex); give every thread
// its own connection. Statements must not outlive the connection that prepared them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "db/Statement.h"

namespace db {

namespace detail {
class ConnectionImpl;
}
class Transaction;

class Connection {
 public:
  explicit Connection(std::unique_ptr<detail::ConnectionImpl> impl);
  Connection(Connection&&) noexcept;
  Connection& operator=(Connection&&) noexcept;
  ~Connection();

  // Prepares constant SQL text with `?` placeholders (translated to $1..$n for PostgreSQL).
  Statement prepare(std::string_view sql);
  // Runs SQL text without parameters, possibly several statements separated by ";" (schema scripts).
  void execScript(std::string_view sql);
  // Prepares, binds the arguments in order and runs a statement that returns no rows.
  template <class... A>
  std::int64_t exec(std::string_view sql, const A&... values) {
    return prepare(sql).bindAll(values...).exec();
  }

  // "sqlite" or "postgresql", for the few statements that differ between the two.
  std::string_view dialect() const;
  bool inTransaction() const;

 private:
  friend class Transaction;
  detail::ConnectionImpl& impl() { return *impl_; }

  std::unique_ptr<detail::ConnectionImpl> impl_;
};

enum class OpenMode {
  Create,    // a missing SQLite file is created (set-up, tests)
  Existing,  // a missing SQLite file is an error naming it, and nothing is created at its path
};

// Opens the database the URL names; throws db::Error with the database's message when it cannot.
Connection open(const std::string& url, OpenMode mode = OpenMode::Create);

// The file a sqlite: URL names; empty for other URLs.
std::string sqlitePath(const std::string& url);

}  // namespace db

/*
 * Picks the database backend from the URL's scheme and wraps it in a Connection, which owns it and
 * forwards each call to it.
 */
#include "db/Connection.h"

#include "Backend.h"
#include "db/Error.h"

namespace db {

Connection::Connection(std::unique_ptr<detail::ConnectionImpl> impl) : impl_(std::move(impl)) {}
// A move leaves the source without a backend; after that it may only be destroyed or assigned to.
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&&) noexcept = default;
Connection::~Connection() = default;

Statement Connection::prepare(std::string_view sql) { return Statement(impl_->prepare(sql)); }
void Connection::execScript(std::string_view sql) { impl_->execScript(sql); }
std::string_view Connection::dialect() const { return impl_->dialect(); }
bool Connection::inTransaction() const { return impl_->inTransaction(); }

std::string sqlitePath(const std::string& url) {
  constexpr std::string_view sqlite = "sqlite:";
  if (!url.starts_with(sqlite)) return {};
  std::string path = url.substr(sqlite.size());
  // "sqlite:///abs/path" and "sqlite:/abs/path" name the same file.
  if (path.starts_with("//")) path.erase(0, 2);
  return path;
}

Connection open(const std::string& url, OpenMode mode) {
  if (url.starts_with("sqlite:")) {
    const std::string path = sqlitePath(url);
    if (path.empty()) throw Error("the sqlite URL names no file", ErrorKind::Connection);
    return Connection(detail::openSqlite(path, mode == OpenMode::Create));
  }
  // The open mode plays no part for PostgreSQL.
  if (url.starts_with("postgresql:") || url.starts_with("postgres:")) {
    return Connection(detail::openPostgresql(url));
  }
  // The URL itself may carry a password, so it is not repeated in the message.
  throw Error("unknown database URL scheme (expected sqlite: or postgresql:)", ErrorKind::Connection);
}

}  // namespace db

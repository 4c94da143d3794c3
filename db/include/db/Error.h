#pragma once
// Failures of the database layer. The text is the database's own message, so that an operator or a log
// reader sees what the database said, not a paraphrase of it.
#include <stdexcept>
#include <string>

namespace db {

// What kind of failure it was, for callers that react differently to a broken rule than to a busy database.
enum class ErrorKind {
  Other,
  Constraint,  // a unique, foreign-key, not-null or check rule refused the change
  Busy,        // locked by another connection, or a serialization failure: the transaction may be retried
  Connection,  // the database could not be opened or the connection was lost
};

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message, ErrorKind kind = ErrorKind::Other)
      : std::runtime_error(message), kind_(kind) {}
  ErrorKind kind() const noexcept { return kind_; }

 private:
  ErrorKind kind_;
};

}  // namespace db

#pragma once
// libpq results held so that none is left behind, and what a failed one says: its message and the kind
// of db::Error it makes.
#include <libpq-fe.h>

#include <memory>
#include <string>
#include <string_view>

#include "db/Error.h"

namespace db::detail {

// Every result libpq hands out is held by one of these, so that no way out of a function (an error
// thrown, an early return) leaves one behind.
struct ResultDeleter {
  void operator()(PGresult* result) const noexcept { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// A message without the line ends and spaces libpq puts after it.
std::string trimmed(const char* message);

// The SQLSTATE of a failed result; empty for none (a lost connection).
std::string_view stateOf(const PGresult* result);

ErrorKind kindOf(const PGresult* result);

}  // namespace db::detail

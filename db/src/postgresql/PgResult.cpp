/*
 * Turns a failed libpq result into a trimmed message and an ErrorKind, which it picks by matching
 * the SQLSTATE on its leading characters or as a whole code.
 */
#include "PgResult.h"

namespace db::detail {

std::string trimmed(const char* message) {
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

std::string_view stateOf(const PGresult* result) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  return state ? std::string_view(state) : std::string_view();
}

ErrorKind kindOf(const PGresult* result) {
  const std::string_view s = stateOf(result);
  // A null result lands here too, as stateOf gives an empty view for it.
  if (s.empty()) return ErrorKind::Connection;
  if (s.starts_with("23")) return ErrorKind::Constraint;
  if (s == "40001" || s == "40P01" || s == "55P03") return ErrorKind::Busy;
  if (s.starts_with("08") || s.starts_with("57P")) return ErrorKind::Connection;
  return ErrorKind::Other;
}

}  // namespace db::detail

/*
 * Rewrites `?` placeholders as $1, $2, ... in one pass that copies quoted parts and comments
 * unchanged.
 */
#include "Backend.h"

namespace db::detail {

// "a = ? AND b = '?' AND c = ?" becomes "a = $1 AND b = '?' AND c = $2" with a count of 2.
std::string numberPlaceholders(std::string_view sql, int* count) {
  std::string out;
  out.reserve(sql.size() + 16);
  int next = 0;
  std::size_t i = 0;
  // Copies from i up to and including the closing delimiter of a quoted text or name.
  auto copyQuoted = [&](char quote) {
    out += sql[i++];
    while (i < sql.size()) {
      out += sql[i];
      if (sql[i++] == quote) {
        // Without this, the text 'it''s ?' would seem to end at its second quote.
        if (i < sql.size() && sql[i] == quote) {  // a doubled quote stays inside
          out += sql[i++];
          continue;
        }
        return;
      }
    }
  };
  while (i < sql.size()) {
    const char c = sql[i];
    if (c == '\'' || c == '"') {
      copyQuoted(c);
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      while (i < sql.size() && sql[i] != '\n') out += sql[i++];
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      const std::size_t end = sql.find("*/", i + 2);
      // An unclosed comment runs to the end of the text, as an unclosed quote does.
      const std::size_t stop = end == std::string_view::npos ? sql.size() : end + 2;
      out.append(sql.substr(i, stop - i));
      i = stop;
    } else if (c == '?') {
      out += '$';
      out += std::to_string(++next);
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  if (count != nullptr) *count = next;
  return out;
}

}  // namespace db::detail

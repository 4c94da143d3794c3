/*
 * Runs one query on a connection of its own and returns each row as a line of text with "|"
 * between columns.
 */
#include "support/QueryRows.h"

#include <cstdio>

#include "db/Connection.h"

namespace support {

std::vector<std::string> queryRows(const std::string& url, const std::string& query) {
  auto db = db::open(url);
  auto s = db.prepare(query);
  std::vector<std::string> out;
  while (s.next()) {
    std::string line;
    for (int c = 0; c < s.columnCount(); ++c) {
      if (c) line += "|";
      switch (s.type(c)) {
        // Written out so that a null differs from an empty text.
        case db::Type::Null:
          line += "<null>";
          break;
        case db::Type::Integer:
          line += std::to_string(s.getInt64(c));
          break;
        // Ten significant digits hide rounding noise: 0.1 + 0.2 gives "0.3", and 100.0 gives
        // "100".
        case db::Type::Real: {
          char buf[64];
          std::snprintf(buf, sizeof buf, "%.10g", s.getDouble(c));
          line += buf;
          break;
        }
        default:
          line += s.getText(c);
      }
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace support

/*
 * Finds result columns by name regardless of ASCII case, through a list of upper-case names cached
 * per statement.
 */
#include "Backend.h"

namespace db::detail {

std::string upperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::optional<int> StatementImpl::findColumn(std::string_view name) const {
  // Filled on the first lookup and again after forgetColumnNames(); without that call a changed
  // result would be searched under its old names.
  if (names_.empty()) {
    const int n = columnCount();
    names_.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) names_.push_back(upperAscii(columnName(i)));
  }
  const std::string wanted = upperAscii(name);
  // Of several columns with the same name, the first one wins.
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == wanted) return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace db::detail

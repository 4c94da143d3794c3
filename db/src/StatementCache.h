#pragma once
// The statements of one connection that their callers have finished with, kept by their SQL text so
// that preparing the same text again takes one of them instead of parsing it anew (SQLite), and reuses
// the server's prepared statement (PostgreSQL). A statement given back has ended its run and forgotten
// its values; only idle statements are kept, so two live statements never share one.
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "Backend.h"

namespace db::detail {

class StatementCache {
 public:
  static constexpr std::size_t kCapacity = 64;

  // An idle statement of this text, or null.
  std::unique_ptr<StatementImpl> take(std::string_view sql);
  // Keeps the statement for its text; the one given back longest ago goes when the cache is full.
  void giveBack(std::string sql, std::unique_ptr<StatementImpl> statement) noexcept;

 private:
  std::list<std::pair<std::string, std::unique_ptr<StatementImpl>>> idle_;  // most recently given back first
};

}  // namespace db::detail

#include "StatementCache.h"

namespace db::detail {

std::unique_ptr<StatementImpl> StatementCache::take(std::string_view sql) {
  for (auto it = idle_.begin(); it != idle_.end(); ++it) {
    if (it->first != sql) continue;
    std::unique_ptr<StatementImpl> statement = std::move(it->second);
    idle_.erase(it);
    return statement;
  }
  return nullptr;
}

void StatementCache::giveBack(std::string sql, std::unique_ptr<StatementImpl> statement) noexcept {
  try {
    statement->reset();
    statement->clearBindings();
    idle_.emplace_front(std::move(sql), std::move(statement));
    if (idle_.size() > kCapacity) idle_.pop_back();
  } catch (...) {
    // A statement that cannot be made ready again is not kept; it is released with the unique_ptr.
  }
}

}  // namespace db::detail

/*
 * Decides whether a statement runs unnamed or prepared: a list keeps the entries in order of use
 * and a map finds them by key. Names of evicted entries wait in released_ until takeReleased hands
 * them over or clear drops them.
 */
#include "StatementCache.h"

namespace db::detail {

StatementCache::Slot StatementCache::use(const std::string& key) {
  if (const auto found = byKey_.find(key); found != byKey_.end()) {
    entries_.splice(entries_.begin(), entries_, found->second);
    Entry& entry = *found->second;
    if (!entry.name.empty()) return {entry.name, false};
    entry.name = "ore_s" + std::to_string(++named_);
    return {entry.name, true};
  }
  entries_.push_front({key, {}});
  // The map's key is a view into the list node's own string, so the map entry must go before the
  // node does, as below and in forget.
  byKey_.emplace(entries_.front().key, entries_.begin());
  while (entries_.size() > capacity_) {
    Entry& last = entries_.back();
    if (!last.name.empty()) released_.push_back(std::move(last.name));
    byKey_.erase(last.key);
    entries_.pop_back();
  }
  return {};
}

void StatementCache::forget(const std::string& key, bool onServer) {
  const auto found = byKey_.find(key);
  if (found == byKey_.end()) return;
  if (onServer && !found->second->name.empty()) released_.push_back(std::move(found->second->name));
  const auto entry = found->second;
  byKey_.erase(found);
  entries_.erase(entry);
}

void StatementCache::clear() {
  byKey_.clear();
  entries_.clear();
  released_.clear();
}

std::vector<std::string> StatementCache::takeReleased() {
  std::vector<std::string> names;
  names.swap(released_);
  return names;
}

}  // namespace db::detail

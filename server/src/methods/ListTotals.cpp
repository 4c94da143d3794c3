#include "methods/ListTotals.h"

#include <algorithm>

namespace oreserver {

ListTotals::ListTotals(const std::string& branch, std::size_t shards)
    : shards_(std::max<std::size_t>(shards, 1), TotalsAccumulator(branch)),
      locks_(std::make_unique<std::mutex[]>(shards_.size())) {}

void ListTotals::merge(const TotalsAccumulator& reader) {
  const std::vector<std::uint32_t> shardOf = reader.shardsOf(shards_.size());
  // Each shard is taken as soon as it is free, so that readers merging at the same moment spread over
  // the shards; one waits only when every shard left to it is busy.
  std::vector<std::uint32_t> left(shards_.size());
  for (std::uint32_t k = 0; k < left.size(); ++k) left[k] = k;
  while (!left.empty()) {
    bool merged = false;
    for (std::size_t i = 0; i < left.size(); ++i) {
      std::unique_lock lock(locks_[left[i]], std::try_to_lock);
      if (!lock.owns_lock()) continue;
      shards_[left[i]].mergeShard(reader, shardOf, left[i]);
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      merged = true;
      break;
    }
    if (!merged) {
      std::lock_guard lock(locks_[left.front()]);
      shards_[left.front()].mergeShard(reader, shardOf, left.front());
      left.erase(left.begin());
    }
  }
}

}  // namespace oreserver

#include "methods/ListTotals.h"

#include <algorithm>

#include "methods/ParallelReads.h"

namespace oreserver {

ListTotals::ListTotals(const std::string& branch, std::size_t shards)
    : shards_(std::max<std::size_t>(shards, 1), TotalsAccumulator(branch)),
      locks_(std::make_unique<std::mutex[]>(shards_.size())) {}

ListTotals::~ListTotals() {
  // The shards' budgets were allocated on the readers' threads; freed by one thread, a large list's take
  // longer than its totals took to write. Each shard goes on a thread of its own, or here should none
  // start.
  if (shards_.size() < 2) return;
  try {
    ParallelReads frees;
    for (TotalsAccumulator& shard : shards_) frees.run([&shard] { shard = TotalsAccumulator(std::string()); });
    frees.wait();
  } catch (...) {
  }
}

void ListTotals::merge(const TotalsAccumulator& reader) {
  const std::vector<std::vector<std::size_t>> places = reader.placesByShard(shards_.size());
  // Readers finishing together start at different shards, so that they seldom wait for one another.
  const std::size_t first = nextFirst_.fetch_add(1, std::memory_order_relaxed);
  for (std::size_t k = 0; k < shards_.size(); ++k) {
    const std::size_t shard = (first + k) % shards_.size();
    std::lock_guard lock(locks_[shard]);
    shards_[shard].mergeShard(reader, places[shard]);
  }
}

}  // namespace oreserver

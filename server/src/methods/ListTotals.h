#pragma once
// The totals of one list load, summed by its readers side by side. The budgets are spread over shards
// by key, each shard merged under a lock of its own, so that readers finishing together add their sums
// at once instead of one after the other.
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "methods/Totals.h"

namespace oreserver {

class ListTotals {
 public:
  ListTotals(const std::string& branch, std::size_t shards);
  ~ListTotals();
  ListTotals(const ListTotals&) = delete;
  ListTotals& operator=(const ListTotals&) = delete;
  // Safe to call from several threads at once.
  void merge(const TotalsAccumulator& reader);
  // Once every merge is done.
  TotalsAccumulator::Declared declared() const { return TotalsAccumulator::declaredOf(shards_); }
  // Writes the totals rows of declared budgets, which carry their own sums: every shard is of the list's
  // branch.
  const TotalsAccumulator& writer() const { return shards_.front(); }

 private:
  std::vector<TotalsAccumulator> shards_;
  std::unique_ptr<std::mutex[]> locks_;
  std::atomic<std::size_t> nextFirst_{0};
};

}  // namespace oreserver

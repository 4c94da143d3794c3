#pragma once
// The totals of one list load, summed by its readers side by side and written range by range while the
// others still read. Each range of items declares its budgets (with the amounts read beside its listed
// keys) and sums their items; the readers of the labour and of the hall amounts sum theirs, of which
// every range takes its budgets' share. A range is written as soon as its own sums and all the others'
// are in, by the reader that brings the last of them.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "methods/Totals.h"

namespace oreserver {

class ListTotals {
 public:
  // Writes the totals of one range: its budgets, declared by `range`, with the others' sums.
  using Write =
      std::function<void(std::size_t range, const TotalsAccumulator& sums, const TotalsAccumulator::Declared& budgets)>;
  // `ranges` ranges of items, and `others` readers whose sums every range shares.
  ListTotals(std::size_t ranges, std::size_t others, Write write);

  // A range's sums, or another reader's; writes on the calling thread whatever this completes. Safe to
  // call from several threads at once.
  void addRange(std::size_t range, TotalsAccumulator sums);
  void addOther(TotalsAccumulator sums);
  // Whether every range was written: once every reader is in, none is left.
  bool allWritten() const;

 private:
  void write(const std::vector<std::size_t>& ranges);
  // The ranges in and not yet claimed, once the others are all in; claimed by the caller. Under mutex_.
  std::vector<std::size_t> claimReady();

  Write write_;
  std::size_t othersExpected_;
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<TotalsAccumulator>> ranges_;
  std::vector<std::unique_ptr<TotalsAccumulator>> others_;
  std::vector<bool> claimed_;
  std::vector<const TotalsAccumulator*> othersView_;  // set once the others are all in
  std::size_t written_ = 0;
};

}  // namespace oreserver

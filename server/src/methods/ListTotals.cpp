/*
 * Collects sums from several reader threads and decides which of them writes which range. Each
 * arrival is stored under the mutex and claims the ranges it completes; the same thread then
 * writes them with the mutex free, so writes can run side by side.
 */
#include "methods/ListTotals.h"

#include <stdexcept>

namespace oreserver {

ListTotals::ListTotals(std::size_t ranges, std::size_t others, Write write)
    : write_(std::move(write)), othersExpected_(others), ranges_(ranges), claimed_(ranges, false) {}

std::vector<std::size_t> ListTotals::claimReady() {
  std::vector<std::size_t> ready;
  if (others_.size() < othersExpected_) return ready;
  if (othersView_.empty()) {
    for (const auto& other : others_) othersView_.push_back(other.get());
  }
  for (std::size_t r = 0; r < ranges_.size(); ++r) {
    if (ranges_[r] && !claimed_[r]) {
      // Claiming under the mutex gives a range to one thread only. With two others expected and
      // ranges 0 and 1 in, the second other claims both; range 2, arriving later, claims itself.
      claimed_[r] = true;
      ready.push_back(r);
    }
  }
  return ready;
}

void ListTotals::addRange(std::size_t range, TotalsAccumulator sums) {
  std::vector<std::size_t> ready;
  {
    std::lock_guard lock(mutex_);
    if (range >= ranges_.size() || ranges_[range]) throw std::logic_error("um intervalo dos totais chegou duas vezes");
    ranges_[range] = std::make_unique<TotalsAccumulator>(std::move(sums));
    ready = claimReady();
  }
  write(ready);
}

void ListTotals::addOther(TotalsAccumulator sums) {
  std::vector<std::size_t> ready;
  {
    std::lock_guard lock(mutex_);
    if (others_.size() == othersExpected_) throw std::logic_error("mais somas chegaram do que as esperadas");
    others_.push_back(std::make_unique<TotalsAccumulator>(std::move(sums)));
    ready = claimReady();
  }
  write(ready);
}

void ListTotals::write(const std::vector<std::size_t>& ranges) {
  for (const std::size_t r : ranges) {
    // Both stay as they are from the claim on: the range is in, and so is every other.
    const TotalsAccumulator& sums = *ranges_[r];
    write_(r, sums, sums.declared(othersView_));
    std::lock_guard lock(mutex_);
    // Counted after write_ returns, so if it throws, allWritten() stays false.
    ++written_;
  }
}

bool ListTotals::allWritten() const {
  std::lock_guard lock(mutex_);
  return written_ == ranges_.size();
}

}  // namespace oreserver

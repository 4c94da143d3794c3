/*
 * Runs indexed work on the calling thread plus helpers, all drawing indices from one shared
 * counter, and brings a failure back to the caller. Failures keeps the exception with the lowest
 * index and tells the threads to stop taking more.
 */
#include "Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace vcl {

namespace {

constexpr std::size_t kThreadsFrom = std::size_t(4) << 20;

class Failures {
 public:
  void Add(std::size_t index, std::exception_ptr error) {
    const std::lock_guard lock(mutex_);
    if (index < index_) {
      index_ = index;
      error_ = std::move(error);
    }
    // Relaxed order is enough: a thread that sees the flag late merely starts one more index.
    failed_.store(true, std::memory_order_relaxed);
  }
  bool Any() const { return failed_.load(std::memory_order_relaxed); }
  void Rethrow() const {
    if (error_) std::rethrow_exception(error_);
  }

 private:
  std::mutex mutex_;
  std::atomic<bool> failed_{false};
  std::size_t index_ = std::numeric_limits<std::size_t>::max();
  std::exception_ptr error_;
};

}  // namespace

void ParallelFor(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work) {
  std::atomic<std::size_t> next{0};
  Failures failures;
  // Indices are taken in increasing order, so every index below a failed one has been started and
  // reports its own failure: the lowest failing index is always among those seen.
  const auto run = [&] {
    while (!failures.Any()) {
      const std::size_t i = next.fetch_add(1);
      if (i >= count) return;
      try {
        work(i);
      } catch (...) {
        failures.Add(i, std::current_exception());
      }
    }
  };
  {
    // The jthreads join at the end of this block, so Rethrow afterwards reads the error without a
    // lock.
    std::vector<std::jthread> helpers;
    const std::size_t n = std::min(threads, count);
    if (n > 1) helpers.reserve(n - 1);
    for (std::size_t t = 1; t < n; ++t) helpers.emplace_back(run);
    run();
  }
  failures.Rethrow();
}

std::size_t ThreadsFor(std::size_t bytes, std::size_t items, std::size_t most) {
  if (bytes < kThreadsFrom) return 1;
  // hardware_concurrency may return 0 when the number is unknown. With 8 cores, 3 items and a
  // `most` of 4, the result is 3.
  const std::size_t cores = std::max<std::size_t>(std::thread::hardware_concurrency(), 1);
  return std::max<std::size_t>(std::min({cores, items, most}), 1);
}

}  // namespace vcl

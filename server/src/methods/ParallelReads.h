#pragma once
// Reads of one method running on threads of their own beside the calling thread. The first failure,
// on any thread, stops the others at their next row (PartWriter checks stopped()), and wait() joins
// every thread before it reports that failure: no read outlives the method, whatever went wrong.
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace oreserver {

class ParallelReads {
 public:
  ParallelReads() = default;
  ~ParallelReads();
  ParallelReads(const ParallelReads&) = delete;
  ParallelReads& operator=(const ParallelReads&) = delete;

  void run(std::function<void()> read);
  // A failure of the calling thread's own reads: stops the others like theirs would.
  void fail(std::exception_ptr error);
  const std::atomic<bool>& stopped() const { return stopped_; }
  // Joins every read; rethrows the first failure.
  void wait();

 private:
  void join();

  std::vector<std::thread> threads_;
  std::atomic<bool> stopped_{false};
  std::mutex mutex_;
  std::exception_ptr first_;
};

}  // namespace oreserver

/*
 * Queues shared objects for one background thread, started with the first of them, which drops
 * each reference in turn. A mutex guards the queue and the ending flag, and the static Releaser's
 * destructor wakes the thread and joins it.
 */
#include "methods/LateRelease.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace oreserver {

namespace {

class Releaser {
 public:
  ~Releaser() {
    {
      std::lock_guard lock(mutex_);
      ending_ = true;
    }
    ready_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

  void add(std::shared_ptr<const void> object) {
    {
      std::lock_guard lock(mutex_);
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
      queue_.push_back(std::move(object));
    }
    ready_.notify_one();
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      ready_.wait(lock, [this] { return ending_ || !queue_.empty(); });
      // The queue is empty here only when ending, so whatever is still queued is released before
      // the thread returns.
      if (queue_.empty()) return;
      std::shared_ptr<const void> object = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      // Dropped with the mutex free, so that add() does not wait for a long destructor.
      object.reset();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::shared_ptr<const void>> queue_;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace

void releaseLater(std::shared_ptr<const void> object) {
  static Releaser releaser;
  try {
    releaser.add(std::move(object));
  } catch (...) {
    // Without a thread to free it on, it is freed here, as it would have been.
  }
}

}  // namespace oreserver

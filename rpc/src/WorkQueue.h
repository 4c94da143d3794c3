#pragma once
// A fixed set of threads taking work in the order it was posted. The listener runs its calls and its
// password checks here, so that their number is what the machine and the database can serve, however
// many connections wait, and the waiting ones hold no thread. What throws is reported to `failed`
// and the thread goes on.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace rpc::detail {

class WorkQueue {
 public:
  WorkQueue(std::size_t threads, std::function<void(std::string_view)> failed);
  ~WorkQueue();  // stop()
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  void post(std::function<void()> work);
  // Drops the work not yet started and waits for the work in progress.
  void stop();
  std::size_t threads() const { return threads_.size(); }

 private:
  void run();

  std::function<void(std::string_view)> failed_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> work_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace rpc::detail

#pragma once
// A few threads that read received packets while the next ones arrive, so that the thread receiving
// them only receives. Work waits its turn in the order posted; a poster waits while the bytes posted
// and not yet read pass a bound, so that a sender faster than the readers is held back by the
// connection rather than by the client's memory.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vcl {

class TPacketReaders {
 public:
  TPacketReaders(std::size_t threads, std::size_t mostBytesWaiting);
  // Runs what was posted, then stops the threads.
  ~TPacketReaders();
  TPacketReaders(const TPacketReaders&) = delete;
  TPacketReaders& operator=(const TPacketReaders&) = delete;

  // `read` must not throw; `bytes` is what it holds until it has run.
  void Post(std::size_t bytes, std::function<void()> read);

 private:
  struct Work {
    std::size_t bytes;
    std::function<void()> read;
  };
  void Run();

  const std::size_t mostBytes_;
  std::mutex mutex_;
  std::condition_variable posted_, done_;
  std::deque<Work> work_;
  std::size_t waitingBytes_ = 0;  // posted and not yet run to the end
  bool stopping_ = false;
  std::vector<std::jthread> threads_;
};

}  // namespace vcl

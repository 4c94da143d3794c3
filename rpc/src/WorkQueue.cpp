/*
 * Each thread loops in run(), asleep on ready_ until post() queues work or stop() sets stopping_.
 * Both work_ and stopping_ are guarded by mutex_, which is released while a task runs.
 */
#include "WorkQueue.h"

#include <exception>
#include <string>

namespace rpc::detail {

WorkQueue::WorkQueue(std::size_t threads, std::function<void(std::string_view)> failed) : failed_(std::move(failed)) {
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

WorkQueue::~WorkQueue() { stop(); }

void WorkQueue::post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    work_.push_back(std::move(work));
  }
  ready_.notify_one();
}

void WorkQueue::stop() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    if (stopping_ && threads_.empty()) return;
    stopping_ = true;
    // The swap empties the queue in one step; a post() made while the dropped work is destroyed
    // finds stopping_ set and returns.
    dropped.swap(work_);
  }
  ready_.notify_all();
  // Destroyed outside the lock: the work holds connections whose destruction may post again.
  dropped.clear();
  for (auto& t : threads_) {
    if (t.joinable()) t.join();
  }
  threads_.clear();
}

void WorkQueue::run() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] { return stopping_ || !work_.empty(); });
      // Tested before the queue is read, so work still waiting at stop is not started.
      if (stopping_) return;
      work = std::move(work_.front());
      work_.pop_front();
    }
    // An exception leaving a thread's function would end the whole process through std::terminate.
    try {
      work();
    } catch (const std::exception& e) {
      if (failed_) failed_(std::string("tarefa do servidor falhou: ") + e.what());
    } catch (...) {
      if (failed_) failed_("tarefa do servidor falhou: exceção desconhecida");
    }
  }
}

}  // namespace rpc::detail

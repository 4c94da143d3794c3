#include "methods/ParallelReads.h"

namespace oreserver {

ParallelReads::~ParallelReads() {
  stopped_ = true;
  join();
}

void ParallelReads::run(std::function<void()> read) {
  threads_.emplace_back([this, read = std::move(read)] {
    try {
      read();
    } catch (...) {
      fail(std::current_exception());
    }
  });
}

void ParallelReads::fail(std::exception_ptr error) {
  {
    std::lock_guard lock(mutex_);
    // The first failure is the one to report: those after it are mostly reads it stopped.
    if (!first_) first_ = std::move(error);
  }
  stopped_ = true;
}

void ParallelReads::join() {
  for (auto& t : threads_) {
    if (t.joinable()) t.join();
  }
  threads_.clear();
}

void ParallelReads::wait() {
  join();
  std::lock_guard lock(mutex_);
  if (first_) std::rethrow_exception(first_);
}

}  // namespace oreserver

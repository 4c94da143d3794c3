#include "toolkit/data/PacketReaders.h"

namespace vcl {

TPacketReaders::TPacketReaders(std::size_t threads, std::size_t mostBytesWaiting) : mostBytes_(mostBytesWaiting) {
  threads_.reserve(threads);
  for (std::size_t t = 0; t < threads; ++t) threads_.emplace_back([this] { Run(); });
}

TPacketReaders::~TPacketReaders() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  posted_.notify_all();
  threads_.clear();
}

void TPacketReaders::Post(std::size_t bytes, std::function<void()> read) {
  std::unique_lock lock(mutex_);
  // One piece larger than the bound still goes, once nothing else waits.
  done_.wait(lock, [&] { return waitingBytes_ == 0 || waitingBytes_ + bytes <= mostBytes_; });
  waitingBytes_ += bytes;
  work_.push_back({bytes, std::move(read)});
  lock.unlock();
  posted_.notify_one();
}

void TPacketReaders::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    posted_.wait(lock, [&] { return stopping_ || !work_.empty(); });
    if (work_.empty()) return;
    Work work = std::move(work_.front());
    work_.pop_front();
    lock.unlock();
    work.read();
    work.read = nullptr;  // what it held goes before the bytes are counted as gone
    lock.lock();
    waitingBytes_ -= work.bytes;
    done_.notify_all();
  }
}

}  // namespace vcl

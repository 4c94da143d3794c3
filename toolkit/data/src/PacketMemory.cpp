#include "toolkit/data/PacketMemory.h"

#include <algorithm>

namespace vcl {

DataPacket TPacketMemory::Take(std::size_t size) {
  DataPacket bytes;
  {
    const std::lock_guard lock(mutex_);
    auto best = kept_.end();
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
      if (it->capacity() >= size && (best == kept_.end() || it->capacity() < best->capacity())) best = it;
    }
    if (best != kept_.end()) {
      bytes = std::move(*best);
      kept_.erase(best);
      keptBytes_ -= bytes.capacity();
    }
  }
  bytes.reserve(size);
  return bytes;
}

void TPacketMemory::GiveBack(DataPacket&& bytes) {
  DataPacket given = std::move(bytes);
  const std::lock_guard lock(mutex_);
  if (released_ || keptBytes_ + given.capacity() > mostBytes_) return;
  keptBytes_ += given.capacity();
  kept_.push_back(std::move(given));
}

void TPacketMemory::Release() {
  std::vector<DataPacket> kept;
  {
    const std::lock_guard lock(mutex_);
    released_ = true;
    kept.swap(kept_);
    keptBytes_ = 0;
  }
}

}  // namespace vcl

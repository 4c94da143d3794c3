#pragma once
// The memory of packets already read, kept for the packets still to come: a packet received into memory
// that was written a moment ago costs no page faults, while fresh memory costs one per page, which on a
// load of hundreds of megabytes is most of the receiving thread's time. What is kept is bounded, and let
// go at once when the receiving is over.
//
//   vcl::TPacketMemory memory(64 << 20);
//   vcl::DataPacket bytes = memory.Take(size);   // room for size bytes, to be written over
//   ...                                          // received into, read
//   memory.GiveBack(std::move(bytes));           // from any thread
//   memory.Release();
#include <cstddef>
#include <mutex>
#include <vector>

#include "toolkit/data/Packet.h"

namespace vcl {

class TPacketMemory {
 public:
  explicit TPacketMemory(std::size_t mostBytes) : mostBytes_(mostBytes) {}

  // A packet with room for `size` bytes: the smallest kept one that has it, holding the bytes it held
  // (so that the next writer writes over them rather than first zeroing them as a vector grows), else
  // a new empty one, whose memory is not touched until it is written.
  DataPacket Take(std::size_t size);
  // Keeps the packet and its memory for a later Take, while what is kept stays within the bound.
  void GiveBack(DataPacket&& bytes);
  // Lets go of what is kept, and of what is given back from now on.
  void Release();

 private:
  const std::size_t mostBytes_;
  std::mutex mutex_;
  std::vector<DataPacket> kept_;
  std::size_t keptBytes_ = 0;
  bool released_ = false;
};

}  // namespace vcl

#pragma once
// A record set received in parts as they arrive (docs/data-packet.md, "A record set in parts"), so that
// reading them overlaps their transfer: each part is copied out of the bytes it came in and checked when
// it comes, on the readers' threads when the receiver is given some, so that the received bytes go at
// once (back to the memory the parts still to come are received into, when it is given). Parts may come
// in any order: their rows are those of the parts in ascending order, equal orders as they arrived, as
// DecodePacketParts gives them, with the same errors. Join copies the rows once, into blocks of the
// whole's size.
//
//   vcl::TPacketReaders readers(4, 64 << 20);
//   vcl::TPacketReceiver items({}, &readers);
//   items.Add(order, std::move(bytes));   // for every part, as it arrives
//   items.Check();                        // the errors of the parts, before any record is touched
//   ds.LoadContent(items.Join());
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/data/Packet.h"
#include "toolkit/data/PacketMemory.h"
#include "toolkit/data/PacketReaders.h"

namespace vcl {

class TPacketReceiver {
 public:
  // Without readers, each part is read in Add. With `memory`, each part's bytes go back to it once read.
  explicit TPacketReceiver(TPacketLimits limits = {}, TPacketReaders* readers = nullptr,
                           TPacketMemory* memory = nullptr);
  // Waits for its parts still being read.
  ~TPacketReceiver();
  TPacketReceiver(TPacketReceiver&&) noexcept = default;
  TPacketReceiver& operator=(TPacketReceiver&&) noexcept = delete;

  // Takes the part, in the order of arrival; a malformed part is remembered for Check, never thrown
  // here, so that the parts after it still arrive whole.
  void Add(std::uint64_t order, DataPacket&& bytes);
  std::size_t PartCount() const { return received_; }
  // The bytes of the parts received, as they arrived.
  std::size_t ByteCount() const { return bytes_; }
  // Once every part has been read, throws EPacketError as DecodePacketParts does for the same parts in
  // order.
  void Check() const;
  // The rows of every part in order, each part let go once its rows are copied (a record set of one
  // part is not copied at all). Only after Check.
  TPacketContent Join();

 private:
  struct Part {
    std::uint64_t order = 0;
    TPacketContent content;
    std::string error;           // a malformed part's
    std::exception_ptr failure;  // anything else that stopped its reading
  };
  // What the readers' threads share with the receiver.
  struct Reading;
  static void Read(Part& part, DataPacket&& bytes, const TPacketLimits& limits, TPacketMemory* memory);
  void WaitForReaders() const;
  std::vector<std::size_t> InOrder() const;

  TPacketLimits limits_;
  TPacketReaders* readers_;
  TPacketMemory* memory_;
  std::vector<std::unique_ptr<Part>> parts_;  // as they arrived
  std::shared_ptr<Reading> reading_;
  std::size_t received_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace vcl

#pragma once
// A record set received in parts as they arrive (docs/data-packet.md, "A record set in parts"), so that
// reading them overlaps their transfer: each part is copied out of the bytes it came in and checked when
// it comes, on the readers' threads when the receiver is given some, so that the received bytes go at
// once. Parts may come in any order: their rows are those of the parts in ascending order, equal orders
// as they arrived, as DecodePacketParts gives them, with the same errors. Join copies the rows once,
// into blocks of the whole's size; JoinAhead has that copy made while the call goes on, for a record
// set that is most likely whole already, so that Join has nothing left to copy.
//
//   vcl::TPacketReaders readers(4, 64 << 20);
//   vcl::TPacketReceiver items({}, &readers);
//   items.Add(order, std::move(bytes));   // for every part, as it arrives
//   items.JoinAhead();                    // optional: its parts are probably all in
//   items.Check();                        // the errors of the parts, before any record is touched
//   ds.LoadContent(items.Join());
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/data/Packet.h"
#include "toolkit/data/PacketReaders.h"

namespace vcl {

class TPacketReceiver {
 public:
  // Without readers, each part is read in Add.
  explicit TPacketReceiver(TPacketLimits limits = {}, TPacketReaders* readers = nullptr);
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
  // Joins the parts received so far, on a reader's thread once they are read (in the call without
  // readers), each let go once its rows are copied. Parts that still come afterwards are joined with
  // those rows by Join, in their places, at the cost of a second copy; parts that Check would refuse
  // are left unjoined. Only the first call joins.
  void JoinAhead();

 private:
  struct Part {
    std::uint64_t order = 0;
    TPacketContent content;
    std::size_t rows = 0;        // of content.Rows, still known once they are joined ahead
    bool read = false;           // under Reading::mutex
    bool joined = false;         // its rows are among the rows joined ahead
    std::string error;           // a malformed part's
    std::exception_ptr failure;  // anything else that stopped its reading
  };
  // What the readers' threads share with the receiver.
  struct Reading;
  // The rows of the parts joined ahead, in order.
  struct Ahead {
    TColumnStore rows;
  };
  static void Read(Part& part, const DataPacket& bytes, const TPacketLimits& limits);
  static void Finished(Reading& reading, Part* part);
  static void JoinParts(const std::vector<Part*>& parts, const TPacketLimits& limits, Ahead& ahead);
  void WaitForReaders() const;
  std::vector<std::size_t> InOrder() const;
  std::vector<TColumnStore> PiecesInOrder();

  TPacketLimits limits_;
  TPacketReaders* readers_;
  std::vector<std::unique_ptr<Part>> parts_;  // as they arrived
  std::shared_ptr<Reading> reading_;
  std::shared_ptr<Ahead> ahead_;  // once JoinAhead is called
  std::size_t received_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace vcl

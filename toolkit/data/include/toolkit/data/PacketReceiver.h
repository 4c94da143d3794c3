#pragma once
// A record set received in parts as they arrive (docs/data-packet.md, "A record set in parts"), so that
// reading them overlaps their transfer and their bytes go as soon as they are read: each part is checked
// and its rows copied out of it when it comes; parts that continue the rows before them are appended to
// them at once. Parts may come in any order: their rows are those of the parts in ascending order,
// equal orders as they arrived, as DecodePacketParts gives them, with the same errors.
//
//   vcl::TPacketReceiver items;
//   items.Add(order, std::move(bytes));   // for every part, as it arrives
//   items.Check();                        // the errors of the parts, before any record is touched
//   ds.LoadContent(items.Join());
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/data/Packet.h"

namespace vcl {

class TPacketReceiver {
 public:
  explicit TPacketReceiver(TPacketLimits limits = {}) : limits_(limits) {}

  // Reads the part and keeps its rows; a malformed part is remembered for Check, never thrown here, so
  // that the parts after it still arrive whole.
  void Add(std::uint64_t order, DataPacket&& bytes);
  std::size_t PartCount() const { return parts_.size(); }
  // The bytes of the parts received, as they arrived.
  std::size_t ByteCount() const { return bytes_; }
  // Throws EPacketError as DecodePacketParts does for the same parts in order.
  void Check() const;
  // The rows of every part in order, the received blocks released column by column as they are joined
  // (a record set that arrived in order is not joined at all). Only after Check.
  TPacketContent Join();

 private:
  struct Part {
    std::uint64_t order = 0;
    std::size_t layout = 0;  // in layouts_
    std::size_t rows = 0;
    bool changes = false;
    std::string error;  // empty when the part read well
  };
  // Consecutive parts' rows, joined as they came.
  struct Run {
    std::uint64_t first = 0, last = 0;
    TColumnStore rows;
    std::vector<std::pair<std::uint64_t, std::size_t>> starts;  // each part's order and first row
  };
  void Place(std::uint64_t order, const TColumnStore& rows);
  std::vector<std::size_t> InOrder() const;

  TPacketLimits limits_;
  std::vector<Part> parts_;  // as they arrived
  std::vector<std::vector<TColumnDef>> layouts_;
  std::vector<Run> runs_;  // by their first order
  bool failed_ = false;    // rows no longer kept: Check will refuse
  std::size_t bytes_ = 0;
};

}  // namespace vcl

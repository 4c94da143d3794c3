#include "records/PartWriter.h"

#include <span>
#include <vector>

#include "toolkit/data/Packet.h"

namespace oreserver::records {

PartWriter::PartWriter(rpc::ReplyParts& parts, std::size_t element, std::uint64_t firstOrder, const Layout& layout,
                       PartLimits limits, const std::atomic<bool>* stop)
    : reply_(parts),
      element_(element),
      order_(firstOrder),
      limits_(limits),
      stop_(stop),
      reads_(layout),
      parts_{Part(layout), Part(layout)} {}

PartWriter::~PartWriter() {
  // A read that failed still leaves its parts with the connection, which writes them or drops them soon.
  for (Part& part : parts_) {
    if (part.written.valid()) part.written.wait();
  }
}

void PartWriter::commitRow() {
  if (stop_ && stop_->load(std::memory_order_relaxed)) throw ReadStopped();
  ColumnBlocks& blocks = columns();
  blocks.commitRow();
  if (blocks.rows() >= limits_.rows || blocks.bytesHeld() >= limits_.bytes) send();
}

void PartWriter::finish() {
  if (columns().rows() > 0 || !sent_) send();
  // The read ends once its last part has gone (or the connection's end is known).
  for (Part& part : parts_) waitFor(part);
}

void PartWriter::waitFor(Part& part) {
  if (part.written.valid()) part.written.get();
}

void PartWriter::send() {
  Part& full = parts_[filling_];
  vcl::TPacketContent content;
  content.Rows = full.blocks.view();
  vcl::EncodePacket(content, full.packet);
  std::vector<std::span<const std::byte>> pieces;
  for (const auto piece : full.packet.Pieces()) pieces.push_back(std::as_bytes(piece));
  full.written = reply_.sendBinLater(element_, order_++, pieces);
  sent_ = true;
  // The other part's blocks fill next, once its write has finished with them.
  filling_ = 1 - filling_;
  Part& next = parts_[filling_];
  waitFor(next);
  next.blocks.clear();
}

}  // namespace oreserver::records

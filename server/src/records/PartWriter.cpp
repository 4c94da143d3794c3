#include "records/PartWriter.h"

#include "toolkit/data/Packet.h"

namespace oreserver::records {

PartWriter::PartWriter(rpc::ReplyParts& parts, std::size_t element, std::uint64_t firstOrder, const Layout& layout,
                       PartLimits limits, const std::atomic<bool>* stop)
    : parts_(parts),
      element_(element),
      order_(firstOrder),
      limits_(limits),
      stop_(stop),
      reads_(layout),
      store_(layout) {
  for (std::size_t c = 0; c < store_.ColumnCount(); ++c) {
    if (store_.Column(c).Storage() == vcl::TStorage::Number) {
      fixedBytesPerRow_ += sizeof(double);
    } else {
      fixedBytesPerRow_ += sizeof(std::uint32_t);
      byteColumns_.push_back(c);
    }
  }
}

void PartWriter::commitRow() {
  if (stop_ && stop_->load(std::memory_order_relaxed)) throw ReadStopped();
  ++rows_;
  if (rows_ >= limits_.rows || bytesHeld() >= limits_.bytes) send();
}

void PartWriter::finish() {
  if (rows_ > 0 || !sent_) send();
}

std::size_t PartWriter::bytesHeld() const {
  std::size_t bytes = rows_ * fixedBytesPerRow_;
  for (const std::size_t c : byteColumns_) bytes += store_.Column(c).ByteBlock().size();
  return bytes;
}

void PartWriter::send() {
  store_.CommitRows(rows_);
  vcl::TPacketContent content;
  content.Rows = std::move(store_);
  rpc::Value packet(vcl::EncodePacket(content));
  store_ = std::move(content.Rows);
  store_.Clear();
  rows_ = 0;
  parts_.send(element_, order_++, packet);
  sent_ = true;
}

}  // namespace oreserver::records

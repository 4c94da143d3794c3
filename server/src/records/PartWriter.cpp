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
      blocks_(layout) {}

void PartWriter::commitRow() {
  if (stop_ && stop_->load(std::memory_order_relaxed)) throw ReadStopped();
  blocks_.commitRow();
  if (blocks_.rows() >= limits_.rows || blocks_.bytesHeld() >= limits_.bytes) send();
}

void PartWriter::finish() {
  if (blocks_.rows() > 0 || !sent_) send();
}

void PartWriter::send() {
  vcl::TPacketContent content;
  content.Rows = blocks_.view();
  vcl::EncodePacket(content, packet_);
  blocks_.clear();
  // The packet's memory comes back once it has gone, for the next part: 8 MB of fresh memory each time
  // would cost its page faults again.
  rpc::Value part(std::move(packet_));
  parts_.send(element_, order_++, part);
  packet_ = part.takeBytes();
  sent_ = true;
}

}  // namespace oreserver::records

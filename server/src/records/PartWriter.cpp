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
  // The read ends once its last part has gone (or the connection's end is known).
  takeBack();
}

void PartWriter::takeBack() {
  if (inFlight_.valid()) packet_ = inFlight_.get().takeBytes();
}

void PartWriter::send() {
  vcl::TPacketContent content;
  content.Rows = blocks_.view();
  vcl::DataPacket packet = std::move(packet_);
  vcl::EncodePacket(content, packet);
  blocks_.clear();
  // One part on its way while the next one fills: its memory comes back for the part after, since
  // megabytes of fresh memory for each part would cost their page faults again.
  takeBack();
  inFlight_ = parts_.sendLater(element_, order_++, rpc::Value(std::move(packet)));
  sent_ = true;
}

}  // namespace oreserver::records

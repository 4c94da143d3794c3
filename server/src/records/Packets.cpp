/*
 * Wraps a column store as a packet and encodes it into an rpc value, taking the store by value so
 * that a caller can move it in.
 */
#include "records/Packets.h"

#include "toolkit/data/Packet.h"

namespace oreserver::records {

rpc::Value packetOf(vcl::TColumnStore rows) {
  vcl::TPacketContent content;
  content.Rows = std::move(rows);
  return rpc::Value(vcl::EncodePacket(content));
}

}  // namespace oreserver::records

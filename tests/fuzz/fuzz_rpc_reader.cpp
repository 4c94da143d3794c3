// Feeds arbitrary bytes, in arbitrary pieces, to the message reader and takes every message apart as
// the listener and the client would, parts of a reply gathered and joined to their response: nothing
// may crash, over-read or allocate without bound; ProtocolError is the only acceptable failure.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "../../rpc/src/ReplyAssembly.h"
#include "rpc/Wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the piece size, so that split headers and split values are reached.
  const std::size_t piece = 1 + data[0] % 64;
  ++data;
  --size;
  // Bins of 64 bytes or more are received apart, so that short inputs reach that path too.
  rpc::wire::MessageReader reader(1 << 20, 64);
  // The reply of call 1 as the client would gather it.
  rpc::detail::ReplyAssembly reply(1);
  try {
    for (std::size_t at = 0; at < size;) {
      auto room = reader.writable(std::min(piece, size - at));
      const std::size_t n = std::min({piece, size - at, room.size()});
      std::memcpy(room.data(), data + at, n);
      reader.commit(n);
      at += n;
      rpc::Value message;
      while (reader.next(message)) {
        switch (rpc::wire::typeOf(message)) {
          case rpc::wire::MessageType::Request:
            rpc::wire::toRequest(std::move(message));
            break;
          case rpc::wire::MessageType::Response:
            reply.complete(rpc::wire::toResponse(std::move(message)).result);
            break;
          case rpc::wire::MessageType::Notification: {
            rpc::wire::Notification n = rpc::wire::toNotification(std::move(message));
            if (n.method == rpc::wire::kPartMethod) reply.add(std::move(n.params));
            break;
          }
        }
      }
    }
  } catch (const rpc::ProtocolError&) {
  }
  return 0;
}

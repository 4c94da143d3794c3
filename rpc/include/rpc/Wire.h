#pragma once
// MessagePack encoding of rpc::Value and the message shapes of MessagePack-RPC:
//   request  [0, msgid, method, params]
//   response [1, msgid, error, result]     (error nil when the call succeeded)
//   notification [2, method, params]
// The reader takes bytes as they arrive and yields whole messages; it rejects malformed input with a
// ProtocolError and never reads past its input or allocates more than the bytes in hand justify.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "rpc/Errors.h"
#include "rpc/Value.h"

namespace rpc::wire {

// Encoded bytes kept as pieces: small parts in one owned buffer, large byte values referred to where
// they already are, so that a reply carrying big data packets is written without copying them.
class Encoded {
 public:
  struct Piece {
    const std::byte* external = nullptr;  // null: `size` bytes of the owned buffer from `offset`
    std::size_t offset = 0;
    std::size_t size = 0;
  };

  void append(const Value& value);
  void appendArrayHeader(std::size_t n);
  // One bin whose bytes are `pieces` one after the other, each referred to or copied as a byte value is.
  void appendBin(std::span<const std::span<const std::byte>> pieces);
  std::size_t size() const { return total_; }
  // The pieces in order, as (pointer, size) pairs; valid while this object and the encoded values live.
  std::vector<std::span<const std::byte>> pieces() const;
  // All bytes in one block (tests, the fuzz target).
  std::vector<std::byte> flatten() const;

 private:
  void put(const void* data, std::size_t n);
  void putByte(std::uint8_t b) { put(&b, 1); }
  template <class T>
  void putBig(T v);
  void reference(const std::byte* data, std::size_t n);

  std::vector<std::byte> own_;
  std::vector<Piece> pieces_;
  std::size_t total_ = 0;
};

Encoded encodeRequest(std::uint64_t id, std::string_view method, const std::vector<Value>& params);
Encoded encodeResponse(std::uint64_t id, const Value& error, const Value& result);
// A part of call `id`'s result sent ahead of its reply: [2, "part", [id, element, order, value]].
inline constexpr std::string_view kPartMethod = "part";
Encoded encodePart(std::uint64_t id, std::size_t element, std::uint64_t order, const Value& value);
// The same with a bin value given as pieces (see appendBin).
Encoded encodePart(std::uint64_t id, std::size_t element, std::uint64_t order,
                   std::span<const std::span<const std::byte>> bin);

struct Request {
  std::uint64_t id = 0;
  std::string method;
  std::vector<Value> params;
};
struct Response {
  std::uint64_t id = 0;
  Value error;
  Value result;
};
struct Notification {
  std::string method;
  std::vector<Value> params;
};

// A whole message taken apart by its type; throws ProtocolError when it has another shape.
enum class MessageType { Request = 0, Response = 1, Notification = 2 };
MessageType typeOf(const Value& message);
Request toRequest(Value message);
Response toResponse(Value message);
Notification toNotification(Value message);

// Decodes one value from the front of `data`. Returns the bytes it used, or 0 when `data` holds only
// the beginning of a value; then *needed (when given) is a lower bound of the bytes the whole value
// takes. Throws ProtocolError for bytes that no MessagePack value starts with, for map and extension
// types (not used by this protocol), and for nesting deeper than maxDepth.
std::size_t decode(std::span<const std::byte> data, Value& out, std::size_t* needed = nullptr, int maxDepth = 32);

// The size of the value at the front of `data` without building it (no allocation); 0 and *needed as
// for decode when it is not whole yet.
std::size_t measure(std::span<const std::byte> data, std::size_t* needed = nullptr, int maxDepth = 32);

// A large bin of a message still arriving, received apart from the reader's buffer: `at` is where its
// bytes would start in the buffer, counted from the message's start; `filled` of its `size` bytes have
// arrived.
struct DetachedBin {
  std::size_t at = 0;
  std::size_t size = 0;
  std::size_t filled = 0;
  Bytes bytes;
};

// Gathers bytes read from a connection and cuts them into messages. A bin of `directBin` bytes or more
// is received straight into the memory the message's value keeps: once its header is read, the rest of
// its bytes go there rather than into the reader's buffer, so that a large data packet is written once,
// by the read itself, and never copied out of a buffer afterwards.
class MessageReader {
 public:
  static constexpr std::size_t kDirectBin = std::size_t{256} << 10;
  explicit MessageReader(std::size_t maxMessageSize, std::size_t directBin = kDirectBin);
  // A new limit for the messages from now on (a server's limit grows once the client has logged in).
  void setLimit(std::size_t maxMessageSize) { max_ = maxMessageSize; }
  // Where the large bins from now on are received: a vector whose capacity may already hold `size`
  // bytes, what it holds written over; without one, or with too little room, fresh memory.
  using BinMemory = std::function<Bytes(std::size_t size)>;
  void setBinMemory(BinMemory memory) { binMemory_ = std::move(memory); }
  // Gives back a large buffer once nothing is pending in it, so that an idle connection holds little.
  void release();

  // Room for more bytes; write into it and then commit() what was written. It holds at least `atLeast`
  // bytes, except while a large bin arrives: then it is the rest of that bin, or a piece of it.
  std::span<std::byte> writable(std::size_t atLeast = 64 * 1024);
  void commit(std::size_t n);

  // Takes the next whole message when one is buffered. Throws ProtocolError for malformed input or a
  // message larger than the limit (also as soon as its size is known to exceed it).
  bool next(Value& message);
  // Bytes received that do not yet form a whole message.
  std::size_t pending() const { return buffered() + detachedBytes_; }

 private:
  std::size_t buffered() const { return end_ - begin_; }
  void reserve(std::size_t total);
  void detach(std::size_t at, std::size_t size);
  bool filling() const { return !detached_.empty() && detached_.back().filled < detached_.back().size; }

  std::size_t max_;
  std::size_t directBin_;
  std::unique_ptr<std::byte[]> buf_;
  std::size_t capacity_ = 0;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t needed_ = 0;  // do not try to decode before this many bytes are buffered
  BinMemory binMemory_;
  std::vector<DetachedBin> detached_;  // of the message at the buffer's start, in their order
  std::size_t detachedBytes_ = 0;      // received into detached_
};

}  // namespace rpc::wire

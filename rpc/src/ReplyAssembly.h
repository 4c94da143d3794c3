#pragma once
// The parts of one call's result that arrive ahead of its response, and the result they make together
// with it (docs/rpc.md, "Replies in parts").
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "rpc/Value.h"

namespace rpc::detail {

// No result of this protocol has anywhere near this many elements; a part naming one beyond it is not
// from a sound server.
inline constexpr std::int64_t kMaxPartElement = 65'536;

class ReplyAssembly {
 public:
  using Handler = std::function<void(std::size_t element, std::uint64_t order, Value&& value)>;
  // With a handler, each part goes to it as it arrives and is not kept.
  explicit ReplyAssembly(std::uint64_t callId, Handler handler = {}) : callId_(callId), handler_(std::move(handler)) {}

  // Keeps the value of a "part" notification, given its params, or hands it to the handler. Throws
  // ProtocolError unless they are exactly [callId, element, order, value] with element and order
  // non-negative integers.
  void add(std::vector<Value> params);

  // The response's result with each element that received parts made of those parts, in ascending order
  // (equal orders as they arrived), followed by the element's own values. Throws ProtocolError when
  // parts arrived and the result is not an array holding each of their elements as an array.
  Value complete(Value result);

 private:
  struct Part {
    std::size_t element;
    std::uint64_t order;
    Value value;
  };

  std::uint64_t callId_;
  Handler handler_;
  std::vector<Part> parts_;          // without a handler
  std::vector<std::size_t> handed_;  // elements whose parts went to the handler
};

}  // namespace rpc::detail

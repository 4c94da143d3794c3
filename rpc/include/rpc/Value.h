#pragma once
// The values that travel as arguments and results of remote calls: nil, boolean, 64-bit integer, double,
// UTF-8 text, raw bytes (MessagePack bin, which carries data packets) and arrays of values.
// Date-times travel as doubles in the OLE automation convention (days since 1899-12-30).
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace rpc {

// The same type as a data packet (vcl::DataPacket), so that a packet moves into a value uncopied.
using Bytes = std::vector<std::uint8_t>;

// A value of the wrong kind was asked for (e.g. a text where an integer was sent).
class TypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Value {
 public:
  enum class Kind { Nil, Bool, Int, Double, String, Bytes, Array };
  using Array = std::vector<Value>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int i) : v_(static_cast<std::int64_t>(i)) {}
  Value(long i) : v_(static_cast<std::int64_t>(i)) {}
  Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
  Value(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
  Value(double d) : v_(d) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(rpc::Bytes b) : v_(std::move(b)) {}
  Value(Array a) : v_(std::move(a)) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isNil() const { return kind() == Kind::Nil; }

  // Each accessor throws TypeError for a value of another kind, except asDouble, which also takes an
  // integer (MessagePack writers send whole-number doubles as integers).
  bool asBool() const;
  std::int64_t asInt() const;
  double asDouble() const;
  const std::string& asString() const;
  const rpc::Bytes& asBytes() const;
  const Array& asArray() const;
  // Moves the bytes or elements out, leaving the value empty of them.
  rpc::Bytes takeBytes();
  Array takeArray();

  friend bool operator==(const Value&, const Value&) = default;

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::string, rpc::Bytes, Array> v_;
};

// The kind's name, for error texts and test output ("nil", "bool", "int", ...).
std::string_view kindName(Value::Kind kind);

}  // namespace rpc

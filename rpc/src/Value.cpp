/*
 * Gives checked access to the variant inside a Value: each accessor returns the content when the
 * kind matches and otherwise throws a TypeError naming the wanted and the actual kind. The as
 * methods leave the value as it is, while the take methods move the content out.
 */
#include "rpc/Value.h"

namespace rpc {

std::string_view kindName(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::Nil:
      return "nil";
    case Value::Kind::Bool:
      return "bool";
    case Value::Kind::Int:
      return "int";
    case Value::Kind::Double:
      return "double";
    case Value::Kind::String:
      return "string";
    case Value::Kind::Bytes:
      return "bytes";
    case Value::Kind::Array:
      return "array";
  }
  return "?";
}

namespace {
[[noreturn]] void wrongKind(Value::Kind wanted, Value::Kind got) {
  throw TypeError("esperado valor do tipo " + std::string(kindName(wanted)) + ", recebido " +
                  std::string(kindName(got)));
}
}  // namespace

bool Value::asBool() const {
  if (auto* b = std::get_if<bool>(&v_)) return *b;
  wrongKind(Kind::Bool, kind());
}

std::int64_t Value::asInt() const {
  if (auto* i = std::get_if<std::int64_t>(&v_)) return *i;
  wrongKind(Kind::Int, kind());
}

// The one accessor that converts: an Int is accepted too, so 3 gives 3.0, but beyond 2^53 an
// integer may be rounded. asInt does not accept a Double in return.
double Value::asDouble() const {
  if (auto* d = std::get_if<double>(&v_)) return *d;
  if (auto* i = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*i);
  wrongKind(Kind::Double, kind());
}

const std::string& Value::asString() const {
  if (auto* s = std::get_if<std::string>(&v_)) return *s;
  wrongKind(Kind::String, kind());
}

const Bytes& Value::asBytes() const {
  if (auto* b = std::get_if<Bytes>(&v_)) return *b;
  wrongKind(Kind::Bytes, kind());
}

const Value::Array& Value::asArray() const {
  if (auto* a = std::get_if<Array>(&v_)) return *a;
  wrongKind(Kind::Array, kind());
}

// The value keeps its kind, but its content has been moved away, so it should be taken only once.
Bytes Value::takeBytes() {
  if (auto* b = std::get_if<Bytes>(&v_)) return std::move(*b);
  wrongKind(Kind::Bytes, kind());
}

Value::Array Value::takeArray() {
  if (auto* a = std::get_if<Array>(&v_)) return std::move(*a);
  wrongKind(Kind::Array, kind());
}

}  // namespace rpc

/*
 * Joins the parts of a result with the response that follows them. add() checks each part, then
 * either passes its value to the handler, noting only the element, or stores it. complete() checks
 * that the result has an array for each element that received parts, and rebuilds those with
 * stored ones. Malformed input ends in a ProtocolError thrown by badPart().
 */
#include "ReplyAssembly.h"

#include <algorithm>
#include <string>

#include "rpc/Errors.h"

namespace rpc::detail {

namespace {
[[noreturn]] void badPart(const char* what) {
  throw ProtocolError(std::string("parte de resposta RPC malformada: ") + what);
}

std::int64_t nonNegative(const Value& v, const char* what) {
  // The kind is tested first, so that asInt() is called only on an integer.
  if (v.kind() != Value::Kind::Int || v.asInt() < 0) badPart(what);
  return v.asInt();
}
}  // namespace

void ReplyAssembly::add(std::vector<Value> params) {
  if (params.size() != 4) badPart("esperados [msgid, elemento, ordem, valor]");
  // The sign is tested before the cast, which would turn a negative id into a huge unsigned one.
  if (params[0].kind() != Value::Kind::Int || params[0].asInt() < 0 ||
      static_cast<std::uint64_t>(params[0].asInt()) != callId_) {
    badPart("identificador de outra chamada");
  }
  const std::int64_t element = nonNegative(params[1], "elemento inválido");
  if (element >= kMaxPartElement) badPart("elemento inválido");
  const std::int64_t order = nonNegative(params[2], "ordem inválida");
  if (handler_) {
    // Each element is noted once, however many parts it gets, and before the handler runs.
    if (std::find(handed_.begin(), handed_.end(), static_cast<std::size_t>(element)) == handed_.end())
      handed_.push_back(static_cast<std::size_t>(element));
    handler_(static_cast<std::size_t>(element), static_cast<std::uint64_t>(order), std::move(params[3]));
    return;
  }
  parts_.push_back({static_cast<std::size_t>(element), static_cast<std::uint64_t>(order), std::move(params[3])});
}

Value ReplyAssembly::complete(Value result) {
  // Values already handed over are not merged here; what remains is to check that the result has
  // an array where each belongs.
  if (!handed_.empty()) {
    if (result.kind() != Value::Kind::Array) badPart("o resultado não é um vetor");
    for (std::size_t element : handed_) {
      if (element >= result.asArray().size()) badPart("elemento além do resultado");
      if (result.asArray()[element].kind() != Value::Kind::Array) badPart("elemento do resultado não é um vetor");
    }
  }
  if (parts_.empty()) return result;
  if (result.kind() != Value::Kind::Array) badPart("o resultado não é um vetor");
  Value::Array elements = result.takeArray();
  // Sorting also puts the parts of one element side by side, which the loop below relies on to
  // take them as one run.
  std::stable_sort(parts_.begin(), parts_.end(), [](const Part& a, const Part& b) {
    return a.element != b.element ? a.element < b.element : a.order < b.order;
  });
  // For example, parts (1, 5, x), (0, 2, y) and (1, 3, z), given as element, order and value, sort
  // to y, z, x; the result [[a], [b]] then becomes [[y, a], [z, x, b]].
  for (auto first = parts_.begin(); first != parts_.end();) {
    const std::size_t element = first->element;
    const auto last = std::find_if(first, parts_.end(), [&](const Part& p) { return p.element != element; });
    if (element >= elements.size()) badPart("elemento além do resultado");
    if (elements[element].kind() != Value::Kind::Array) badPart("elemento do resultado não é um vetor");
    Value::Array own = elements[element].takeArray();
    Value::Array joined;
    joined.reserve(static_cast<std::size_t>(last - first) + own.size());
    for (auto p = first; p != last; ++p) joined.push_back(std::move(p->value));
    std::move(own.begin(), own.end(), std::back_inserter(joined));
    elements[element] = Value(std::move(joined));
    first = last;
  }
  parts_.clear();
  return Value(std::move(elements));
}

}  // namespace rpc::detail

#include "rpc/Wire.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace rpc::wire {

namespace {
// A single byte has no order and comes back unchanged.
template <class T>
T swapBytes(T v) {
  if constexpr (sizeof(T) == 2) return static_cast<T>(__builtin_bswap16(v));
  if constexpr (sizeof(T) == 4) return static_cast<T>(__builtin_bswap32(v));
  if constexpr (sizeof(T) == 8) return static_cast<T>(__builtin_bswap64(v));
  return v;
}

// Byte values above this are referred to rather than copied into the encoder's own buffer.
constexpr std::size_t kReferenceAbove = 4096;
}  // namespace

// ---- Encoding

void Encoded::put(const void* data, std::size_t n) {
  if (!pieces_.empty() && pieces_.back().external == nullptr) {
    pieces_.back().size += n;
  } else {
    // An offset is kept instead of a pointer, because own_ may move as it grows; pieces() works
    // out the addresses at the end.
    pieces_.push_back({nullptr, own_.size(), n});
  }
  const auto* p = static_cast<const std::byte*>(data);
  own_.insert(own_.end(), p, p + n);
  total_ += n;
}

// Nothing is copied: the data must stay alive and unchanged for as long as the pieces are used.
void Encoded::reference(const std::byte* data, std::size_t n) {
  pieces_.push_back({data, 0, n});
  total_ += n;
}

template <class T>
void Encoded::putBig(T v) {
  if constexpr (std::endian::native == std::endian::little) v = swapBytes(v);
  put(&v, sizeof v);
}

void Encoded::append(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Nil:
      putByte(0xc0);
      break;
    case Value::Kind::Bool:
      putByte(value.asBool() ? 0xc3 : 0xc2);
      break;
    case Value::Kind::Int: {
      const std::int64_t i = value.asInt();
      if (i >= 0 && i <= 0x7f) {
        putByte(static_cast<std::uint8_t>(i));
      } else if (i < 0 && i >= -32) {
        putByte(static_cast<std::uint8_t>(static_cast<std::int8_t>(i)));
      } else if (i >= 0 && i <= 0xffffffffLL) {
        putByte(0xce);
        putBig(static_cast<std::uint32_t>(i));
      } else if (i >= INT32_MIN && i < 0) {
        putByte(0xd2);
        putBig(static_cast<std::uint32_t>(static_cast<std::int32_t>(i)));
      } else {
        putByte(0xd3);
        putBig(static_cast<std::uint64_t>(i));
      }
      break;
    }
    case Value::Kind::Double:
      putByte(0xcb);
      putBig(std::bit_cast<std::uint64_t>(value.asDouble()));
      break;
    case Value::Kind::String: {
      const std::string& s = value.asString();
      if (s.size() <= 31) {
        putByte(static_cast<std::uint8_t>(0xa0 | s.size()));
      } else if (s.size() <= 0xff) {
        putByte(0xd9);
        putByte(static_cast<std::uint8_t>(s.size()));
      } else if (s.size() <= 0xffff) {
        putByte(0xda);
        putBig(static_cast<std::uint16_t>(s.size()));
      } else {
        putByte(0xdb);
        putBig(static_cast<std::uint32_t>(s.size()));
      }
      put(s.data(), s.size());
      break;
    }
    case Value::Kind::Bytes: {
      const Bytes& b = value.asBytes();
      const std::span<const std::byte> whole(reinterpret_cast<const std::byte*>(b.data()), b.size());
      appendBin({&whole, 1});
      break;
    }
    case Value::Kind::Array: {
      const Value::Array& a = value.asArray();
      appendArrayHeader(a.size());
      for (const Value& e : a) append(e);
      break;
    }
  }
}

void Encoded::appendArrayHeader(std::size_t n) {
  if (n <= 15) {
    putByte(static_cast<std::uint8_t>(0x90 | n));
  } else if (n <= 0xffff) {
    putByte(0xdc);
    putBig(static_cast<std::uint16_t>(n));
  } else {
    putByte(0xdd);
    putBig(static_cast<std::uint32_t>(n));
  }
}

void Encoded::appendBin(std::span<const std::span<const std::byte>> pieces) {
  std::size_t n = 0;
  for (auto piece : pieces) n += piece.size();
  if (n <= 0xff) {
    putByte(0xc4);
    putByte(static_cast<std::uint8_t>(n));
  } else if (n <= 0xffff) {
    putByte(0xc5);
    putBig(static_cast<std::uint16_t>(n));
  } else {
    putByte(0xc6);
    putBig(static_cast<std::uint32_t>(n));
  }
  for (auto piece : pieces) {
    if (piece.size() > kReferenceAbove) {
      reference(piece.data(), piece.size());
    } else {
      put(piece.data(), piece.size());
    }
  }
}

// The spans point into own_ and into referenced values, so later additions to the message may make
// them invalid.
std::vector<std::span<const std::byte>> Encoded::pieces() const {
  std::vector<std::span<const std::byte>> out;
  out.reserve(pieces_.size());
  for (const Piece& p : pieces_) {
    out.emplace_back(p.external ? p.external : own_.data() + p.offset, p.size);
  }
  return out;
}

std::vector<std::byte> Encoded::flatten() const {
  std::vector<std::byte> out;
  out.reserve(total_);
  for (auto piece : pieces()) out.insert(out.end(), piece.begin(), piece.end());
  return out;
}

// The parameters are encoded where they are, without first being copied into one array value.
Encoded encodeRequest(std::uint64_t id, std::string_view method, const std::vector<Value>& params) {
  Encoded e;
  e.appendArrayHeader(4);
  e.append(Value(0));
  e.append(Value(static_cast<long long>(id)));
  e.append(Value(method));
  e.appendArrayHeader(params.size());
  for (const Value& p : params) e.append(p);
  return e;
}

// Both places are always written, with nil for the one that does not apply. Large bytes in either
// value are referred to, so they must outlive the result.
Encoded encodeResponse(std::uint64_t id, const Value& error, const Value& result) {
  Encoded e;
  e.appendArrayHeader(4);
  e.append(Value(1));
  e.append(Value(static_cast<long long>(id)));
  e.append(error);
  e.append(result);
  return e;
}

namespace {
// A part's message up to its value, which comes last.
Encoded partAhead(std::uint64_t id, std::size_t element, std::uint64_t order) {
  Encoded e;
  e.appendArrayHeader(3);
  e.append(Value(2));
  e.append(Value(kPartMethod));
  e.appendArrayHeader(4);
  e.append(Value(static_cast<long long>(id)));
  e.append(Value(static_cast<long long>(element)));
  e.append(Value(static_cast<long long>(order)));
  return e;
}
}  // namespace

Encoded encodePart(std::uint64_t id, std::size_t element, std::uint64_t order, const Value& value) {
  Encoded e = partAhead(id, element, order);
  e.append(value);
  return e;
}

Encoded encodePart(std::uint64_t id, std::size_t element, std::uint64_t order,
                   std::span<const std::span<const std::byte>> bin) {
  Encoded e = partAhead(id, element, order);
  e.appendBin(bin);
  return e;
}

// ---- Decoding

namespace {

// Thrown inside the decoder when the input ends inside a value: a lower bound of the bytes of input it
// takes (`needed`) and of the message's bytes, the bins received apart included (`total`); when it ends
// inside a bin's bytes, where they start in the input and how many they are.
struct Incomplete {
  std::size_t needed;
  std::size_t total;
  std::size_t binAt = 0;
  std::size_t binSize = 0;
};

// With `build` false the decoder only walks the value to learn its size, allocating nothing: the reader
// measures a message that is still arriving this way, and builds it once, when it is whole. The bins
// received apart are not in `data`: a bin whose bytes would start where the next of them is takes it,
// moved into the value when building.
class Decoder {
 public:
  Decoder(std::span<const std::byte> data, int maxDepth, bool build, std::span<DetachedBin> detached = {})
      : d_(data), detached_(detached), maxDepth_(maxDepth), build_(build) {}

  Value value(int depth) {
    // The outermost value has depth 0 and the limit itself is allowed: with a limit of 2, a number
    // inside two nested arrays passes and one inside three does not.
    if (depth > maxDepth_) throw ProtocolError("mensagem RPC malformada: aninhamento profundo demais");
    const std::uint8_t b = byte();
    // The first byte decides the kind. The ranges that hold a small number or length in that byte
    // are tested first; the switch takes the codes with a separate length or content. Maps and
    // extension types match none of them and are refused.
    if (b <= 0x7f) return Value(static_cast<long long>(b));
    // The byte is read as signed: ff is -1 and e0 is -32.
    if (b >= 0xe0) return Value(static_cast<long long>(static_cast<std::int8_t>(b)));
    if ((b & 0xe0) == 0xa0) return text(b & 0x1f);
    if ((b & 0xf0) == 0x90) return array(b & 0x0f, depth);
    switch (b) {
      case 0xc0:
        return Value();
      case 0xc2:
        return Value(false);
      case 0xc3:
        return Value(true);
      case 0xc4:
        return bytes(big<std::uint8_t>());
      case 0xc5:
        return bytes(big<std::uint16_t>());
      case 0xc6:
        return bytes(big<std::uint32_t>());
      case 0xca:
        return Value(static_cast<double>(std::bit_cast<float>(big<std::uint32_t>())));
      case 0xcb:
        return Value(std::bit_cast<double>(big<std::uint64_t>()));
      case 0xcc:
        return Value(static_cast<long long>(big<std::uint8_t>()));
      case 0xcd:
        return Value(static_cast<long long>(big<std::uint16_t>()));
      case 0xce:
        return Value(static_cast<long long>(big<std::uint32_t>()));
      case 0xcf: {
        const std::uint64_t u = big<std::uint64_t>();
        // Value holds signed 64-bit integers, so an unsigned one above their range is refused
        // rather than turned negative.
        if (u > static_cast<std::uint64_t>(INT64_MAX))
          throw ProtocolError("mensagem RPC malformada: inteiro grande demais");
        return Value(static_cast<long long>(u));
      }
      case 0xd0:
        return Value(static_cast<long long>(static_cast<std::int8_t>(big<std::uint8_t>())));
      case 0xd1:
        return Value(static_cast<long long>(static_cast<std::int16_t>(big<std::uint16_t>())));
      case 0xd2:
        return Value(static_cast<long long>(static_cast<std::int32_t>(big<std::uint32_t>())));
      case 0xd3:
        return Value(static_cast<long long>(static_cast<std::int64_t>(big<std::uint64_t>())));
      case 0xd9:
        return text(big<std::uint8_t>());
      case 0xda:
        return text(big<std::uint16_t>());
      case 0xdb:
        return text(big<std::uint32_t>());
      case 0xdc:
        return array(big<std::uint16_t>(), depth);
      case 0xdd:
        return array(big<std::uint32_t>(), depth);
      default:
        break;
    }
    throw ProtocolError("mensagem RPC malformada: tipo MessagePack não aceito");
  }

  std::size_t position() const { return pos_; }

 private:
  void require(std::size_t n) {
    if (d_.size() - pos_ < n) throw Incomplete{pos_ + n, pos_ + n + apart_};
  }
  std::uint8_t byte() {
    require(1);
    return static_cast<std::uint8_t>(d_[pos_++]);
  }
  template <class T>
  T big() {
    require(sizeof(T));
    T v;
    std::memcpy(&v, d_.data() + pos_, sizeof v);
    pos_ += sizeof v;
    if constexpr (std::endian::native == std::endian::little && sizeof(T) > 1) v = swapBytes(v);
    return v;
  }
  Value text(std::size_t n) {
    require(n);
    if (!build_) {
      pos_ += n;
      return Value();
    }
    std::string s(reinterpret_cast<const char*>(d_.data() + pos_), n);
    pos_ += n;
    return Value(std::move(s));
  }
  Value bytes(std::size_t n) {
    if (next_ < detached_.size() && detached_[next_].at == pos_) {
      // Its header, just read, is the one the bin was received apart for: the sizes are the same.
      DetachedBin& bin = detached_[next_++];
      apart_ += n;
      return build_ ? Value(std::move(bin.bytes)) : Value();
    }
    if (d_.size() - pos_ < n) throw Incomplete{pos_ + n, pos_ + n + apart_, pos_, n};
    if (!build_) {
      pos_ += n;
      return Value();
    }
    const auto* from = reinterpret_cast<const std::uint8_t*>(d_.data() + pos_);
    Bytes b(from, from + n);
    pos_ += n;
    return Value(std::move(b));
  }
  Value array(std::size_t n, int depth) {
    // Every element takes at least one byte: a count beyond the input is known incomplete before any
    // memory is set aside for it.
    require(n);
    if (!build_) {
      for (std::size_t i = 0; i < n; ++i) value(depth + 1);
      return Value();
    }
    Value::Array a;
    a.reserve(n);
    for (std::size_t i = 0; i < n; ++i) a.push_back(value(depth + 1));
    return Value(std::move(a));
  }

  std::span<const std::byte> d_;
  std::span<DetachedBin> detached_;
  std::size_t next_ = 0;   // the next of detached_ to come
  std::size_t apart_ = 0;  // the bytes of the bins of detached_ passed
  std::size_t pos_ = 0;
  int maxDepth_;
  bool build_;
};

[[noreturn]] void badShape(const char* what) { throw ProtocolError(std::string("mensagem RPC malformada: ") + what); }

std::uint64_t messageId(const Value& v) {
  if (v.kind() != Value::Kind::Int || v.asInt() < 0) badShape("identificador inválido");
  return static_cast<std::uint64_t>(v.asInt());
}

// Takes the elements out of a message that must be an array of exactly `size` elements.
Value::Array frame(Value message, std::size_t size) {
  if (message.kind() != Value::Kind::Array || message.asArray().size() != size)
    badShape("formato de mensagem inválido");
  return message.takeArray();
}

}  // namespace

// Returns the size of the first value, or 0 when the input ends inside it. The 0 is unambiguous,
// since a value takes at least one byte; empty input needs 1. Bytes after the value are ignored,
// and malformed input throws.
std::size_t measure(std::span<const std::byte> data, std::size_t* needed, int maxDepth) {
  Decoder d(data, maxDepth, false);
  try {
    d.value(0);
  } catch (const Incomplete& inc) {
    if (needed) *needed = inc.needed;
    return 0;
  }
  return d.position();
}

// `out` is assigned only when the value is whole.
std::size_t decode(std::span<const std::byte> data, Value& out, std::size_t* needed, int maxDepth) {
  Decoder d(data, maxDepth, true);
  try {
    out = d.value(0);
  } catch (const Incomplete& inc) {
    if (needed) *needed = inc.needed;
    return 0;
  }
  return d.position();
}

MessageType typeOf(const Value& message) {
  if (message.kind() != Value::Kind::Array || message.asArray().empty() ||
      message.asArray()[0].kind() != Value::Kind::Int) {
    badShape("a mensagem não é um vetor com o tipo");
  }
  const std::int64_t t = message.asArray()[0].asInt();
  if (t < 0 || t > 2) badShape("tipo de mensagem desconhecido");
  // The number is cast as it is, so the enumerators must keep the wire's numbering: 0 request, 1
  // response, 2 notification. The message's length is left to frame.
  return static_cast<MessageType>(t);
}

Request toRequest(Value message) {
  Value::Array a = frame(std::move(message), 4);
  if (a[0] != Value(0)) badShape("não é uma requisição");
  if (a[2].kind() != Value::Kind::String) badShape("nome de método inválido");
  if (a[3].kind() != Value::Kind::Array) badShape("parâmetros não são um vetor");
  return {messageId(a[1]), a[2].asString(), a[3].takeArray()};
}

// Error and result are passed on unchecked, since either may be of any kind.
Response toResponse(Value message) {
  Value::Array a = frame(std::move(message), 4);
  if (a[0] != Value(1)) badShape("não é uma resposta");
  return {messageId(a[1]), std::move(a[2]), std::move(a[3])};
}

Notification toNotification(Value message) {
  Value::Array a = frame(std::move(message), 3);
  if (a[0] != Value(2)) badShape("não é uma notificação");
  if (a[1].kind() != Value::Kind::String) badShape("nome de método inválido");
  if (a[2].kind() != Value::Kind::Array) badShape("parâmetros não são um vetor");
  return {a[1].asString(), a[2].takeArray()};
}

// ---- Reader

namespace {
// Fresh memory for a large bin grows a piece at a time, each piece zeroed by the growth just before the
// read writes it, while it is still in the cache.
constexpr std::size_t kBinPiece = std::size_t{1} << 20;

[[noreturn]] void overLimit() { throw ProtocolError("mensagem RPC maior que o limite"); }
}  // namespace

MessageReader::MessageReader(std::size_t maxMessageSize, std::size_t directBin)
    : max_(maxMessageSize), directBin_(directBin) {}

// `total`: the bytes buffered plus the room wanted after them.
void MessageReader::reserve(std::size_t total) {
  if (capacity_ - begin_ >= total) return;
  if (total <= capacity_) {
    std::memmove(buf_.get(), buf_.get() + begin_, buffered());
    end_ -= begin_;
    begin_ = 0;
    return;
  }
  // Fresh memory left uninitialised: the bytes are about to be written by the next read.
  const std::size_t capacity = std::max(total, std::min(capacity_ * 2, max_ + (std::size_t{64} << 10)));
  auto fresh = std::make_unique_for_overwrite<std::byte[]>(capacity);
  if (buffered() > 0) std::memcpy(fresh.get(), buf_.get() + begin_, buffered());
  end_ -= begin_;
  begin_ = 0;
  buf_ = std::move(fresh);
  capacity_ = capacity;
}

// The bin's bytes from `at` on leave the buffer for memory of their own, set aside for all of them (its
// size is within the limit) and written as they arrive. Memory given for it keeps the bytes it holds
// up to the bin's size, to be written over, so that only what it lacks is zeroed by the growth.
void MessageReader::detach(std::size_t at, std::size_t size) {
  DetachedBin& bin = detached_.emplace_back(DetachedBin{at, size, 0, binMemory_ ? binMemory_(size) : Bytes()});
  if (bin.bytes.size() > size) bin.bytes.resize(size);
  bin.bytes.reserve(size);
  bin.filled = buffered() - at;
  if (bin.bytes.size() < bin.filled) bin.bytes.resize(bin.filled);
  std::memcpy(bin.bytes.data(), buf_.get() + begin_ + at, bin.filled);
  detachedBytes_ += bin.filled;
  end_ = begin_ + at;
}

std::span<std::byte> MessageReader::writable(std::size_t atLeast) {
  if (filling()) {
    DetachedBin& bin = detached_.back();
    // Memory given for the bin is written over whole; fresh memory grows a piece at a time.
    if (bin.bytes.size() == bin.filled) bin.bytes.resize(bin.filled + std::min(bin.size - bin.filled, kBinPiece));
    return {reinterpret_cast<std::byte*>(bin.bytes.data()) + bin.filled, bin.bytes.size() - bin.filled};
  }
  // Read straight up to the size the message is known to need, so that a large value arrives in few reads.
  const std::size_t want = std::max(buffered() + atLeast, needed_);
  reserve(want);
  return {buf_.get() + end_, capacity_ - end_};
}

void MessageReader::commit(std::size_t n) {
  if (filling()) {
    detached_.back().filled += n;
    detachedBytes_ += n;
  } else {
    end_ += n;
  }
}

void MessageReader::release() {
  // Buffers up to 64 KiB are kept for the next message; a larger one goes, but only when no byte
  // is waiting in it.
  if (pending() != 0 || capacity_ <= (std::size_t{64} << 10)) return;
  buf_.reset();
  capacity_ = begin_ = end_ = needed_ = 0;
}

bool MessageReader::next(Value& message) {
  // The limit was checked when the bin still arriving was set apart.
  if (filling()) return false;
  if (pending() == 0 || buffered() < needed_) {
    if (pending() > max_) overLimit();
    return false;
  }
  const std::span<const std::byte> bufferedBytes(buf_.get() + begin_, buffered());
  std::size_t size = 0;
  try {
    Decoder walk(bufferedBytes, 32, false, detached_);
    walk.value(0);
    size = walk.position();
  } catch (const Incomplete& inc) {
    if (inc.total > max_) overLimit();
    if (inc.binSize >= directBin_) {
      detach(inc.binAt, inc.binSize);
      needed_ = 0;
    } else {
      needed_ = inc.needed;
    }
    return false;
  }
  if (size + detachedBytes_ > max_) overLimit();
  // Every bin set apart belongs to this message: it began before the first of them.
  message = Decoder(bufferedBytes.first(size), 32, true, detached_).value(0);
  begin_ += size;
  needed_ = 0;
  detached_.clear();
  detachedBytes_ = 0;
  if (begin_ == end_) begin_ = end_ = 0;
  return true;
}

}  // namespace rpc::wire

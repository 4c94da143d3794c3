/*
 * Encodes and decodes a subset of MessagePack over a flat byte buffer. The writer appends to its
 * output and picks the shortest of its encodings that holds a length or number. In the mode that
 * refers to blocks, it puts only a block's header in the output and notes where the bytes belong.
 * The reader keeps one position: each typed read takes a tag byte, then a big-endian length or
 * number, then returns a value or a view into the input. A failed check throws with the current
 * position in the message.
 */
#include "MsgPack.h"

#include <cstdio>
#include <cstring>

#include "toolkit/data/Errors.h"

namespace vcl::msgpack_lite {

void Writer::Raw(const void* p, std::size_t n) {
  const auto* b = static_cast<const std::uint8_t*>(p);
  out_.insert(out_.end(), b, b + n);
}

// Highest byte first: 300 in two bytes is 0x012C, written as 01 then 2C.
void Writer::BigEndian(std::uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out_.push_back(std::uint8_t(v >> (8 * i)));
}

// Up to fixMax the count shares the tag byte. The OR works because the low four bits of `fix` are
// zero: a map of 5 is 0x85, while one of 20 becomes de 00 14.
void Writer::Header(std::size_t n, std::uint8_t fix, std::uint8_t fixMax, std::uint8_t c16, std::uint8_t c32) {
  if (n <= fixMax) {
    out_.push_back(std::uint8_t(fix | n));
  } else if (n <= 0xFFFF) {
    out_.push_back(c16);
    BigEndian(n, 2);
  } else {
    out_.push_back(c32);
    BigEndian(n, 4);
  }
}

void Writer::Map(std::size_t n) { Header(n, 0x80, 15, 0xde, 0xdf); }
void Writer::Array(std::size_t n) { Header(n, 0x90, 15, 0xdc, 0xdd); }

// A text's short form has five bits for the length, hence 31 where maps and arrays stop at 15. A
// text of 40 bytes starts d9 28.
void Writer::Str(std::string_view s) {
  if (s.size() <= 31) {
    out_.push_back(std::uint8_t(0xa0 | s.size()));
  } else if (s.size() <= 0xFF) {
    out_.push_back(0xd9);
    BigEndian(s.size(), 1);
  } else if (s.size() <= 0xFFFF) {
    out_.push_back(0xda);
    BigEndian(s.size(), 2);
  } else {
    out_.push_back(0xdb);
    BigEndian(s.size(), 4);
  }
  Raw(s.data(), s.size());
}

void Writer::BinHeader(std::size_t n) {
  if (n <= 0xFF) {
    out_.push_back(0xc4);
    BigEndian(n, 1);
  } else if (n <= 0xFFFF) {
    out_.push_back(0xc5);
    BigEndian(n, 2);
  } else {
    out_.push_back(0xc6);
    BigEndian(n, 4);
  }
}

void Writer::Bin(std::string_view b) {
  BinHeader(b.size());
  Raw(b.data(), b.size());
}

void Writer::Block(std::string_view b) {
  // An empty block takes the copying path too, so the list never holds an entry without bytes.
  if (!blocks_ || b.empty()) {
    Bin(b);
    return;
  }
  BinHeader(b.size());
  // The position is taken after the header went out, so it is where the bytes would have started.
  // Only a view is kept: the caller's memory must stay unchanged until the pieces have been used.
  blocks_->push_back({out_.size(), {reinterpret_cast<const std::uint8_t*>(b.data()), b.size()}});
}

void Writer::UInt(std::uint64_t v) {
  if (v <= 0x7F) {
    out_.push_back(std::uint8_t(v));
  } else if (v <= 0xFF) {
    out_.push_back(0xcc);
    BigEndian(v, 1);
  } else if (v <= 0xFFFF) {
    out_.push_back(0xcd);
    BigEndian(v, 2);
  } else if (v <= 0xFFFFFFFFULL) {
    out_.push_back(0xce);
    BigEndian(v, 4);
  } else {
    out_.push_back(0xcf);
    BigEndian(v, 8);
  }
}

void Writer::Bool(bool v) { out_.push_back(v ? 0xc3 : 0xc2); }
void Writer::Nil() { out_.push_back(0xc0); }

void Reader::Fail(const std::string& message) const {
  throw EPacketError("Pacote de dados inválido (byte " + std::to_string(pos_) + "): " + message);
}

void Reader::Mistyped(std::uint8_t tag, const char* expected, const char* what) const {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02x", tag);
  Fail(std::string(what) + ": esperado " + expected + ", encontrado o tipo " + hex);
}

// Reads the tag for the typed reads; the bounds check comes before the position moves.
std::uint8_t Reader::Byte(const char* what) {
  if (pos_ >= size_) Fail(std::string("o pacote termina antes de ") + what);
  return p_[pos_++];
}

std::uint64_t Reader::BigEndian(int bytes, const char* what) {
  if (Remaining() < std::size_t(bytes)) Fail(std::string("o pacote termina no meio de ") + what);
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p_[pos_++];
  return v;
}

// The view points into the input and is not a copy, so it lasts only as long as the buffer the
// reader was given.
std::string_view Reader::Take(std::size_t n, const char* what) {
  if (Remaining() < n)
    Fail(std::string(what) + " declara " + std::to_string(n) + " bytes, mas restam " + std::to_string(Remaining()));
  std::string_view s(reinterpret_cast<const char*>(p_ + pos_), n);
  pos_ += n;
  return s;
}

std::size_t Reader::Map(const char* what) {
  const std::uint8_t t = Byte(what);
  std::size_t n;
  if ((t & 0xF0) == 0x80) {
    n = t & 0x0F;
  } else if (t == 0xde) {
    n = BigEndian(2, what);
  } else if (t == 0xdf) {
    n = BigEndian(4, what);
  } else {
    // Mistyped does not return, so `n` is set on every path that reaches the check below.
    Mistyped(t, "um mapa", what);
  }
  // Each entry takes at least two bytes: a count beyond that is a lie, not an allocation to make.
  if (n > Remaining() / 2) Fail(std::string(what) + " declara mais entradas do que cabem no pacote");
  return n;
}

std::size_t Reader::Array(const char* what) {
  const std::uint8_t t = Byte(what);
  std::size_t n;
  if ((t & 0xF0) == 0x90) {
    n = t & 0x0F;
  } else if (t == 0xdc) {
    n = BigEndian(2, what);
  } else if (t == 0xdd) {
    n = BigEndian(4, what);
  } else {
    Mistyped(t, "uma lista", what);
  }
  // An element takes at least one byte, so a count above what remains cannot be true. Callers can
  // therefore reserve by this count without a short input asking for a huge allocation.
  if (n > Remaining()) Fail(std::string(what) + " declara mais elementos do que cabem no pacote");
  return n;
}

std::string_view Reader::Str(const char* what) {
  const std::uint8_t t = Byte(what);
  std::size_t n;
  if ((t & 0xE0) == 0xa0) {
    n = t & 0x1F;
  } else if (t == 0xd9) {
    n = BigEndian(1, what);
  } else if (t == 0xda) {
    n = BigEndian(2, what);
  } else if (t == 0xdb) {
    n = BigEndian(4, what);
  } else {
    Mistyped(t, "um texto", what);
  }
  return Take(n, what);
}

std::string_view Reader::Bin(const char* what) {
  const std::uint8_t t = Byte(what);
  std::size_t n;
  if (t == 0xc4) {
    n = BigEndian(1, what);
  } else if (t == 0xc5) {
    n = BigEndian(2, what);
  } else if (t == 0xc6) {
    n = BigEndian(4, what);
  } else {
    Mistyped(t, "um bloco binário", what);
  }
  return Take(n, what);
}

std::uint64_t Reader::UInt(const char* what) {
  const std::uint8_t t = Byte(what);
  if (t <= 0x7F) return t;
  switch (t) {
    case 0xcc:
      return BigEndian(1, what);
    case 0xcd:
      return BigEndian(2, what);
    case 0xce:
      return BigEndian(4, what);
    case 0xcf:
      return BigEndian(8, what);
    case 0xd0:
    case 0xd1:
    case 0xd2:
    case 0xd3: {
      // A signed encoding is accepted when its value is not negative.
      const int bytes = 1 << (t - 0xd0);
      // The low two bits of the tag gave the width: d0 to d3 mean 1, 2, 4 and 8 bytes. The sign is
      // the top bit of that width, so d1 01 00 is read as 256 while d0 80 is refused.
      const std::uint64_t v = BigEndian(bytes, what);
      if (bytes < 8 ? (v >> (8 * bytes - 1)) & 1 : v >> 63) Fail(std::string(what) + ": número negativo");
      return v;
    }
    default:
      Mistyped(t, "um inteiro sem sinal", what);
  }
}

bool Reader::Bool(const char* what) {
  const std::uint8_t t = Byte(what);
  if (t == 0xc2) return false;
  if (t == 0xc3) return true;
  Mistyped(t, "um booleano", what);
}

// Each level of nesting passes on one less, which bounds the recursion. With a depth of 2 a list
// of numbers passes, but a list holding a non-empty list fails at the inner element.
void Reader::Skip(std::size_t depth) {
  if (depth == 0) Fail("estrutura aninhada demais");
  if (pos_ >= size_) Fail("o pacote termina antes de um valor");
  // The tag is only looked at here, because Map, Array, Str and Bin read it again themselves.
  const std::uint8_t t = p_[pos_];
  const char* what = "um valor desconhecido";
  if (t <= 0x7F || t >= 0xe0 || t == 0xc0 || t == 0xc2 || t == 0xc3) {
    ++pos_;
  } else if ((t & 0xF0) == 0x80 || t == 0xde || t == 0xdf) {
    const std::size_t n = Map(what);
    // A map holds a key and a value per entry. Map has already limited `n` to half the remaining
    // bytes, so doubling it cannot overflow.
    for (std::size_t i = 0; i < 2 * n; ++i) Skip(depth - 1);
  } else if ((t & 0xF0) == 0x90 || t == 0xdc || t == 0xdd) {
    const std::size_t n = Array(what);
    for (std::size_t i = 0; i < n; ++i) Skip(depth - 1);
  } else if ((t & 0xE0) == 0xa0 || (t >= 0xd9 && t <= 0xdb)) {
    Str(what);
  } else if (t >= 0xc4 && t <= 0xc6) {
    Bin(what);
  } else {
    ++pos_;
    switch (t) {
      case 0xcc:
      case 0xd0:
        Take(1, what);
        break;
      case 0xcd:
      case 0xd1:
        Take(2, what);
        break;
      case 0xce:
      case 0xd2:
      case 0xca:
        Take(4, what);
        break;
      case 0xcf:
      case 0xd3:
      case 0xcb:
        Take(8, what);
        break;
      // Extension values carry a type byte before their data, so the lengths here are 1, 2, 4, 8
      // and 16 plus one.
      case 0xd4:
        Take(2, what);
        break;
      case 0xd5:
        Take(3, what);
        break;
      case 0xd6:
        Take(5, what);
        break;
      case 0xd7:
        Take(9, what);
        break;
      case 0xd8:
        Take(17, what);
        break;
      case 0xc7:
        // The length is read first, which moves the position past it; Take then covers the type
        // byte and the data.
        Take(1 + BigEndian(1, what), what);
        break;
      case 0xc8:
        Take(1 + BigEndian(2, what), what);
        break;
      case 0xc9:
        Take(1 + BigEndian(4, what), what);
        break;
      default:
        // Steps back so that the error gives the position of the tag itself.
        --pos_;
        Mistyped(t, "um valor MessagePack", what);
    }
  }
}

}  // namespace vcl::msgpack_lite

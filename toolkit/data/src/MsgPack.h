#pragma once
// The small part of MessagePack that data packets use, written and read directly: maps, arrays, texts,
// bins, unsigned integers, booleans and nil. Reading is bounded by the input; every mismatch throws
// EPacketError naming what was expected and where.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/data/Packet.h"

namespace vcl::msgpack_lite {

class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
  // A writer that leaves blocks where they lie: each one's bytes are noted in `blocks` with their place in
  // the output, which gets only the header in front of them.
  Writer(std::vector<std::uint8_t>& out, std::vector<TPacketPieces::Block>& blocks) : out_(out), blocks_(&blocks) {}
  void Map(std::size_t n);
  void Array(std::size_t n);
  void Str(std::string_view s);
  void Bin(std::string_view b);
  // A bin whose bytes outlive the writing (a column's block): copied, or referred to by a writer of pieces.
  void Block(std::string_view b);
  void UInt(std::uint64_t v);
  void Bool(bool v);
  void Nil();

 private:
  void Header(std::size_t n, std::uint8_t fix, std::uint8_t fixMax, std::uint8_t c16, std::uint8_t c32);
  void BinHeader(std::size_t n);
  void Raw(const void* p, std::size_t n);
  void BigEndian(std::uint64_t v, int bytes);
  std::vector<std::uint8_t>& out_;
  std::vector<TPacketPieces::Block>* blocks_ = nullptr;
};

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : p_(data), size_(size) {}
  std::size_t Offset() const { return pos_; }
  std::size_t Remaining() const { return size_ - pos_; }
  bool AtEnd() const { return pos_ == size_; }

  // `what` names the item for the error message ("a lista de campos").
  std::size_t Map(const char* what);
  std::size_t Array(const char* what);
  std::string_view Str(const char* what);
  std::string_view Bin(const char* what);
  std::uint64_t UInt(const char* what);
  bool Bool(const char* what);
  // Skips one value of any kind, nested at most `depth` levels.
  void Skip(std::size_t depth);
  [[noreturn]] void Fail(const std::string& message) const;

 private:
  std::uint8_t Byte(const char* what);
  std::uint64_t BigEndian(int bytes, const char* what);
  std::string_view Take(std::size_t n, const char* what);
  [[noreturn]] void Mistyped(std::uint8_t tag, const char* expected, const char* what) const;

  const std::uint8_t* p_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace vcl::msgpack_lite

#pragma once
// The rows of a part being filled, column by column, straight in the blocks of the data packet's layout
// (docs/data-packet.md): a null bit per row, a float or an offset per row, and the text bytes one after
// the other. Appending a value is a store or one copy into memory kept from one part to the next; the
// packet is then written from these blocks, framed by its headers, through a store that borrows them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "toolkit/data/ColumnStore.h"

namespace oreserver::records {

class ColumnBlocks {
 public:
  explicit ColumnBlocks(const std::vector<vcl::TColumnDef>& layout);

  // One value for every column, then commitRow. A number goes to a number column (float, date-time,
  // integer, boolean), bytes to a text or blob column. Every block has room for the row being appended
  // (commitRow makes it), so a value is stored where it goes without a check of its own.
  void null(std::size_t column) {
    Column& c = columns_[column];
    c.nulls[rows_ >> 3] = static_cast<std::uint8_t>(c.nulls[rows_ >> 3] | (1u << (rows_ & 7)));
    if (c.isNumber) {
      c.numbers[rows_] = 0.0;
    } else {
      c.offsets[rows_ + 1] = static_cast<std::uint32_t>(c.byteCount);
    }
  }
  void number(std::size_t column, double value) { columns_[column].numbers[rows_] = value; }
  void bytes(std::size_t column, std::string_view value) {
    Column& c = columns_[column];
    if (c.byteCapacity - c.byteCount < value.size()) c.growBytes(value.size());
    copyBytes(c.bytes.get() + c.byteCount, value.data(), value.size());
    c.byteCount += value.size();
    c.offsets[rows_ + 1] = static_cast<std::uint32_t>(c.byteCount);
    textBytes_ += value.size();
  }
  void commitRow() {
    if (++rows_ == rowCapacity_) growRows();
  }

  // The row being appended, before commitRow: the value given to a column (a null reads as no bytes or
  // 0), and the row taken back.
  std::string_view pendingBytes(std::size_t column) const {
    const Column& c = columns_[column];
    return {c.bytes.get() + c.offsets[rows_], c.offsets[rows_ + 1] - c.offsets[rows_]};
  }
  double pendingNumber(std::size_t column) const { return columns_[column].numbers[rows_]; }
  void discardRow();

  std::size_t rows() const { return rows_; }
  // The bytes the rows take in the packet's blocks.
  std::size_t bytesHeld() const { return rows_ * fixedBytesPerRow_ + textBytes_; }
  // The rows as a store over these blocks, nothing copied: valid until the next append or clear.
  vcl::TColumnStore view() const;
  // The rows copied into a store of their own.
  vcl::TColumnStore copy() const;
  // No rows; the blocks keep their memory for the next part.
  void clear();

 private:
  // A text value is mostly a few bytes: copied by a load and a store or two rather than a call.
  static void copyBytes(char* to, const char* from, std::size_t n) {
    if (n >= 8 && n <= 16) {
      std::uint64_t head, tail;
      std::memcpy(&head, from, 8);
      std::memcpy(&tail, from + n - 8, 8);
      std::memcpy(to, &head, 8);
      std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4 && n < 8) {
      std::uint32_t head, tail;
      std::memcpy(&head, from, 4);
      std::memcpy(&tail, from + n - 4, 4);
      std::memcpy(to, &head, 4);
      std::memcpy(to + n - 4, &tail, 4);
    } else if (n > 16) {
      std::memcpy(to, from, n);
    } else if (n > 0) {
      // One to three bytes: the first, the middle and the last, without a loop.
      to[0] = from[0];
      to[n >> 1] = from[n >> 1];
      to[n - 1] = from[n - 1];
    }
  }

  struct Column {
    bool isNumber = false;
    // Room for rowCapacity_ rows: null bits (clear past the rows given), floats or offsets (offsets[0]
    // is 0, offsets[r + 1] ends row r's bytes).
    std::unique_ptr<std::uint8_t[]> nulls;
    std::unique_ptr<double[]> numbers;
    std::unique_ptr<std::uint32_t[]> offsets;
    std::unique_ptr<char[]> bytes;
    std::size_t byteCount = 0;
    std::size_t byteCapacity = 0;
    // Room for `more` bytes past byteCount; throws std::length_error past what offsets can address.
    void growBytes(std::size_t more);
  };
  void growRows();

  std::vector<vcl::TColumnDef> layout_;
  std::vector<Column> columns_;
  std::size_t rows_ = 0;
  std::size_t rowCapacity_ = 0;
  std::size_t fixedBytesPerRow_ = 0;  // a float or an offset per column
  std::size_t textBytes_ = 0;
};

}  // namespace oreserver::records

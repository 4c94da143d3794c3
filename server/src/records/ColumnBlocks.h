#pragma once
// The rows of a part being filled, column by column, straight in the blocks of the data packet's layout
// (docs/data-packet.md): a null bit per row, a float or an offset per row, and the text bytes one after
// the other. Appending a value is a store or one copy into memory kept from one part to the next; the
// packet is then written from these blocks, framed by its headers, through a store that borrows them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/data/ColumnStore.h"

namespace oreserver::records {

class ColumnBlocks {
 public:
  explicit ColumnBlocks(const std::vector<vcl::TColumnDef>& layout);

  // One value for every column, then commitRow. A number goes to a number column (float, date-time,
  // integer, boolean), bytes to a text or blob column.
  void null(std::size_t column) {
    Column& c = columns_[column];
    c.nulls.back() = static_cast<std::uint8_t>(c.nulls.back() | (1u << (rows_ & 7)));
    if (c.isNumber) {
      c.numbers.push_back(0.0);
    } else {
      c.offsets.push_back(static_cast<std::uint32_t>(c.bytes.size()));
    }
  }
  void number(std::size_t column, double value) { columns_[column].numbers.push_back(value); }
  void bytes(std::size_t column, std::string_view value) {
    Column& c = columns_[column];
    if (c.bytes.size() + value.size() > kMaxBlockBytes) throwBlockTooLarge();
    c.bytes.append(value);
    c.offsets.push_back(static_cast<std::uint32_t>(c.bytes.size()));
    textBytes_ += value.size();
  }
  void commitRow() {
    ++rows_;
    if ((rows_ & 7) == 0) {
      for (Column& c : columns_) c.nulls.push_back(0);
    }
  }

  // The row being appended, before commitRow: the value given to a column (a null reads as no bytes or
  // 0), and the row taken back.
  std::string_view pendingBytes(std::size_t column) const {
    const Column& c = columns_[column];
    return std::string_view(c.bytes).substr(c.offsets[rows_], c.offsets[rows_ + 1] - c.offsets[rows_]);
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
  static constexpr std::size_t kMaxBlockBytes = 0xffffffffu;  // offsets are uint32
  [[noreturn]] static void throwBlockTooLarge();
  struct Column {
    bool isNumber = false;
    // One byte more than the committed rows fill: the row being appended always has its byte.
    std::vector<std::uint8_t> nulls{0};
    std::vector<double> numbers;
    std::vector<std::uint32_t> offsets{0};
    std::string bytes;
  };
  std::vector<vcl::TColumnDef> layout_;
  std::vector<Column> columns_;
  std::size_t rows_ = 0;
  std::size_t fixedBytesPerRow_ = 0;  // a float or an offset per column
  std::size_t textBytes_ = 0;
};

}  // namespace oreserver::records

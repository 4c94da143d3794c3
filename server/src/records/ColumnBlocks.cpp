#include "records/ColumnBlocks.h"

#include <memory>
#include <stdexcept>

namespace oreserver::records {

ColumnBlocks::ColumnBlocks(const std::vector<vcl::TColumnDef>& layout) : layout_(layout), columns_(layout.size()) {
  for (std::size_t c = 0; c < layout.size(); ++c) {
    columns_[c].isNumber = vcl::StorageOf(layout[c].Type) == vcl::TStorage::Number;
    fixedBytesPerRow_ += columns_[c].isNumber ? sizeof(double) : sizeof(std::uint32_t);
  }
}

void ColumnBlocks::throwBlockTooLarge() {
  throw std::length_error("os textos de uma coluna passam de 4 GiB numa só parte");
}

void ColumnBlocks::discardRow() {
  for (Column& c : columns_) {
    c.nulls.back() = static_cast<std::uint8_t>(c.nulls.back() & ~(1u << (rows_ & 7)));
    if (c.isNumber) {
      c.numbers.resize(rows_);
    } else if (c.offsets.size() > rows_ + 1) {
      textBytes_ -= c.bytes.size() - c.offsets[rows_];
      c.bytes.resize(c.offsets[rows_]);
      c.offsets.resize(rows_ + 1);
    }
  }
}

vcl::TColumnStore ColumnBlocks::view() const {
  // The store refers to these blocks without owning them.
  const std::shared_ptr<const void> unowned(std::shared_ptr<const void>(), this);
  const auto block = [](const auto& v) {
    return std::string_view(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(v[0]));
  };
  std::vector<vcl::TColumnData> columns;
  columns.reserve(columns_.size());
  for (const Column& c : columns_) {
    const std::string_view nulls(reinterpret_cast<const char*>(c.nulls.data()), (rows_ + 7) / 8);
    columns.push_back(
        c.isNumber
            ? vcl::TColumnData::Borrow(vcl::TStorage::Number, rows_, unowned, nulls, block(c.numbers), {}, {})
            : vcl::TColumnData::Borrow(vcl::TStorage::Bytes, rows_, unowned, nulls, {}, block(c.offsets), c.bytes));
  }
  vcl::TColumnStore store(layout_);
  store.Assign(std::move(columns), rows_);
  return store;
}

vcl::TColumnStore ColumnBlocks::copy() const {
  const vcl::TColumnStore borrowed = view();
  vcl::TColumnStore own(layout_);
  for (std::size_t c = 0; c < columns_.size(); ++c) own.Column(c).AppendRows(borrowed.Column(c));
  own.CommitRows(rows_);
  return own;
}

void ColumnBlocks::clear() {
  for (Column& c : columns_) {
    c.nulls.assign(1, 0);
    c.numbers.clear();
    c.offsets.assign(1, 0);
    c.bytes.clear();
  }
  rows_ = 0;
  textBytes_ = 0;
}

}  // namespace oreserver::records

#include "records/ColumnBlocks.h"

#include <algorithm>
#include <stdexcept>

namespace oreserver::records {

namespace {

// Offsets are uint32.
constexpr std::size_t kMaxBlockBytes = 0xffffffffu;
// Most blocks hold a handful of rows (a budget's detail, a small list's part); a large part's blocks grow
// to its size once and are then reused from part to part.
constexpr std::size_t kFirstRows = 64;
constexpr std::size_t kFirstBytes = std::size_t{4} << 10;

std::size_t nullBytes(std::size_t rows) { return (rows + 7) / 8; }

// A larger block holding the first `used` values of the old one, the rest zero.
template <class T>
std::unique_ptr<T[]> grown(std::unique_ptr<T[]> old, std::size_t used, std::size_t capacity) {
  auto fresh = std::make_unique<T[]>(capacity);
  if (used > 0) std::memcpy(fresh.get(), old.get(), used * sizeof(T));
  return fresh;
}

}  // namespace

ColumnBlocks::ColumnBlocks(const std::vector<vcl::TColumnDef>& layout) : layout_(layout), columns_(layout.size()) {
  for (std::size_t c = 0; c < layout.size(); ++c) {
    columns_[c].isNumber = vcl::StorageOf(layout[c].Type) == vcl::TStorage::Number;
    fixedBytesPerRow_ += columns_[c].isNumber ? sizeof(double) : sizeof(std::uint32_t);
  }
  growRows();
}

void ColumnBlocks::growRows() {
  const std::size_t capacity = std::max(kFirstRows, rowCapacity_ * 2);
  for (Column& c : columns_) {
    // The null bits of the row being appended and of those after it start clear.
    c.nulls = grown(std::move(c.nulls), nullBytes(rowCapacity_), nullBytes(capacity));
    if (c.isNumber) {
      c.numbers = grown(std::move(c.numbers), rowCapacity_, capacity);
    } else {
      c.offsets = grown(std::move(c.offsets), rowCapacity_ + (rowCapacity_ > 0 ? 1 : 0), capacity + 1);
    }
  }
  rowCapacity_ = capacity;
}

void ColumnBlocks::Column::growBytes(std::size_t more) {
  if (more > kMaxBlockBytes - byteCount) {
    throw std::length_error("os textos de uma coluna passam de 4 GiB numa só parte");
  }
  const std::size_t capacity = std::min(kMaxBlockBytes, std::max({kFirstBytes, byteCapacity * 2, byteCount + more}));
  bytes = grown(std::move(bytes), byteCount, capacity);
  byteCapacity = capacity;
}

void ColumnBlocks::discardRow() {
  for (Column& c : columns_) {
    c.nulls[rows_ >> 3] = static_cast<std::uint8_t>(c.nulls[rows_ >> 3] & ~(1u << (rows_ & 7)));
    if (!c.isNumber) {
      textBytes_ -= c.byteCount - c.offsets[rows_];
      c.byteCount = c.offsets[rows_];
      c.offsets[rows_ + 1] = c.offsets[rows_];
    }
  }
}

vcl::TColumnStore ColumnBlocks::view() const {
  // The store refers to these blocks without owning them.
  const std::shared_ptr<const void> unowned(std::shared_ptr<const void>(), this);
  const auto block = [](const auto* values, std::size_t n) {
    return std::string_view(reinterpret_cast<const char*>(values), n * sizeof(values[0]));
  };
  std::vector<vcl::TColumnData> columns;
  columns.reserve(columns_.size());
  for (const Column& c : columns_) {
    const std::string_view nulls = block(c.nulls.get(), nullBytes(rows_));
    columns.push_back(c.isNumber
                          ? vcl::TColumnData::Borrow(vcl::TStorage::Number, rows_, unowned, nulls,
                                                     block(c.numbers.get(), rows_), {}, {})
                          : vcl::TColumnData::Borrow(vcl::TStorage::Bytes, rows_, unowned, nulls, {},
                                                     block(c.offsets.get(), rows_ + 1), {c.bytes.get(), c.byteCount}));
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
  // The bits of the rows given and of the one being appended go back to clear.
  for (Column& c : columns_) {
    std::memset(c.nulls.get(), 0, nullBytes(rows_ + 1));
    c.byteCount = 0;
  }
  rows_ = 0;
  textBytes_ = 0;
}

}  // namespace oreserver::records

#pragma once
// Column-wise row storage, used alike by data packets and by datasets: each column keeps its values
// together, numbers as one block of float64, texts and blobs as one block of bytes with offsets, and a
// null bitmap. Loading rows is appending to blocks, so a packet decodes at close to copy speed and a
// loaded dataset costs about the packet's size in memory.
//
// Code that has rows of its own (a query result, the server's database rows) fills a TColumnStore
// directly, column by column or row by row, and hands it to a dataset or a packet builder.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/data/BlockAllocator.h"
#include "toolkit/data/FieldTypes.h"
#include "toolkit/data/Variant.h"

namespace vcl {

class TColumnData {
 public:
  explicit TColumnData(TStorage storage = TStorage::Bytes);
  TColumnData(const TColumnData& other);
  TColumnData(TColumnData&& other) noexcept;
  TColumnData& operator=(const TColumnData& other);
  TColumnData& operator=(TColumnData&& other) noexcept;
  ~TColumnData() = default;

  TStorage Storage() const { return storage_; }
  std::size_t Size() const { return rows_; }
  // The readers below sit on the hot path of every scroll and paint, so their preconditions are checked
  // in debug builds only: row < Size(), Number() on a number column, Bytes() on a bytes column.
  bool IsNull(std::size_t row) const {
    assert(row < rows_);
    return (nulls_[row >> 3] >> (row & 7)) & 1u;
  }
  double Number(std::size_t row) const {
    assert(storage_ == TStorage::Number && row < rows_);
    double v;
    std::memcpy(&v, numbers_ + row * sizeof(double), sizeof v);
    return v;
  }
  std::string_view Bytes(std::size_t row) const {
    assert(storage_ == TStorage::Bytes && row < rows_);
    std::uint32_t at[2];
    std::memcpy(at, offsets_ + row * sizeof(std::uint32_t), sizeof at);
    return std::string_view(bytes_ + at[0], at[1] - at[0]);
  }
  Variant Value(std::size_t row) const;

  // Appending to a column that owns its blocks touches only the blocks that grow: these run once per
  // value of every row a server reads, so they stay inline.
  void AppendNull() {
    if (keep_) return AppendToBorrowed([this] { AppendNull(); });
    if (storage_ == TStorage::Number) {
      ownNumbers_.push_back(0.0);
      numbers_ = reinterpret_cast<const char*>(ownNumbers_.data());
    } else {
      ownOffsets_.push_back(ownOffsets_.back());
      offsets_ = reinterpret_cast<const char*>(ownOffsets_.data());
    }
    PushNullBit(true);
  }
  void AppendNumber(double value) {
    if (storage_ != TStorage::Number) ThrowNumberInText();
    if (keep_) return AppendToBorrowed([this, value] { AppendNumber(value); });
    ownNumbers_.push_back(value);
    numbers_ = reinterpret_cast<const char*>(ownNumbers_.data());
    PushNullBit(false);
  }
  void AppendBytes(std::string_view value) {
    if (storage_ != TStorage::Bytes) ThrowTextInNumber();
    if (keep_) return AppendToBorrowed([this, value] { AppendBytes(value); });
    if (ownBytes_.size() + value.size() > kMaxBlockBytes) ThrowBlockTooLarge();
    ownBytes_.insert(ownBytes_.end(), value.begin(), value.end());
    ownOffsets_.push_back(std::uint32_t(ownBytes_.size()));
    bytes_ = ownBytes_.data();
    bytesSize_ = ownBytes_.size();
    offsets_ = reinterpret_cast<const char*>(ownOffsets_.data());
    PushNullBit(false);
  }
  // A text that does not read as a number, to a number column, throws EDatabaseError.
  void Append(const Variant& value);
  void Reserve(std::size_t rows);
  // Every row of `other` (same storage, else EDatabaseError), block by block rather than value by value.
  void AppendRows(const TColumnData& other);
  void Clear();
  // A column of `rows` rows and `bytes` bytes of text whose values are still to be written by PlaceRows,
  // which several threads may call at once for rows that do not overlap; it is whole once every row has
  // been placed. Over 4 GiB of text is an EDatabaseError.
  static TColumnData Sized(TStorage storage, std::size_t rows, std::size_t bytes = 0);
  // Every row of `from` (same storage, else EDatabaseError) as rows [row, row + from.Size()), its text
  // from byte `byte` of the text block on.
  void PlaceRows(const TColumnData& from, std::size_t row, std::size_t byte);

  // The raw blocks, for the packet codec: one bit per row (1 = null, least significant bit first),
  // float64 per row (little-endian) for numbers, rows + 1 uint32 offsets into the byte block for bytes.
  std::string_view NullBlock() const { return {reinterpret_cast<const char*>(nulls_), (rows_ + 7) / 8}; }
  std::string_view NumberBlock() const {
    return storage_ == TStorage::Number ? std::string_view(numbers_, rows_ * sizeof(double)) : std::string_view();
  }
  std::string_view OffsetBlock() const {
    return storage_ == TStorage::Bytes ? std::string_view(offsets_, (rows_ + 1) * sizeof(std::uint32_t))
                                       : std::string_view();
  }
  std::string_view ByteBlock() const { return {bytes_, bytesSize_}; }
  // A column over blocks that live in memory kept alive by `keep` (a received packet), checked by the
  // caller. Nothing is copied; appending to it copies the blocks first.
  static TColumnData Borrow(TStorage storage, std::size_t rows, std::shared_ptr<const void> keep,
                            std::string_view nulls, std::string_view numbers, std::string_view offsets,
                            std::string_view bytes);
  // Memory held by this column alone (borrowed blocks are counted by their owner).
  std::size_t MemoryUsed() const;
  bool Borrowed() const { return keep_ != nullptr; }

 private:
  static constexpr std::size_t kMaxBlockBytes = 0xffffffffu;  // offsets are uint32
  void Own();
  void Sync();
  void PushNullBit(bool null) {
    if ((rows_ & 7) == 0) ownNulls_.push_back(0);
    if (null) ownNulls_.back() = std::uint8_t(ownNulls_.back() | (1u << (rows_ & 7)));
    nulls_ = ownNulls_.data();
    ++rows_;
  }
  // A borrowed column becomes its own first.
  template <class F>
  void AppendToBorrowed(F&& append) {
    Own();
    append();
  }
  [[noreturn]] static void ThrowNumberInText();
  [[noreturn]] static void ThrowTextInNumber();
  [[noreturn]] static void ThrowBlockTooLarge();
  void AppendNullBits(std::string_view bits, std::size_t rows);
  void PlaceNullBits(std::string_view bits, std::size_t rows, std::size_t row);
  void ClearPaddingBits();

  TStorage storage_;
  std::size_t rows_ = 0;
  template <class T>
  using Block = std::vector<T, TBlockAllocator<T>>;
  Block<std::uint8_t> ownNulls_;
  Block<double> ownNumbers_;
  Block<std::uint32_t> ownOffsets_{0};
  Block<char> ownBytes_;
  std::shared_ptr<const void> keep_;
  const std::uint8_t* nulls_ = nullptr;
  const char* numbers_ = nullptr;
  const char* offsets_ = nullptr;
  const char* bytes_ = nullptr;
  std::size_t bytesSize_ = 0;
};

class TColumnStore {
 public:
  TColumnStore() = default;
  explicit TColumnStore(std::vector<TColumnDef> defs);

  const std::vector<TColumnDef>& Defs() const { return defs_; }
  std::size_t ColumnCount() const { return defs_.size(); }
  std::size_t RowCount() const { return rows_; }
  // -1 when there is no column of that name (names compare without regard to case).
  int IndexOf(std::string_view name) const;
  const TColumnData& Column(std::size_t index) const { return columns_[index]; }
  TColumnData& Column(std::size_t index) { return columns_[index]; }

  // Row by row: one value per column, in column order.
  void AppendRow(const std::vector<Variant>& values);
  // Column by column: fill every column with the same number of values, then call this.
  void CommitRows(std::size_t rows);
  void Reserve(std::size_t rows);
  void Clear();
  std::size_t MemoryUsed() const;
  // Replaces the columns wholesale (the packet decoder); each must hold `rows` values.
  void Assign(std::vector<TColumnData> columns, std::size_t rows);

 private:
  std::vector<TColumnDef> defs_;
  std::vector<TColumnData> columns_;
  std::size_t rows_ = 0;
};

// One store holding the rows of `parts` in the order given, for record sets read or received in slices.
// Every part must have the same column definitions (EDatabaseError naming the part and the column
// otherwise) and there must be at least one. A single part is returned as it is, without a copy; more are
// copied part by part into blocks of the whole's size, several parts at once when the copy is large, each
// part let go as soon as its rows are copied.
TColumnStore ConcatenateStores(std::vector<TColumnStore>&& parts);

}  // namespace vcl

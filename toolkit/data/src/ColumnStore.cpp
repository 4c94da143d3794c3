/*
 * Holds table data column by column: each column has a bitmap of null bits plus either a block of
 * doubles or a block of text bytes with 32-bit offsets into it. A column either owns its blocks in
 * vectors or borrows them from memory that keep_ holds alive. Access goes through raw pointers,
 * which Sync aims at the owned vectors, so it must run after a change that can move or resize
 * them. Appending rows first turns a borrowed column into an owned one through Own; alternatively,
 * Sized allocates a whole column that several threads fill with PlaceRows. The store pairs columns
 * with definitions by position and keeps its own row count beside theirs.
 */
#include "toolkit/data/ColumnStore.h"

#include <atomic>

#include "toolkit/data/Errors.h"
#include "toolkit/data/Format.h"

namespace vcl {

TColumnData::TColumnData(TStorage storage) : storage_(storage) { Sync(); }

TColumnData::TColumnData(const TColumnData& other)
    : storage_(other.storage_),
      rows_(other.rows_),
      ownNulls_(other.ownNulls_),
      ownNumbers_(other.ownNumbers_),
      ownOffsets_(other.ownOffsets_),
      ownBytes_(other.ownBytes_),
      keep_(other.keep_),
      nulls_(other.nulls_),
      numbers_(other.numbers_),
      offsets_(other.offsets_),
      bytes_(other.bytes_),
      bytesSize_(other.bytesSize_) {
  // A borrowed copy shares keep_ and may go on pointing at the same memory. An owned copy still
  // has the other column's addresses here and must be aimed at its own vectors.
  if (!keep_) Sync();
}

TColumnData::TColumnData(TColumnData&& other) noexcept
    : storage_(other.storage_),
      rows_(other.rows_),
      ownNulls_(std::move(other.ownNulls_)),
      ownNumbers_(std::move(other.ownNumbers_)),
      ownOffsets_(std::move(other.ownOffsets_)),
      ownBytes_(std::move(other.ownBytes_)),
      keep_(std::move(other.keep_)),
      nulls_(other.nulls_),
      numbers_(other.numbers_),
      offsets_(other.offsets_),
      bytes_(other.bytes_),
      bytesSize_(other.bytesSize_) {
  if (!keep_) Sync();
  other.rows_ = 0;
  // The moved-from column becomes a valid empty one: an offset block has one entry more than there
  // are rows, so zero rows still need the single 0.
  other.ownOffsets_.assign(1, 0);
  other.Sync();
}

TColumnData& TColumnData::operator=(const TColumnData& other) {
  // The copy is completed in a temporary before anything here changes, so running out of memory
  // leaves this column as it was.
  if (this != &other) *this = TColumnData(other);
  return *this;
}

TColumnData& TColumnData::operator=(TColumnData&& other) noexcept {
  if (this == &other) return *this;
  storage_ = other.storage_;
  rows_ = other.rows_;
  ownNulls_ = std::move(other.ownNulls_);
  ownNumbers_ = std::move(other.ownNumbers_);
  ownOffsets_ = std::move(other.ownOffsets_);
  ownBytes_ = std::move(other.ownBytes_);
  keep_ = std::move(other.keep_);
  nulls_ = other.nulls_;
  numbers_ = other.numbers_;
  offsets_ = other.offsets_;
  bytes_ = other.bytes_;
  bytesSize_ = other.bytesSize_;
  if (!keep_) Sync();
  other.rows_ = 0;
  other.ownOffsets_.assign(1, 0);
  other.Sync();
  return *this;
}

// Wraps blocks that lie in someone else's memory without copying them; keep shares ownership of
// that memory for as long as the column or a copy of it borrows. The block sizes are not checked
// against rows here, so the caller must pass blocks that match.
TColumnData TColumnData::Borrow(TStorage storage, std::size_t rows, std::shared_ptr<const void> keep,
                                std::string_view nulls, std::string_view numbers, std::string_view offsets,
                                std::string_view bytes) {
  TColumnData c(storage);
  c.rows_ = rows;
  c.ownOffsets_.clear();
  c.keep_ = std::move(keep);
  c.nulls_ = reinterpret_cast<const std::uint8_t*>(nulls.data());
  c.numbers_ = numbers.data();
  c.offsets_ = offsets.data();
  c.bytes_ = bytes.data();
  c.bytesSize_ = bytes.size();
  return c;
}

void TColumnData::Sync() {
  nulls_ = ownNulls_.data();
  numbers_ = reinterpret_cast<const char*>(ownNumbers_.data());
  offsets_ = reinterpret_cast<const char*>(ownOffsets_.data());
  bytes_ = ownBytes_.data();
  bytesSize_ = ownBytes_.size();
}

void TColumnData::Own() {
  if (!keep_) return;
  // These views point into the borrowed memory, so keep_ may be released only after all four
  // blocks have been copied.
  const std::string_view n = NullBlock(), v = NumberBlock(), o = OffsetBlock(), b = ByteBlock();
  ownNulls_.assign(n.begin(), n.end());
  ownNumbers_.resize(v.size() / sizeof(double));
  if (!v.empty()) std::memcpy(ownNumbers_.data(), v.data(), v.size());
  ownOffsets_.resize(storage_ == TStorage::Bytes ? o.size() / sizeof(std::uint32_t) : 1, 0);
  if (!o.empty()) std::memcpy(ownOffsets_.data(), o.data(), o.size());
  ownBytes_.assign(b.begin(), b.end());
  keep_.reset();
  // A sender may leave anything in the bits past the last row; appending sets bits into that byte.
  ClearPaddingBits();
  Sync();
}

// Trims the bitmap to the bytes rows_ needs and zeroes the unused high bits of the last one. With
// 10 rows it keeps 2 bytes and masks the second with 3, leaving the bits of rows 8 and 9.
void TColumnData::ClearPaddingBits() {
  ownNulls_.resize((rows_ + 7) / 8);
  if (rows_ & 7) ownNulls_.back() = std::uint8_t(ownNulls_.back() & ((1u << (rows_ & 7)) - 1));
}

Variant TColumnData::Value(std::size_t row) const {
  if (IsNull(row)) return {};
  if (storage_ == TStorage::Number) return Variant(Number(row));
  return Variant(Bytes(row));
}

void TColumnData::ThrowNumberInText() { throw EDatabaseError("Um número não pode ser guardado numa coluna de texto"); }

void TColumnData::ThrowTextInNumber() { throw EDatabaseError("Um texto não pode ser guardado numa coluna numérica"); }

void TColumnData::ThrowBlockTooLarge() { throw EDatabaseError("Coluna de texto maior que 4 GiB"); }

void TColumnData::Append(const Variant& value) {
  if (value.IsNull()) {
    AppendNull();
  } else if (storage_ == TStorage::Number) {
    // AsNumber gives 0 for a text, so a text is parsed instead, and one that does not parse throws
    // before this column changes.
    double number = value.AsNumber();
    if (!value.IsNumber() && !TryStrToFloat(value.AsText(), number))
      throw EDatabaseError("'" + value.AsText() + "' não é um valor numérico");
    AppendNumber(number);
  } else {
    AppendBytes(value.AsText());
  }
}

// Adds the bits of `rows` further rows. It relies on rows_ still being the count before the append
// and advances it itself, so callers extend the value blocks first and leave rows_ alone.
void TColumnData::AppendNullBits(std::string_view bits, std::size_t rows) {
  const unsigned shift = rows_ & 7;
  const std::size_t at = ownNulls_.size();
  if (shift == 0) {
    ownNulls_.insert(ownNulls_.end(), bits.begin(), bits.end());
  } else {
    // The first byte of `bits` fills the free high bits of our last byte; each byte's remainder starts
    // the next one.
    ownNulls_.resize(at + bits.size());
    for (std::size_t i = 0; i < bits.size(); ++i) {
      const auto b = static_cast<std::uint8_t>(bits[i]);
      // With 3 rows present the shift is 3: the low 5 bits of b complete the previous byte and its
      // high 3 bits open the next. A byte opened beyond the new row count is trimmed by
      // ClearPaddingBits.
      ownNulls_[at + i - 1] = std::uint8_t(ownNulls_[at + i - 1] | (b << shift));
      ownNulls_[at + i] = std::uint8_t(b >> (8 - shift));
    }
  }
  rows_ += rows;
  ClearPaddingBits();
}

void TColumnData::AppendRows(const TColumnData& other) {
  if (other.storage_ != storage_) throw EDatabaseError("Colunas de tipos de armazenamento diferentes não se juntam");
  // Growing the vectors could move the very blocks being read, so a column appended to itself is
  // read from a copy.
  if (&other == this) {
    const TColumnData copy(other);
    AppendRows(copy);
    return;
  }
  Own();
  if (storage_ == TStorage::Number) {
    const std::string_view v = other.NumberBlock();
    const std::size_t at = ownNumbers_.size();
    ownNumbers_.resize(at + other.rows_);
    if (!v.empty()) std::memcpy(ownNumbers_.data() + at, v.data(), v.size());
  } else {
    const std::string_view b = other.ByteBlock();
    const std::size_t base = ownBytes_.size();
    // Offsets are 32 bits wide, so the joined size is checked before any byte is added.
    if (base + b.size() > kMaxBlockBytes) ThrowBlockTooLarge();
    ownBytes_.insert(ownBytes_.end(), b.begin(), b.end());
    // The other column's offsets count from its own first byte; ours continue after our last one.
    const char* from = other.offsets_ + sizeof(std::uint32_t);
    const std::size_t at = ownOffsets_.size();
    // The other column's leading 0 is skipped, as our last offset already marks where its first
    // text starts. Offsets 0, 3, 5 joined with 0, 2, 6 become 0, 3, 5, 7, 11.
    ownOffsets_.resize(at + other.rows_);
    for (std::size_t i = 0; i < other.rows_; ++i) {
      std::uint32_t offset;
      std::memcpy(&offset, from + i * sizeof offset, sizeof offset);
      ownOffsets_[at + i] = std::uint32_t(base + offset);
    }
  }
  AppendNullBits(other.NullBlock(), other.rows_);
  Sync();
}

// Allocates a column at its final size with its row count already set. Its vectors need not grow
// while the parts are placed, so the pointers set here stay valid and PlaceRows needs no Sync.
TColumnData TColumnData::Sized(TStorage storage, std::size_t rows, std::size_t bytes) {
  if (bytes > kMaxBlockBytes) ThrowBlockTooLarge();
  TColumnData c(storage);
  c.rows_ = rows;
  // The null bits are or-ed in, part by part; every other block is written whole by the parts.
  c.ownNulls_.assign((rows + 7) / 8, 0);
  if (storage == TStorage::Number) {
    c.ownNumbers_.resize(rows);
  } else {
    c.ownOffsets_.resize(rows + 1);
    c.ownBytes_.resize(bytes);
  }
  c.Sync();
  return c;
}

// Copies one part to its final position: row and byte are the totals of rows and text bytes in the
// parts before it. The target must come from Sized with room for the part, since no range is
// checked.
void TColumnData::PlaceRows(const TColumnData& from, std::size_t row, std::size_t byte) {
  if (from.storage_ != storage_) throw EDatabaseError("Colunas de tipos de armazenamento diferentes não se juntam");
  if (storage_ == TStorage::Number) {
    const std::string_view v = from.NumberBlock();
    if (!v.empty()) std::memcpy(ownNumbers_.data() + row, v.data(), v.size());
  } else {
    const std::string_view b = from.ByteBlock();
    if (!b.empty()) std::memcpy(ownBytes_.data() + byte, b.data(), b.size());
    const char* offsets = from.offsets_ + sizeof(std::uint32_t);
    // The end of the part's first text goes to entry row + 1; entry row belongs to the part
    // before, or is the leading 0.
    std::uint32_t* to = ownOffsets_.data() + row + 1;
    for (std::size_t i = 0; i < from.rows_; ++i) {
      std::uint32_t offset;
      std::memcpy(&offset, offsets + i * sizeof offset, sizeof offset);
      to[i] = std::uint32_t(byte + offset);
    }
  }
  PlaceNullBits(from.NullBlock(), from.rows_, row);
}

void TColumnData::PlaceNullBits(std::string_view bits, std::size_t rows, std::size_t row) {
  if (rows == 0) return;
  const std::size_t first = row / 8, last = (row + rows - 1) / 8;
  const unsigned shift = row & 7;
  // The bytes at either end may hold rows of the parts beside this one, placed by other threads.
  const auto put = [&](std::size_t at, std::uint8_t value) {
    if (value == 0 || at > last) return;
    if (at == first || at == last) {
      // Two parts can share a byte, so the or must be atomic or one thread's bits could be lost.
      // Bytes strictly between first and last hold only this part's rows and take a plain or.
      std::atomic_ref<std::uint8_t>(ownNulls_[at]).fetch_or(value, std::memory_order_relaxed);
    } else {
      ownNulls_[at] = std::uint8_t(ownNulls_[at] | value);
    }
  };
  for (std::size_t i = 0; i < bits.size(); ++i) {
    auto b = static_cast<std::uint8_t>(bits[i]);
    // A sender may leave anything in the bits past its last row.
    if (i + 1 == bits.size() && (rows & 7) != 0) b = std::uint8_t(b & ((1u << (rows & 7)) - 1));
    // For 4 rows placed at row 6 with bits 1011, the shift is 6: the low two bits land in bits 6
    // and 7 of the first byte, and the remaining 10 goes into the next byte, setting the bit of
    // row 9.
    put(first + i, std::uint8_t(b << shift));
    if (shift != 0) put(first + i + 1, std::uint8_t(b >> (8 - shift)));
  }
}

// rows is the total to make room for, not an addition. Text bytes are not reserved, as their size
// does not follow from the row count.
void TColumnData::Reserve(std::size_t rows) {
  Own();
  ownNulls_.reserve((rows + 7) / 8);
  if (storage_ == TStorage::Number) {
    ownNumbers_.reserve(rows);
  } else {
    ownOffsets_.reserve(rows + 1);
  }
  Sync();
}

void TColumnData::Clear() {
  keep_.reset();
  rows_ = 0;
  ownNulls_.clear();
  ownNumbers_.clear();
  ownOffsets_.assign(1, 0);
  ownBytes_.clear();
  Sync();
}

// Counts the capacity of the owned vectors, including room not yet used; borrowed blocks are left
// out.
std::size_t TColumnData::MemoryUsed() const {
  return ownNulls_.capacity() + ownNumbers_.capacity() * sizeof(double) +
         ownOffsets_.capacity() * sizeof(std::uint32_t) + ownBytes_.capacity();
}

TColumnStore::TColumnStore(std::vector<TColumnDef> defs) : defs_(std::move(defs)) {
  columns_.reserve(defs_.size());
  for (const TColumnDef& d : defs_) columns_.emplace_back(StorageOf(d.Type));
}

// Ignores case and returns the first match, or -1. Each call converts the names again, so a loop
// over rows should look the index up once beforehand.
int TColumnStore::IndexOf(std::string_view name) const {
  const std::string upper = UpperCase(name);
  for (std::size_t i = 0; i < defs_.size(); ++i)
    if (UpperCase(defs_[i].Name) == upper) return int(i);
  return -1;
}

void TColumnStore::AppendRow(const std::vector<Variant>& values) {
  if (values.size() != columns_.size())
    throw EDatabaseError("Linha com " + std::to_string(values.size()) + " valores para " +
                         std::to_string(columns_.size()) + " colunas");
  for (std::size_t i = 0; i < values.size(); ++i) columns_[i].Append(values[i]);
  ++rows_;
}

// Sets the row count after columns were filled directly rather than through AppendRow. One column
// of another length throws, and the old count stays.
void TColumnStore::CommitRows(std::size_t rows) {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i].Size() != rows)
      throw EDatabaseError("A coluna " + defs_[i].Name + " tem " + std::to_string(columns_[i].Size()) +
                           " valores; esperados " + std::to_string(rows));
  }
  rows_ = rows;
}

void TColumnStore::Reserve(std::size_t rows) {
  for (TColumnData& c : columns_) c.Reserve(rows);
}

void TColumnStore::Clear() {
  for (TColumnData& c : columns_) c.Clear();
  rows_ = 0;
}

// Columns are matched to definitions by position, and all are checked for length and storage
// before the old ones are replaced, so a mismatch leaves the store unchanged.
void TColumnStore::Assign(std::vector<TColumnData> columns, std::size_t rows) {
  if (columns.size() != defs_.size()) throw EDatabaseError("Número de colunas diferente do de campos");
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].Size() != rows || columns[i].Storage() != StorageOf(defs_[i].Type))
      throw EDatabaseError("A coluna " + defs_[i].Name + " não corresponde à sua definição");
  }
  columns_ = std::move(columns);
  rows_ = rows;
}

std::size_t TColumnStore::MemoryUsed() const {
  std::size_t n = 0;
  for (const TColumnData& c : columns_) n += c.MemoryUsed();
  return n;
}

}  // namespace vcl

#pragma once
// Column-wise row storage, used alike by data packets and by datasets: each column keeps its values
// together, numbers as one block of float64, texts and blobs as one block of bytes with offsets, and a
// null bitmap. Loading rows is appending to blocks, so a packet decodes at close to copy speed and a
// loaded dataset costs about the packet's size in memory.
//
// Code that has rows of its own (a query result, the server's database rows) fills a TColumnStore
// directly, column by column or row by row, and hands it to a dataset or a packet builder.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/data/FieldTypes.h"
#include "toolkit/data/Variant.h"

namespace vcl {

class TColumnData {
public:
    explicit TColumnData(TStorage storage = TStorage::Bytes);

    TStorage Storage() const { return storage_; }
    std::size_t Size() const { return rows_; }
    bool IsNull(std::size_t row) const { return (nulls_[row >> 3] >> (row & 7)) & 1u; }
    double Number(std::size_t row) const { return numbers_[row]; }
    std::string_view Bytes(std::size_t row) const {
        return std::string_view(bytes_.data() + offsets_[row], offsets_[row + 1] - offsets_[row]);
    }
    Variant Value(std::size_t row) const;

    void AppendNull();
    void AppendNumber(double value);
    void AppendBytes(std::string_view value);
    // A number to a bytes column, or bytes to a number column, throws EDatabaseError.
    void Append(const Variant& value);
    void Reserve(std::size_t rows, std::size_t bytes = 0);
    void Clear();

    // The raw blocks, for the packet codec: one bit per row (1 = null), float64 per row for numbers,
    // rows + 1 offsets into the byte block for bytes.
    const std::vector<std::uint8_t>& NullBits() const { return nulls_; }
    const std::vector<double>& Numbers() const { return numbers_; }
    const std::vector<std::uint32_t>& Offsets() const { return offsets_; }
    const std::string& ByteBlock() const { return bytes_; }
    // Takes over whole blocks already checked by the caller.
    void Adopt(std::size_t rows, std::vector<std::uint8_t> nulls, std::vector<double> numbers,
               std::vector<std::uint32_t> offsets, std::string bytes);
    std::size_t MemoryUsed() const;

private:
    void PushNullBit(bool null);
    TStorage storage_;
    std::size_t rows_ = 0;
    std::vector<std::uint8_t> nulls_;
    std::vector<double> numbers_;
    std::vector<std::uint32_t> offsets_{0};
    std::string bytes_;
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

private:
    std::vector<TColumnDef> defs_;
    std::vector<TColumnData> columns_;
    std::size_t rows_ = 0;
};

}  // namespace vcl

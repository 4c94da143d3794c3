#pragma once
// Rows of every field kind made from their row number, so that any slice of them can be built as a packet
// or a store and compared with the same rows built whole.

#include <cstddef>
#include <vector>

#include "toolkit/data/ColumnStore.h"
#include "toolkit/data/Packet.h"

namespace vcl::parts_data {

// One field of each kind, with sizes, required and flags that are not all the defaults.
std::vector<TColumnDef> EveryKind();

// Rows [first, first + count) of the given fields: texts of varying length with accents, blobs holding
// zero and 0xFF bytes, and nulls in every column at positions that fall on every bit of a null byte.
TColumnStore Rows(const std::vector<TColumnDef>& defs, std::size_t first, std::size_t count);
DataPacket Packet(const std::vector<TColumnDef>& defs, std::size_t first, std::size_t count);

// The packets of consecutive slices of the given sizes, rows counted from 0.
std::vector<std::shared_ptr<const DataPacket>> Slices(const std::vector<TColumnDef>& defs,
                                                      const std::vector<std::size_t>& sizes);

// Rows 4 and 5, the second of them inserted and not yet applied: a packet a part may not be.
DataPacket WithPendingChange(const std::vector<TColumnDef>& defs);
// The packet without its last five bytes.
DataPacket Truncated(DataPacket packet);

}  // namespace vcl::parts_data

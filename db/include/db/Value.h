#pragma once
// The kinds of value a column holds, as the database reports them.
#include <cstddef>
#include <span>

namespace db {

enum class Type { Null, Integer, Real, Text, Blob };

// Raw bytes for a blob parameter or column; the caller keeps them alive while the statement uses them.
using Bytes = std::span<const std::byte>;

}  // namespace db

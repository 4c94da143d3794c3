#pragma once
// The loaded rows of a dataset by the hash of a key (one or more text columns): built on the first
// equality filter on that key after a load, then every later one finds its rows without a scan. A hash
// may collide, so the rows it gives are candidates whose key the caller compares.
//
// The rows of each hash are kept one after the other in one array (a few dozen detail rows to a budget
// in the screen's lists), found through a table split by the hash's top bits, so that the parts are
// built side by side and the whole is a handful of blocks rather than a block per key.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "toolkit/data/ColumnStore.h"

namespace vcl {

class TKeyIndex {
 public:
  // The key's hash, from the hash of each column's value in key order.
  static std::uint64_t Mix(std::uint64_t hash, std::uint64_t part) {
    return hash ^ (part + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2));
  }
  static std::uint64_t HashOf(std::string_view text, bool null);

  // Every row of `rows` by its value in `columns` (bytes columns).
  TKeyIndex(const TColumnStore& rows, std::vector<int> columns);

  const std::vector<int>& Columns() const { return columns_; }
  // The rows whose key has this hash, in row order.
  std::span<const std::uint32_t> Rows(std::uint64_t hash) const;
  std::size_t MemoryUsed() const;

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t first = 0, count = 0;  // count 0: free
  };
  struct Part {
    std::vector<Slot> slots;  // open addressing, a power of two long
    std::vector<std::uint32_t> rows;
  };
  struct Run;
  static constexpr unsigned kPartBits = 4;
  void BuildPart(Part& part, std::size_t which, const std::vector<std::vector<Run>>& runs);

  std::vector<int> columns_;
  std::vector<Part> parts_;
};

}  // namespace vcl

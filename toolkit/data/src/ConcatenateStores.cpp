#include <atomic>
#include <utility>

#include "LayoutDifference.h"
#include "Parallel.h"
#include "toolkit/data/ColumnStore.h"
#include "toolkit/data/Errors.h"

namespace vcl {

namespace {

// Columns of parts are independent copies: beyond this many threads the memory bus, not the threads, is the limit.
constexpr std::size_t kMostThreads = 8;

std::size_t BlockBytes(const TColumnData& c) {
  return c.NullBlock().size() + c.NumberBlock().size() + c.OffsetBlock().size() + c.ByteBlock().size();
}

}  // namespace

TColumnStore ConcatenateStores(std::vector<TColumnStore>&& parts) {
  // Taken over so that the parts' memory goes as soon as they are joined, not when the caller's vector does.
  std::vector<TColumnStore> taken = std::move(parts);
  if (taken.empty()) throw EDatabaseError("Não há partes de registros para juntar");
  const std::vector<TColumnDef>& first = taken.front().Defs();
  for (std::size_t i = 1; i < taken.size(); ++i) {
    const std::string difference = LayoutDifference(first, taken[i].Defs());
    if (!difference.empty())
      throw EDatabaseError("Registros em partes: " + PartName(i, taken.size()) + " não tem os campos da primeira (" +
                           difference + ")");
  }
  if (taken.size() == 1) return std::move(taken.front());

  // Where each part's rows, and each text column's bytes, go in the whole.
  const std::vector<TColumnDef> defs = first;
  const std::size_t n = taken.size();
  std::vector<std::size_t> rowAt(n + 1, 0);
  std::vector<std::vector<std::size_t>> byteAt(defs.size(), std::vector<std::size_t>(n + 1, 0));
  std::size_t total = 0;
  for (std::size_t p = 0; p < n; ++p) {
    rowAt[p + 1] = rowAt[p] + taken[p].RowCount();
    for (std::size_t c = 0; c < defs.size(); ++c) {
      const TColumnData& column = taken[p].Column(c);
      byteAt[c][p + 1] = byteAt[c][p] + column.ByteBlock().size();
      total += BlockBytes(column);
    }
  }
  std::vector<TColumnData> columns;
  columns.reserve(defs.size());
  for (std::size_t c = 0; c < defs.size(); ++c)
    columns.push_back(TColumnData::Sized(StorageOf(defs[c].Type), rowAt[n], byteAt[c][n]));
  // Column by column of each part in turn, several at once, so that a part's memory, which its columns
  // share when it was read in place, goes as soon as the last of its columns is copied: the join never
  // holds much more than one copy of the rows.
  const std::size_t width = defs.size();
  std::vector<std::atomic<std::size_t>> left(n);
  for (auto& l : left) l = width;
  ParallelFor(n * width, ThreadsFor(total, n * width, kMostThreads), [&](std::size_t i) {
    const std::size_t p = i / width, c = i % width;
    columns[c].PlaceRows(taken[p].Column(c), rowAt[p], byteAt[c][p]);
    if (left[p].fetch_sub(1) == 1) taken[p] = TColumnStore();
  });
  TColumnStore joined(defs);
  joined.Assign(std::move(columns), rowAt[n]);
  return joined;
}

}  // namespace vcl

#include <utility>

#include "LayoutDifference.h"
#include "Parallel.h"
#include "toolkit/data/ColumnStore.h"
#include "toolkit/data/Errors.h"

namespace vcl {

namespace {

// Columns are independent copies: beyond this many threads the memory bus, not the threads, is the limit.
constexpr std::size_t kMostThreads = 8;

std::size_t BlockBytes(const TColumnData& c) {
  return c.NullBlock().size() + c.NumberBlock().size() + c.OffsetBlock().size() + c.ByteBlock().size();
}

}  // namespace

TColumnStore ConcatenateStores(std::vector<TColumnStore>&& parts) {
  // Taken over so that the parts' memory goes as soon as they are joined, not when the caller's vector does.
  std::vector<TColumnStore> taken = std::move(parts);
  if (taken.empty()) throw EDatabaseError("Não há partes de registros para juntar");
  const std::vector<TColumnDef>& defs = taken.front().Defs();
  for (std::size_t i = 1; i < taken.size(); ++i) {
    const std::string difference = LayoutDifference(defs, taken[i].Defs());
    if (!difference.empty())
      throw EDatabaseError("Registros em partes: " + PartName(i, taken.size()) + " não tem os campos da primeira (" +
                           difference + ")");
  }
  if (taken.size() == 1) return std::move(taken.front());

  std::size_t rows = 0, total = 0;
  for (const TColumnStore& p : taken) {
    rows += p.RowCount();
    for (std::size_t c = 0; c < p.ColumnCount(); ++c) total += BlockBytes(p.Column(c));
  }
  std::vector<TColumnData> columns;
  columns.reserve(defs.size());
  for (const TColumnDef& d : defs) columns.emplace_back(StorageOf(d.Type));
  ParallelFor(columns.size(), ThreadsFor(total, columns.size(), kMostThreads), [&](std::size_t c) {
    std::size_t bytes = 0;
    for (const TColumnStore& p : taken) bytes += p.Column(c).ByteBlock().size();
    columns[c].Reserve(rows, bytes);
    // Each part's column goes as soon as it is copied: the join never holds much more than one
    // copy of the rows.
    for (TColumnStore& p : taken) {
      columns[c].AppendRows(p.Column(c));
      p.Column(c) = TColumnData(p.Column(c).Storage());
    }
  });
  TColumnStore joined(defs);
  joined.Assign(std::move(columns), rows);
  return joined;
}

}  // namespace vcl

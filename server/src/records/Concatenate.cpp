/*
 * Joins several column stores into one by rebuilding every column on its own thread. concatenate
 * checks the parts, starts one joinedColumn task per field, then collects the results in field
 * order and assigns them to a store with the first part's definitions. The tasks share the parts
 * by reference and only read them, so the parts must stay unchanged until every result is in.
 */
#include "records/Concatenate.h"

#include <future>
#include <stdexcept>

namespace oreserver::records {

namespace {

vcl::TColumnData joinedColumn(const std::vector<vcl::TColumnStore>& parts, std::size_t column) {
  std::size_t rows = 0, bytes = 0;
  for (const auto& p : parts) {
    rows += p.RowCount();
    bytes += p.Column(column).ByteBlock().size();
  }
  // The first part's storage decides how the column is read in all parts, so the column must have
  // the same storage in each of them.
  vcl::TColumnData out(parts.front().Column(column).Storage());
  // Sized from the totals taken above: parts of 3 and 2 rows reserve 5 rows.
  out.Reserve(rows, bytes);
  const bool numbers = out.Storage() == vcl::TStorage::Number;
  for (const auto& p : parts) {
    const vcl::TColumnData& in = p.Column(column);
    for (std::size_t r = 0; r < p.RowCount(); ++r) {
      if (in.IsNull(r)) {
        out.AppendNull();
      } else if (numbers) {
        out.AppendNumber(in.Number(r));
      } else {
        out.AppendBytes(in.Bytes(r));
      }
    }
  }
  return out;
}

}  // namespace

vcl::TColumnStore concatenate(std::vector<vcl::TColumnStore>&& parts) {
  if (parts.empty()) throw std::logic_error("concatenate needs at least one store");
  // A single part is moved out whole, with no copy and no thread.
  if (parts.size() == 1) return std::move(parts.front());
  std::size_t rows = 0;
  for (const auto& p : parts) {
    if (p.ColumnCount() != parts.front().ColumnCount()) throw std::logic_error("stores of different layouts");
    rows += p.RowCount();
  }
  // Each field is copied on its own thread: the copy is as large as the packet.
  std::vector<std::future<vcl::TColumnData>> columns;
  for (std::size_t c = 0; c < parts.front().ColumnCount(); ++c) {
    columns.push_back(std::async(std::launch::async, joinedColumn, std::cref(parts), c));
  }
  std::vector<vcl::TColumnData> joined;
  // get waits for its column and rethrows what its task threw. The futures left over then wait for
  // their tasks as they are destroyed, so no thread outlives the references it holds.
  for (auto& c : columns) joined.push_back(c.get());
  vcl::TColumnStore out(parts.front().Defs());
  out.Assign(std::move(joined), rows);
  return out;
}

}  // namespace oreserver::records

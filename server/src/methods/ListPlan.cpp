#include "methods/ListPlan.h"

#include <algorithm>

namespace oreserver {

namespace {

// The most ranges of each large record set. Eight SQLite connections scan a table in about a fifth of
// one's time; on SQLite, once the items' values go straight into their parts, a range of headers (some
// sixty columns and fifteen joined names each) costs about what two of items do and the labour (two
// joins a row) about what four do: three ranges and two keep every reader about as long. On PostgreSQL
// a range's reader spends more per row than the server takes to send it, so eight item ranges load
// 2,000,000 items faster than four; the headers (sorted by the server) and the labour take about half
// the items' time on one connection each, and two ranges bring them under the items'.
struct Most {
  std::size_t items, headers, labour;
};
constexpr Most kSqlite{8, 3, 2};
constexpr Most kPostgres{8, 2, 2};

}  // namespace

std::vector<ReaderPlan> planListReads(bool sqlite, std::size_t listed, std::size_t budgetsPerRange) {
  // A small list is read faster on one connection than its readers take to start.
  if (listed < budgetsPerRange) {
    return {{{ListRead::Headers, 0, 1},
             {ListRead::Items, 0, 1},
             {ListRead::Labour, 0, 1},
             {ListRead::ExternalNotes, 0, 1},
             {ListRead::HallAmounts, 0, 1},
             {ListRead::InternalNotes, 0, 1}}};
  }
  const Most most = sqlite ? kSqlite : kPostgres;
  const std::size_t fit = listed / budgetsPerRange;
  std::vector<ReaderPlan> readers;
  for (const auto& [read, planned] :
       {std::pair{ListRead::Items, most.items}, std::pair{ListRead::Headers, most.headers},
        std::pair{ListRead::Labour, most.labour}}) {
    const std::size_t ranges = std::min(planned, fit);
    for (std::size_t r = 0; r < ranges; ++r) readers.push_back({{read, r, ranges}});
  }
  // The notes and the hall amounts are a row or two per budget. On SQLite, where a range of headers ends
  // long before the items, each range's notes are read after its headers by the same reader, which has
  // then sent the range's listed budgets and keeps its notes by them, and the hall amounts, which every
  // range's totals wait for, right after the first headers: two connections fewer compete for the cores
  // while the items are read. On PostgreSQL the headers' ranges end about when the items' do, and the
  // notes have readers of their own.
  if (!sqlite) {
    readers.push_back({{ListRead::ExternalNotes, 0, 1}, {ListRead::HallAmounts, 0, 1}});
    readers.push_back({{ListRead::InternalNotes, 0, 1}});
    return readers;
  }
  for (ReaderPlan& reader : readers) {
    const PlannedRead headers = reader.front();
    if (headers.read != ListRead::Headers) continue;
    if (headers.range == 0) reader.push_back({ListRead::HallAmounts, 0, 1});
    reader.push_back({ListRead::ExternalNotes, headers.range, headers.ranges});
    reader.push_back({ListRead::InternalNotes, headers.range, headers.ranges});
  }
  return readers;
}

}  // namespace oreserver

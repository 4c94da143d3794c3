#pragma once
// How GetOrcaEvento spreads its reads over reader connections, all of them started at once on one
// snapshot: the large record sets cut into ranges of listed budgets, a reader for each range, and the
// small ones (the notes, the hall amounts) after the headers of the same range on the headers' readers
// (SQLite) or on readers of their own (PostgreSQL).
// Which reads and how many ranges follow from the database and the size of the list, nothing else.
#include <cstddef>
#include <vector>

namespace oreserver {

// What a read brings: one of the reply's record sets, or the hall amounts that only the totals use.
enum class ListRead { Headers, Items, Labour, HallAmounts, ExternalNotes, InternalNotes };

struct PlannedRead {
  ListRead read;
  std::size_t range;   // 0 .. ranges - 1, in the order of the budget numbers
  std::size_t ranges;  // how many ranges this read's rows are cut into
};

// One reader connection's reads, in the order it makes them.
using ReaderPlan = std::vector<PlannedRead>;

// The readers of a list of `listed` budgets (counted before the snapshot, so only a guide to the
// ranges): each range holds at least `budgetsPerRange` budgets, so a list of fewer is read whole on one
// reader, and a larger one opens no more connections than its ranges can use.
std::vector<ReaderPlan> planListReads(bool sqlite, std::size_t listed, std::size_t budgetsPerRange);

}  // namespace oreserver

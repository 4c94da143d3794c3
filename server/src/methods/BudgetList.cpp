// GetOrcaEvento: the budgets of a branch that pass the filter, with the detail rows of exactly those
// budgets, as eight record sets sent in parts ahead of the reply. The headers come first; then the
// items, by far the most rows, are read by further connections, one range of budget numbers each,
// while the other details are read on the first. All of them see one snapshot, and each sends its
// parts as soon as they are cut, so that reading, encoding, sending and the client's decoding overlap.
#include <algorithm>
#include <unordered_set>

#include "filter/BudgetFilter.h"
#include "methods/BudgetQueries.h"
#include "methods/Method.h"
#include "methods/ParallelReads.h"
#include "methods/ReadMethods.h"
#include "methods/SharedSnapshot.h"
#include "records/PartWriter.h"

namespace oreserver {

namespace {

// Readers of the item ranges: eight SQLite connections scan a table in about a fifth of one's time.
// Each PostgreSQL one is a server process of its own; four load 2,000,000 items as fast as six or eight
// (two take half as long again).
constexpr std::int64_t kSqliteItemReaders = 8;
constexpr std::int64_t kPostgresItemReaders = 4;

enum Element : std::size_t {
  kHeaders,
  kItems,
  kGroupTotals,
  kOptionTotals,
  kBudgetTotals,
  kLabour,
  kExternalNotes,
  kInternalNotes,
  kElements
};

std::string keyText(std::string_view number, std::string_view sequence) {
  std::string k(number);
  k += '\x1f';
  k += sequence;
  return k;
}

}  // namespace

rpc::Value GetOrcaEvento(MethodContext& context, const std::vector<rpc::Value>& args) {
  const BudgetFilter filter = BudgetFilter::fromArguments(args);
  context.requireBranch(filter.branch);
  const bool sqlite = context.db().dialect() == "sqlite";
  const SqlCondition where = filter.where(context.db().dialect());
  // Each item range holds at least one listed budget. Counted in the session's own transaction, before
  // the snapshot, only to open no more readers than the list can use; what is read comes from the snapshot.
  const std::int64_t itemReaders = std::clamp<std::int64_t>(budgetsSelected(context.db(), where), 1,
                                                            sqlite ? kSqliteItemReaders : kPostgresItemReaders);
  SharedSnapshot snapshot(context.pool(), 1 + static_cast<std::size_t>(itemReaders));
  db::Connection& main = snapshot.reader(0);
  rpc::ReplyParts& parts = context.parts();
  const records::PartLimits limits = context.partLimits();

  // Shared with the item readers: declared before them, so that it outlives them on every path.
  TotalsAccumulator totals(filter.branch);
  std::unordered_set<std::string> listedKeys;
  const BudgetKept isListed = [&](std::string_view number, std::string_view sequence) {
    return listedKeys.contains(keyText(number, sequence));
  };
  // The text criteria are applied to the headers here, so the detail rows must follow the headers kept.
  const BudgetKept kept = filter.hasTextCriteria() ? isListed : BudgetKept();
  BudgetKept itemsKept = kept;
  std::vector<ItemSource> itemSources;
  std::vector<TotalsAccumulator> itemTotals;
  ParallelReads reads;
  auto writer = [&](std::size_t element, std::uint64_t firstOrder, const records::Layout& layout) {
    return records::PartWriter(parts, element, firstOrder, layout, limits, &reads.stopped());
  };

  // Declared outside the reads' scope, which they may outlive until reads.wait().
  auto readRange = [&](std::size_t k, db::Connection& connection) {
    // Each range's parts follow the previous range's, whatever order they are sent in.
    records::PartWriter items = writer(kItems, std::uint64_t{k} << 32, records::budgetItems());
    readItems(connection, itemSources[k], itemsKept, itemTotals[k], &items);
  };

  try {
    std::function<bool(std::string_view, std::string_view)> keepHeader;
    if (filter.hasTextCriteria()) {
      keepHeader = [&](std::string_view newClient, std::string_view title) {
        return filter.passesTexts(newClient, title);
      };
    }
    records::PartWriter headers = writer(kHeaders, 0, records::budgetHeader());
    const ListedBudgets listed = readHeaders(main, where, totals, keepHeader, headers);
    for (std::size_t r = 0; r < listed.numbers.size(); ++r) {
      listedKeys.insert(keyText(listed.numbers[r], listed.sequences[r]));
    }

    const std::optional<NumberRange> range = listed.numbers.empty() ? std::nullopt : numberRange(main, where);
    if (!range) {
      itemSources.push_back({where, true});
    } else {
      // Scanning the range reads the items of every budget in it; worth it on SQLite when most of them
      // are listed. PostgreSQL's planner joins the two tables faster than its index walks the range.
      const bool scan =
          sqlite && static_cast<std::int64_t>(listed.numbers.size()) * 2 >= budgetsInRange(main, filter.branch, *range);
      for (const NumberRange& r : splitRange(*range, listed.numbers, std::max<std::size_t>(1, snapshot.size() - 1))) {
        itemSources.push_back(itemsInRange(where, filter.branch, r, !scan));
      }
      if (scan) itemsKept = isListed;
    }
    itemTotals.assign(itemSources.size(), TotalsAccumulator(filter.branch));
    for (std::size_t k = 0; k < itemSources.size(); ++k) {
      // With no further connection free, the one reader reads the items too.
      if (snapshot.size() == 1) {
        readRange(k, main);
      } else {
        reads.run([&, k] { readRange(k, snapshot.reader(k + 1)); });
      }
    }

    records::PartWriter labour = writer(kLabour, 0, records::labour());
    readLabour(main, where, kept, totals, &labour);
    readHallAmounts(main, where, totals);
    records::PartWriter external = writer(kExternalNotes, 0, records::externalNotes());
    readExternalNotes(main, where, kept, external);
    records::PartWriter internal = writer(kInternalNotes, 0, records::internalNotes());
    readInternalNotes(main, where, kept, internal);
  } catch (...) {
    reads.fail(std::current_exception());
  }
  reads.wait();

  for (auto& t : itemTotals) totals.merge(std::move(t));
  records::sendInParts(parts, kGroupTotals, totals.groupTotals(), limits);
  records::sendInParts(parts, kOptionTotals, totals.optionTotals(), limits);
  records::sendInParts(parts, kBudgetTotals, totals.budgetTotals(), limits);

  // Every record set went in parts: each element of the reply holds nothing beyond them.
  return rpc::Value(rpc::Value::Array(kElements, rpc::Value(rpc::Value::Array{})));
}

}  // namespace oreserver

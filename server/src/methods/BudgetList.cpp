// GetOrcaEvento: the budgets of a branch that pass the filter, with the detail rows of exactly those
// budgets, as eight packets. The headers come first; then the items, by far the most rows, are read
// and encoded by further connections while the other details are read on the first. All of them see
// one snapshot.
#include <algorithm>
#include <future>
#include <unordered_set>

#include "filter/BudgetFilter.h"
#include "methods/BudgetQueries.h"
#include "methods/Method.h"
#include "methods/ReadMethods.h"
#include "methods/SharedSnapshot.h"
#include "records/Concatenate.h"
#include "records/Packets.h"

namespace oreserver {

namespace {

// Readers of the item ranges on SQLite: eight connections scan a table in about a fifth of one's time.
constexpr std::size_t kRangeReaders = 8;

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
  // On SQLite filling the item fields costs most: three readers share the fields of the joined rows, or
  // up to eight read a budget range each. A PostgreSQL reader receives every field of every row whatever
  // it fills, and each connection is a server process.
  const bool sqlite = context.db().dialect() == "sqlite";
  const std::size_t itemReaders = sqlite ? kRangeReaders : 1;
  SharedSnapshot snapshot(context.pool(), 1 + itemReaders);
  db::Connection& main = snapshot.reader(0);
  const SqlCondition where = filter.where(main.dialect());

  TotalsAccumulator totals(filter.branch);
  std::function<bool(std::string_view, std::string_view)> keepHeader;
  if (filter.hasTextCriteria()) {
    keepHeader = [&](std::string_view newClient, std::string_view title) {
      return filter.passesTexts(newClient, title);
    };
  }
  vcl::TColumnStore headerRows = readHeaders(main, where, totals, keepHeader);

  std::unordered_set<std::string> listed;
  const auto& numbers = headerRows.Column(static_cast<std::size_t>(headerRows.IndexOf("NRORCAEVENTO")));
  const auto& sequences = headerRows.Column(static_cast<std::size_t>(headerRows.IndexOf("NRSEQORCAEVE")));
  for (std::size_t r = 0; r < headerRows.RowCount(); ++r) listed.insert(keyText(numbers.Bytes(r), sequences.Bytes(r)));
  const BudgetKept isListed = [&](std::string_view number, std::string_view sequence) {
    return listed.contains(keyText(number, sequence));
  };
  // The text criteria are applied to the headers here, so the detail rows must follow the headers kept.
  const BudgetKept kept = filter.hasTextCriteria() ? isListed : BudgetKept();

  std::vector<ItemSource> itemRanges{ItemSource{where, true}};
  BudgetKept itemsKept = kept;
  // Scanning the range reads the items of every budget in it; worth it on SQLite when most of them are
  // listed. PostgreSQL's planner joins the two tables faster than its index walks the range.
  if (!listed.empty() && sqlite) {
    std::optional<ItemSource> range = itemRange(main, filter.branch, where);
    if (range && static_cast<std::int64_t>(listed.size()) * 2 >= budgetsInRange(main, *range)) {
      std::vector<std::string_view> listedNumbers;
      listedNumbers.reserve(headerRows.RowCount());
      for (std::size_t r = 0; r < headerRows.RowCount(); ++r) listedNumbers.push_back(numbers.Bytes(r));
      itemRanges = splitItemRange(*range, listedNumbers, kRangeReaders);
      itemsKept = isListed;
    }
  }
  std::vector<TotalsAccumulator> itemTotals(itemRanges.size(), TotalsAccumulator(filter.branch));
  std::future<rpc::Value> itemsPacket = std::async(std::launch::async, [&] {
    if (itemRanges.size() == 1 && itemRanges.front().joinBudgets) {
      std::vector<db::Connection*> readers;
      for (std::size_t k = 1; k <= std::min<std::size_t>(itemReaders, 3); ++k) readers.push_back(&snapshot.reader(k));
      return records::packetOf(readItems(readers, itemRanges.front(), itemsKept, itemTotals.front()));
    }
    std::vector<std::future<vcl::TColumnStore>> parts;
    for (std::size_t k = 0; k < itemRanges.size(); ++k) {
      parts.push_back(std::async(std::launch::async, [&, k] {
        return readItems({&snapshot.reader(k + 1)}, itemRanges[k], itemsKept, itemTotals[k]);
      }));
    }
    std::vector<vcl::TColumnStore> stores;
    for (auto& p : parts) stores.push_back(p.get());
    return records::packetOf(records::concatenate(std::move(stores)));
  });

  rpc::Value headers = records::packetOf(std::move(headerRows));
  rpc::Value labour = records::packetOf(readLabour(main, where, kept, totals));
  readHallAmounts(main, where, totals);
  rpc::Value external = records::packetOf(readExternalNotes(main, where, kept));
  rpc::Value internal = records::packetOf(readInternalNotes(main, where, kept));
  rpc::Value itemRows = itemsPacket.get();
  for (auto& t : itemTotals) totals.merge(std::move(t));

  rpc::Value::Array reply;
  reply.reserve(8);
  reply.push_back(std::move(headers));
  reply.push_back(std::move(itemRows));
  reply.push_back(records::packetOf(totals.groupTotals()));
  reply.push_back(records::packetOf(totals.optionTotals()));
  reply.push_back(records::packetOf(totals.budgetTotals()));
  reply.push_back(std::move(labour));
  reply.push_back(std::move(external));
  reply.push_back(std::move(internal));
  return rpc::Value(std::move(reply));
}

}  // namespace oreserver

// GetOrcaEvento: the budgets of a branch that pass the filter, with the detail rows of exactly those
// budgets, as eight packets. The items, by far the most rows, are read and encoded by two further
// connections while the headers and the other details are read on the first; all see one snapshot.
#include <future>
#include <unordered_set>

#include "filter/BudgetFilter.h"
#include "methods/BudgetQueries.h"
#include "methods/Method.h"
#include "methods/ReadMethods.h"
#include "methods/SharedSnapshot.h"
#include "records/Packets.h"

namespace oreserver {

namespace {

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
  SharedSnapshot snapshot(context.pool(), 3);
  db::Connection& main = snapshot.reader(0);
  const SqlCondition where = filter.where(main.dialect());

  // The text criteria are applied to the headers here, so the detail rows must follow the headers kept.
  std::unordered_set<std::string> listed;
  std::function<bool(std::string_view, std::string_view)> keepHeader;
  BudgetKept kept;
  if (filter.hasTextCriteria()) {
    keepHeader = [&](std::string_view newClient, std::string_view title) {
      return filter.passesTexts(newClient, title);
    };
    kept = [&](std::string_view number, std::string_view sequence) {
      return listed.contains(keyText(number, sequence));
    };
  }
  TotalsAccumulator totals(filter.branch);
  TotalsAccumulator itemTotals(filter.branch);
  std::future<rpc::Value> items;
  auto startItems = [&] {
    items = std::async(std::launch::async, [&] {
      return records::packetOf(readItems({&snapshot.reader(1), &snapshot.reader(2)}, where, kept, itemTotals));
    });
  };
  if (!filter.hasTextCriteria()) startItems();

  vcl::TColumnStore headerRows = readHeaders(main, where, totals, keepHeader);
  if (filter.hasTextCriteria()) {
    const auto& numbers = headerRows.Column(static_cast<std::size_t>(headerRows.IndexOf("NRORCAEVENTO")));
    const auto& sequences = headerRows.Column(static_cast<std::size_t>(headerRows.IndexOf("NRSEQORCAEVE")));
    for (std::size_t r = 0; r < headerRows.RowCount(); ++r) listed.insert(keyText(numbers.Bytes(r), sequences.Bytes(r)));
    startItems();
  }
  rpc::Value headers = records::packetOf(std::move(headerRows));
  rpc::Value labour = records::packetOf(readLabour(main, where, kept, totals));
  readHallAmounts(main, where, totals);
  rpc::Value external = records::packetOf(readExternalNotes(main, where, kept));
  rpc::Value internal = records::packetOf(readInternalNotes(main, where, kept));
  rpc::Value itemsPacket = items.get();
  totals.merge(std::move(itemTotals));

  rpc::Value::Array reply;
  reply.reserve(8);
  reply.push_back(std::move(headers));
  reply.push_back(std::move(itemsPacket));
  reply.push_back(records::packetOf(totals.groupTotals()));
  reply.push_back(records::packetOf(totals.optionTotals()));
  reply.push_back(records::packetOf(totals.budgetTotals()));
  reply.push_back(std::move(labour));
  reply.push_back(std::move(external));
  reply.push_back(std::move(internal));
  return rpc::Value(std::move(reply));
}

}  // namespace oreserver

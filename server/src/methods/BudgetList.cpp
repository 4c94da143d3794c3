// GetOrcaEvento: the budgets of a branch that pass the filter, with the detail rows of exactly those
// budgets, as eight packets.
#include <unordered_set>

#include "filter/BudgetFilter.h"
#include "methods/BudgetQueries.h"
#include "methods/Method.h"
#include "methods/ReadMethods.h"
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
  db::Connection& db = context.db();
  const SqlCondition where = filter.where(db.dialect());

  TotalsAccumulator totals(filter.branch);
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
  vcl::TColumnStore headers = readHeaders(db, where, totals, keepHeader);
  if (filter.hasTextCriteria()) {
    const auto& numbers = headers.Column(static_cast<std::size_t>(headers.IndexOf("NRORCAEVENTO")));
    const auto& sequences = headers.Column(static_cast<std::size_t>(headers.IndexOf("NRSEQORCAEVE")));
    for (std::size_t r = 0; r < headers.RowCount(); ++r) listed.insert(keyText(numbers.Bytes(r), sequences.Bytes(r)));
  }
  vcl::TColumnStore items = readItems(db, where, kept, totals);
  vcl::TColumnStore labour = readLabour(db, where, kept, totals);
  readHallAmounts(db, where, totals);
  vcl::TColumnStore external = readExternalNotes(db, where, kept);
  vcl::TColumnStore internal = readInternalNotes(db, where, kept);

  rpc::Value::Array reply;
  reply.reserve(8);
  reply.push_back(records::packetOf(std::move(headers)));
  reply.push_back(records::packetOf(std::move(items)));
  reply.push_back(records::packetOf(totals.groupTotals()));
  reply.push_back(records::packetOf(totals.optionTotals()));
  reply.push_back(records::packetOf(totals.budgetTotals()));
  reply.push_back(records::packetOf(std::move(labour)));
  reply.push_back(records::packetOf(std::move(external)));
  reply.push_back(records::packetOf(std::move(internal)));
  return rpc::Value(std::move(reply));
}

}  // namespace oreserver

/*
 * Gathers what the checks of an execution find into eight record sets and turns them into the
 * reply. Rows go in through appendRow, which cuts texts to their field sizes. Four of the adding
 * methods first consult one shared set of keys, so a repeated fact adds no second row. Whether the
 * call is blocked is derived from the row counts, so no separate flag has to be kept in step.
 */
#include "execution/Results.h"

#include "records/Packets.h"
#include "server/Records.h"
#include "text/Utf8.h"

namespace oreserver::execution {

// Values match the store's fields by position, so they must come in field order and not outnumber
// the fields.
void appendRow(vcl::TColumnStore& store, const std::vector<vcl::Variant>& values) {
  std::vector<vcl::Variant> cut = values;
  for (std::size_t i = 0; i < cut.size(); ++i) {
    const auto& def = store.Defs()[i];
    // A field without a positive size sets no limit, and values that are not text pass unchanged.
    if (cut[i].IsText() && def.Size > 0) {
      cut[i] = vcl::Variant(text::firstChars(cut[i].TextView(), static_cast<std::size_t>(def.Size)));
    }
  }
  store.AppendRow(cut);
}

Results::Results()
    : errors_(records::executionErrors()),
      withoutDepartment_(records::productsWithoutDepartment()),
      productionOrders_(records::productionOrders()),
      shipped_(records::shippedOrders()),
      pending_(records::pendingBudgets()),
      withoutPrice_(records::productsWithoutPrice()),
      branches_(records::branchErrors()),
      children_(records::childBudgets()) {}

namespace {
// The leading letter keeps the kinds of fact apart in the one set, and the separator keeps ("1",
// "23") distinct from ("12", "3").
std::string tag(char set, std::string_view a, std::string_view b = {}) {
  return std::string(1, set) + std::string(a) + "\x1f" + std::string(b);
}
}  // namespace

void Results::error(std::string_view table, std::string_view code) {
  appendRow(errors_, {vcl::Variant(table), vcl::Variant(code)});
}

void Results::productWithoutDepartment(std::string_view product, std::string_view treeCode, std::string_view name,
                                       std::string_view branch) {
  // The branch is part of the key: a product without department in two branches gives two rows.
  if (!listed_.insert(tag('D', branch, product)).second) return;
  appendRow(withoutDepartment_,
            {vcl::Variant(product), vcl::Variant(treeCode), vcl::Variant(name), vcl::Variant(), vcl::Variant(branch)});
}

void Results::productionOrder(const std::vector<vcl::Variant>& row) { appendRow(productionOrders_, row); }

void Results::shippedOrder(std::string_view message, std::string_view number) {
  appendRow(shipped_, {vcl::Variant(message), vcl::Variant(number)});
}

void Results::productWithoutPrice(std::string_view treeCode, std::string_view name) {
  // Only the tree code counts, so the name given first is the one that stays.
  if (!listed_.insert(tag('P', treeCode)).second) return;
  appendRow(withoutPrice_, {vcl::Variant(treeCode), vcl::Variant(name)});
}

void Results::branchError(std::string_view code, std::string_view branch) {
  if (!listed_.insert(tag('F', code, branch)).second) return;
  appendRow(branches_, {vcl::Variant(code), vcl::Variant(branch)});
}

// Not checked for duplicates: each call adds a row.
void Results::pending(std::string_view number, char departmentKind) {
  appendRow(pending_, {vcl::Variant(number), vcl::Variant(std::string(1, departmentKind))});
}

void Results::childNotExecuted(std::string_view number) {
  if (!listed_.insert(tag('C', number)).second) return;
  appendRow(children_, {vcl::Variant(number)});
}

// Pending budgets, children not executed and budgets without items do not count here, so they
// alone never stop the writes.
bool Results::blocked() const {
  return errors_.RowCount() || withoutDepartment_.RowCount() || productionOrders_.RowCount() || shipped_.RowCount() ||
         withoutPrice_.RowCount() || branches_.RowCount();
}

rpc::Value::Array Results::reply() const {
  return {records::packetOf(errors_),   records::packetOf(withoutDepartment_), records::packetOf(productionOrders_),
          records::packetOf(shipped_),  records::packetOf(pending_),           records::packetOf(withoutPrice_),
          records::packetOf(branches_), records::packetOf(children_),          rpc::Value(allHadItems_)};
}

// The order differs from reply(): pending budgets are element 0 here and element 4 there.
rpc::Value::Array Results::requisitionReply() const {
  return {records::packetOf(pending_), records::packetOf(withoutDepartment_)};
}

}  // namespace oreserver::execution

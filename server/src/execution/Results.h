#pragma once
// The record sets an execution answers, filled as the checks find their facts: which of them block the
// whole call, which only skip a budget, and the reply array the screen reads element by element.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "rpc/Value.h"
#include "toolkit/data/ColumnStore.h"
#include "toolkit/data/Variant.h"

namespace oreserver::execution {

// Appends one row, each text cut to its field's size in characters.
void appendRow(vcl::TColumnStore& store, const std::vector<vcl::Variant>& values);

class Results {
 public:
  Results();

  // Blocking facts: the call executes nothing.
  void error(std::string_view table, std::string_view code);
  void productWithoutDepartment(std::string_view product, std::string_view treeCode, std::string_view name,
                                std::string_view branch);
  void productionOrder(const std::vector<vcl::Variant>& row);  // the fields of records::productionOrders()
  void shippedOrder(std::string_view message, std::string_view number);
  void productWithoutPrice(std::string_view treeCode, std::string_view name);
  void branchError(std::string_view code, std::string_view branch);
  // Skips and information.
  void pending(std::string_view number, char departmentKind);
  void childNotExecuted(std::string_view number);
  void budgetWithoutItems() { allHadItems_ = false; }

  bool blocked() const;
  // The eight record sets and the boolean of element 8.
  rpc::Value::Array reply() const;
  // The two of a requisition: pending budgets, products without department.
  rpc::Value::Array requisitionReply() const;

 private:
  vcl::TColumnStore errors_, withoutDepartment_, productionOrders_, shipped_, pending_, withoutPrice_, branches_,
      children_;
  // Each product, branch or budget is listed once however many budgets bring it.
  std::set<std::string> listed_;
  bool allHadItems_ = true;
};

}  // namespace oreserver::execution

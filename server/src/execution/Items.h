#pragma once
// A budget's items as an execution sees them: each product's departments in the budget's branch by kind,
// and the unit price the order takes (the budget's own, or the price list's).
#include <optional>
#include <string>
#include <vector>

#include "db/Connection.h"
#include "execution/Arguments.h"

namespace oreserver::execution {

struct Item {
  std::string number, product, treeCode, name;
  double quantity = 0, price = 0, discount = 0, surcharge = 0;
  std::string productionDepartment, materialsDepartment;  // the first of the kind, empty when none
  bool hasDepartment = false;                              // of any kind, services included

  // The department this way orders the item from; empty when the item is not this way's.
  const std::string& department(Way way) const {
    return way == Way::Production ? productionDepartment : materialsDepartment;
  }
};

std::vector<Item> readItems(db::Connection& db, const BudgetKey& key);

// The price of the product in the list; none when the list has no price for it.
std::optional<double> listPrice(db::Connection& db, const std::string& list, const std::string& product);

// Rounded to cents, half away from zero.
double cents(double value);

}  // namespace oreserver::execution

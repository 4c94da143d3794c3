#pragma once
// A budget's items as an execution sees them: each product's departments in the budget's branch by kind,
// and the unit price the order takes (the budget's own, or the price list's).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "execution/Arguments.h"
#include "execution/Statements.h"

namespace oreserver::execution {

// The departments of the products of one branch (PRODDEPTO), read once per branch.
class Departments {
 public:
  struct Of {
    std::string production, materials;  // the lowest code of the kind, empty when none
  };
  Departments(Statements& statements, const std::string& branch);
  // Null for a product without any department in the branch (services count).
  const Of* find(const std::string& product) const;

 private:
  std::map<std::string, Of> products_;
};

struct Item {
  std::string number, product, treeCode, name;
  double quantity = 0, price = 0, discount = 0, surcharge = 0;
  std::string productionDepartment, materialsDepartment;
  bool hasDepartment = false;  // of any kind, services included

  // The department this way orders the item from; empty when the item is not this way's.
  const std::string& department(Way way) const {
    return way == Way::Production ? productionDepartment : materialsDepartment;
  }
};

std::vector<Item> readItems(Statements& statements, const BudgetKey& key, const Departments& departments);

// The price of the product in the list; none when the list has no price for it.
std::optional<double> listPrice(Statements& statements, const std::string& list, const std::string& product);

// Rounded to cents, half away from zero.
double cents(double value);

}  // namespace oreserver::execution

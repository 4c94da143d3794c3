#pragma once
// The budgets of the demo that reach every outcome of an execution, one budget per outcome, made
// before the generated ones so that their keys are known (docs/ore-admin.md lists them). Each says in
// its title what executing it shows.
#include <vector>

namespace oreadmin::demo {

// What the budget orders.
enum class Goods {
  Kitchen,            // products of the kitchen, the bakery and the bar (production), all also in stock
  Stock,              // drinks and tableware supplied by stock (materials)
  Services,           // decoration only: services, nothing to order
  WithoutDepartment,  // the kitchen's products and one without a department in the branch
  WithoutPrice,       // the kitchen's products and one not in the price list
};

// The original's execution before the demo begins, and the state of its order.
enum class Before {
  Nothing,
  OpenOrder,         // by production; the order open, no production order, nothing shipped
  ShippedOrder,      // by production; the order shipped
  ProductionOrders,  // by production; its production orders open
  Withdrawals,       // by materials; stock withdrawn for it
};

enum class Amendment {
  None,
  Increases,       // "01" on the same day with more of some items
  SameQuantities,  // "01" on the same day with the original's items
  NotExecuted,     // "01" on the same day, while the original is not executed either
};

struct Outcome {
  const char* branch;
  const char* title;
  Goods goods;
  bool newClient = false;
  Before before = Before::Nothing;
  Amendment amendment = Amendment::None;
};

const std::vector<Outcome>& outcomes();
// Tree codes of the products each kind of goods orders.
const std::vector<const char*>& productsOf(Goods goods);

}  // namespace oreadmin::demo

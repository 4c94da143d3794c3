#pragma once
// The orders that executions of a budget number already wrote one way (the original's, and those of
// the amendments executed since), and how far they went: that decides what executing an amendment does.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "execution/Arguments.h"
#include "execution/Items.h"
#include "execution/Statements.h"
#include "toolkit/data/Variant.h"

namespace oreserver::execution {

// What the orders' state lets an amendment do; the first that applies wins, in this order.
enum class OrderState {
  None,              // nothing ordered this way: the amendment is executed as a budget of its own
  Shipped,           // a new order with only the increases ("E")
  ProductionOrders,  // the same ("O")
  Withdrawals,       // the same ("R")
  Open,              // the original order is altered in place
};

// The code PEDIDO.IDMOTPEDORIG keeps for an order of increases made in that state.
char reasonCode(OrderState state);

struct ExistingOrders {
  std::string originalOrder;              // the first order (the original's)
  std::map<std::string, double> ordered;  // per product, over every order
  std::set<std::string> shippedProducts;
  OrderState state = OrderState::None;
};

// The orders of the branch and number of that way, cancelled ones left out.
ExistingOrders readExistingOrders(Statements& statements, const std::string& branch, const std::string& number,
                                  Way way);

// The quantity the budget wants of each product this way.
std::map<std::string, double> wantedPerProduct(const std::vector<Item>& items, Way way);

// The products whose wanted quantity is above (increases) what was ordered.
std::map<std::string, double> increases(const std::map<std::string, double>& wanted, const ExistingOrders& orders);
std::vector<std::string> decreases(const std::map<std::string, double>& wanted, const ExistingOrders& orders);

// The open production orders of the budget number for a product or its components, as rows of
// records::productionOrders().
std::vector<std::vector<vcl::Variant>> openProductionOrders(Statements& statements, const std::string& branch,
                                                            const std::string& number, const std::string& product);

}  // namespace oreserver::execution

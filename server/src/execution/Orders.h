#pragma once
// Orders and their items as an execution writes them: a new order of a budget, a new order with only the
// increases of an amendment, or the original order altered in place to the amendment's quantities.
#include <string>
#include <vector>

#include "execution/Arguments.h"
#include "execution/Statements.h"

namespace oreserver::execution {

struct OrderLine {
  std::string product, treeCode, name, department, budgetItem;
  double quantity = 0, price = 0, discount = 0, surcharge = 0;
  double value() const;  // quantity x price - discount + surcharge, in cents
};

struct OrderHeader {
  BudgetKey key;
  Way way = Way::Production;
  double eventDate = 0, moment = 0;
  std::string client, seller, operationType, series, entryKind, paymentMode, operatorCode, processingBranch;
  std::string originalOrder;  // for an order of increases
  char reason = ' ';          // why the original was not altered (PEDIDO.IDMOTPEDORIG)
};

// Writes the order and its items, numbered from NUMERADOR; returns its number.
class Numbers;
std::string writeOrder(Statements& statements, Numbers& numbers, const OrderHeader& header,
                       const std::vector<OrderLine>& lines);
// Replaces the items of the order by the lines; the delivery date and total follow.
void alterOrder(Statements& statements, const std::string& branch, const std::string& number, double eventDate,
                const std::vector<OrderLine>& lines);

}  // namespace oreserver::execution

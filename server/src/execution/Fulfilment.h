#pragma once
// What an order sets in motion: production orders (way P) for the kitchens, one per department of the
// order, or stock withdrawals (way M), one per order listing each product once. By composition, each
// product is replaced by its components, quantities multiplied out; gathered, the production orders of
// all the orders of one event day share one number per department (a kitchen cooks a day's events
// together), each order's components being its sub-orders.
#include <map>
#include <string>
#include <vector>

#include "execution/Arguments.h"
#include "execution/Numbering.h"
#include "execution/Orders.h"
#include "execution/Statements.h"

namespace oreserver::execution {

enum class Breakdown { Products, Components, GatheredComponents };

class Fulfilment {
 public:
  Fulfilment(Numbers& numbers, Way way, Breakdown breakdown, std::string operatorCode, double moment)
      : numbers_(numbers), way_(way), breakdown_(breakdown), operator_(std::move(operatorCode)), moment_(moment) {}

  // Writes the production orders or withdrawals of an order just written or altered; gathered ones wait
  // for finish(), when every order of the day is known.
  void fulfil(Statements& statements, const BudgetKey& budget, const std::string& order, double eventDate,
              const std::vector<OrderLine>& lines);
  void finish(Statements& statements);

 private:
  struct Need {
    BudgetKey budget;
    std::string order, department, product;
    double quantity = 0;
    std::string group;  // the production order it goes into, with the department
  };
  // One row to write: the needs of the same product of the same order summed, and the index of the
  // production order or withdrawal (among those of this write) it goes into.
  struct Row {
    const Need* need;
    double quantity;
    std::size_t document;
    char subOrder;
  };
  const std::vector<std::pair<std::string, double>>& composition(Statements& statements, const std::string& product);
  void write(Statements& statements);
  std::vector<Row> rows() const;

  Numbers& numbers_;
  Way way_;
  Breakdown breakdown_;
  std::string operator_;
  double moment_;
  std::vector<Need> needs_;
  std::map<std::string, std::vector<std::pair<std::string, double>>> compositions_;
};

}  // namespace oreserver::execution

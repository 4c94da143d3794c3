#pragma once
// Generated rows with the layout of the screen's budget items (cdsItemOrcaEven): so many budgets of
// 50 items each, in budget order, as the application server sends them.

#include <cstddef>
#include <string>

#include "toolkit/data/Packet.h"
#include "toolkit/data/TClientDataSet.h"

namespace bench {

constexpr int kItemsPerBudget = 50;

std::vector<vcl::TColumnDef> ItemFields();
// Defines the item fields, with the calculated line total, on a dataset.
void DefineItems(vcl::TDataSet& ds);
vcl::TPacketContent GenerateItems(int budgets);
std::string BudgetNumber(int budget);  // "0000000001" ...
std::string BudgetFilter(int budget);  // the detail step's filter for that budget, sequence "00"

}  // namespace bench

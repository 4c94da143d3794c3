#pragma once
// Generated rows with the layout of the screen's budget items (cdsItemOrcaEven): so many budgets of
// 50 items each, in budget order, as the application server sends them.

#include <cstddef>
#include <memory>
#include <vector>
#include <string>

#include "toolkit/data/Packet.h"
#include "toolkit/data/TClientDataSet.h"

namespace bench {

constexpr int kItemsPerBudget = 50;

std::vector<vcl::TColumnDef> ItemFields();
// Defines the item fields, with the calculated line total, on a dataset.
void DefineItems(vcl::TDataSet& ds);
vcl::TPacketContent GenerateItems(int budgets);
// The items of 40,000 budgets (2,000,000 rows), generated once, and their packet.
const vcl::TPacketContent& LargeItems();
const std::shared_ptr<const vcl::DataPacket>& LargeItemsPacket();
// The rows cut into packets of `rowsPerPart` rows (the last one shorter), in order, as a server sends a
// record set in parts.
std::vector<std::shared_ptr<const vcl::DataPacket>> PacketParts(const vcl::TColumnStore& rows, std::size_t rowsPerPart);
std::string BudgetNumber(int budget);  // "0000000001" ...
std::string BudgetFilter(int budget);  // the detail step's filter for that budget, sequence "00"

}  // namespace bench

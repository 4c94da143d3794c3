#pragma once
// What the proofs of the execution share: the calls as the screen makes them, and what the database
// holds of one budget's execution one way.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/Execution.h"

namespace db {
class Connection;
}

namespace servertest {

using support::executionArguments;
using support::markedHeaders;

// One budget, one way, as the database holds it.
struct WayState {
  std::string status;                 // the budget's IDSITUORCEVE
  std::int64_t orders = 0;            // PEDIDO rows of the budget of this way
  std::int64_t orderItems = 0;        // their ITEMPEDIDO rows
  std::int64_t productionOrders = 0;  // ORDEMPROD rows of those orders
  std::int64_t withdrawals = 0;       // RETIRADAEST rows of those orders
  std::int64_t requisitions = 0;      // REQUISICAO rows of the budget (whatever the way)
  std::int64_t logRows = 0;           // EXECORCAEVE rows of this way
  std::string loggedOperator;         // CDOPERADOR of the log row
  std::string loggedOrder;            // NRPEDIDO of the log row
};
WayState wayState(db::Connection& db, std::string_view branch, std::string_view number, std::string_view sequence,
                  std::string_view way);

// Texts of a database's own messages, which must never reach an operator.
bool looksLikeADatabaseMessage(std::string_view text);

}  // namespace servertest

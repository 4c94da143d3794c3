#pragma once
// Numbers of orders, production orders, withdrawals and requisitions: the next of NUMERADOR for the
// branch and series, taken inside the caller's transaction. The row stays locked until that transaction
// ends, so two executions never take the same number, and a rolled-back execution consumes none.
#include <string>

#include "db/Connection.h"

namespace oreserver::execution {

inline constexpr const char* kOrderSeries = "PEDIDO";
inline constexpr const char* kProductionSeries = "ORDEMPROD";
inline constexpr const char* kWithdrawalSeries = "RETIRADA";
inline constexpr const char* kRequisitionSeries = "REQUISICAO";

// Ten digits with leading zeros ("0000000003").
std::string nextNumber(db::Connection& db, const std::string& branch, const char* series);

}  // namespace oreserver::execution

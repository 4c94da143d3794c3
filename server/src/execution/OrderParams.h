#pragma once
// What a branch's orders take from its order parameters and the execution parameters, checked once per
// branch before any budget: a missing parameter fails the whole call with a server parameter message
// ("N_PARAM_PED|0003"), which the screen shows through its catalogue.
#include <string>

#include "db/Connection.h"

namespace oreserver::execution {

struct OrderParams {
  std::string operationType, series, entryKind;
  std::string defaultClient, defaultPaymentMode;  // may be empty: needed only by some budgets
  bool pricesFromList = false;
  std::string priceList;  // the execution parameters' list, when they name one for every budget
  bool hasExpeditionCost = false;
};

// Throws Refusal "N_PARAM_PED|<branch>", "N_PARAM_TIPOOPER", "N_PARAM_SERIE|<branch>",
// "N_PARAM_IDLANCPED|<branch>" or "N_PARAM_IDTABPRECO|<branch>".
OrderParams readOrderParams(db::Connection& db, const std::string& branch);

}  // namespace oreserver::execution

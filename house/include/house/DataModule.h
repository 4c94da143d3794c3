#pragma once
// The local database every screen reads its reference tables from (branches, sellers, clients, products)
// and where the filter dialogs keep their saved options. One connection for the user-interface thread,
// opened on first use from the URL of the operator's context (OperatorContext::databaseUrl).
#include <string>

#include "db/Connection.h"

namespace house {

db::Connection& dtmDBGeral();

// Drops the connection (and what was read through it, such as the product tree's levels); the next
// dtmDBGeral() opens the context's URL again (after the context changed to another database).
void closeLocalDatabase();

}  // namespace house

#pragma once
// The record layouts the server's replies fill: field names, kinds, sizes and update flags exactly as
// the screen's records declare them. Every method and every test takes its fields from here. Fields the
// screen calculates itself (DSCLIENTEORCA, DSORCAEVEN, VRTOTALITEM) do not travel.
#include <vector>

#include "toolkit/data/FieldTypes.h"

namespace oreserver::records {

using Layout = std::vector<vcl::TColumnDef>;

const Layout& budgetHeader();    // GetOrcaEvento element 0
const Layout& budgetItems();     // element 1
const Layout& groupTotals();     // element 2
const Layout& optionTotals();    // element 3
const Layout& budgetTotals();    // element 4, and GetGeral
const Layout& labour();          // element 5
const Layout& externalNotes();   // element 6
const Layout& internalNotes();   // element 7
const Layout& halls();           // GetSalaoEven
const Layout& executionParams(); // getParamOrcaEve
const Layout& originalBudget();  // GetOrcaOrig
const Layout& orderParams();     // GetTpOperPed

}  // namespace oreserver::records

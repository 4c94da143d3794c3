#pragma once
// The record layouts the server's replies fill: field names, kinds, sizes and update flags exactly as
// the screen's records declare them. Every method and every test takes its fields from here. Fields the
// screen calculates itself (DSCLIENTEORCA, DSORCAEVEN, VRTOTALITEM) do not travel.
#include <vector>

#include "toolkit/data/FieldTypes.h"

namespace oreserver::records {

using Layout = std::vector<vcl::TColumnDef>;

const Layout& budgetHeader();     // GetOrcaEvento element 0
const Layout& budgetItems();      // element 1
const Layout& groupTotals();      // element 2
const Layout& optionTotals();     // element 3
const Layout& budgetTotals();     // element 4, and GetGeral
const Layout& labour();           // element 5
const Layout& externalNotes();    // element 6
const Layout& internalNotes();    // element 7
const Layout& halls();            // GetSalaoEven
const Layout& executionParams();  // getParamOrcaEve
const Layout& originalBudget();   // GetOrcaOrig
const Layout& orderParams();      // GetTpOperPed

// What an execution answers (elements 0 to 7 of FecharOrca, ExecOrcaComposicao, ExecOrcaComposicaoMat and
// SimulaExecOrca; GeraReqOrcaEve answers pendingBudgets and productsWithoutDepartment).
const Layout& executionErrors();            // 0 cdsErro
const Layout& productsWithoutDepartment();  // 1 cdsProdSemDep
const Layout& productionOrders();           // 2 cdsPedidoOp, and GetPedidoOp
const Layout& shippedOrders();              // 3 cdsMsgPedExp
const Layout& pendingBudgets();             // 4 cdsOrcaPendente
const Layout& productsWithoutPrice();       // 5 cdsErroProd
const Layout& branchErrors();               // 6 cdsErroFil
const Layout& childBudgets();               // 7 cdsVerifOrcaExec
const Layout& increasedItems();             // GetExpItemNeg, GetOPItemNeg, GetMatprimaItemNeg
const Layout& newOrder();                   // GetExibeNovoPed, GetExibpedOP, GetExibeMatPrima, GetPed
const Layout& orderLines();                 // element 9 of SimulaExecOrca
const Layout& executionLog();               // GetExecOrca

}  // namespace oreserver::records

#pragma once
// The fields of the records an execution fills from the server, in field order: the result record sets
// that are reported to the operator, and the check records the execution reads in their first row.
#include "budgetlist/FieldDecl.h"

namespace ore02900 {

// Result record sets, in the order of the execution's result array.
FieldDecls ErroFields();           // cdsErro, element 0
FieldDecls ProdSemDepFields();     // cdsProdSemDep, element 1
FieldDecls PedidoOpFields();       // cdsPedidoOp, element 2
FieldDecls MsgPedExpFields();      // cdsMsgPedExp, element 3
FieldDecls OrcaPendenteFields();   // cdsOrcaPendente, element 4
FieldDecls ErroProdFields();       // cdsErroProd, element 5
FieldDecls ErroFilFields();        // cdsErroFil, element 6
FieldDecls VerifOrcaExecFields();  // cdsVerifOrcaExec, element 7

// Check records.
FieldDecls ItemNegFields();          // cdsExpItemNeg, cdsOpItemNeg, cdsMatprimaItemNeg
FieldDecls TpOperPedFields();        // cdsTpOperPed
FieldDecls PedidoNovoFields();       // cdsExibeNovoPed, cdsExibePedOP, cdsExibeMatPrima, cdsPed
FieldDecls VerifcaOrcaOrigFields();  // cdsVerifcaOrcaOrig

// What a simulation would order, and the executions of a budget.
FieldDecls PedidoSimuladoFields();  // cdsPedidoSimulado, element 9 of SimulaExecOrca
FieldDecls HistoricoExecFields();   // cdsHistoricoExec, GetExecOrca

}  // namespace ore02900

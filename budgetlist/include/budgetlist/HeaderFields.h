#pragma once
// The fields of the budget header record cdsOrcaEvento, in field order.
#include "budgetlist/FieldDecl.h"

namespace ore02900 {

FieldDecls OrcaEventoFields();

}  // namespace ore02900

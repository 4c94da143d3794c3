#pragma once
// The fields of the budget header record cdsOrcaEvento, in field order.
#include "budgetlist/FieldSpec.h"

namespace ore02900 {

FieldSpecs OrcaEventoFields();

}  // namespace ore02900

#pragma once
// The fields of the detail records of a budget, in field order. Items, totals, labour and notes hold the
// rows of every listed budget; halls, parameters and the new client's address are single-budget records.
#include "budgetlist/FieldSpec.h"

namespace ore02900 {

FieldSpecs ItemOrcaEvenFields();   // cdsItemOrcaEven
FieldSpecs TotalGrupoFields();     // cdsTotalGrupo
FieldSpecs TotalOpcaoFields();     // cdsTotalOpcao
FieldSpecs TotalOrcaFields();      // cdsTotalOrca
FieldSpecs ItMaoObraFields();      // cdsItMaoObra
FieldSpecs ObsExtOrcaEvFields();   // cdsObsExtOrcaEv
FieldSpecs ObsIntOrcaEvFields();   // cdsObsIntOrcaEv
FieldSpecs SalaoEvenFields();      // cdsSalaoEven
FieldSpecs ParamOrcaEveFields();   // cdsParamOrcaEve
FieldSpecs EndeNovoClieFields();   // cdsEndeNovoClie

inline constexpr const char* kFmtValor = "#,##0.00";
inline constexpr const char* kFmtQuantidade = "#,##0.000";

}  // namespace ore02900

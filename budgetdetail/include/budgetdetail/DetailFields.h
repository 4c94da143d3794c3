#pragma once
// The fields of the detail records of a budget, in field order. Items, totals, labour and notes hold the
// rows of every listed budget; halls, parameters and the new client's address are single-budget records.
#include "budgetlist/FieldDecl.h"

namespace ore02900 {

FieldDecls ItemOrcaEvenFields();  // cdsItemOrcaEven
FieldDecls TotalGrupoFields();    // cdsTotalGrupo
FieldDecls TotalOpcaoFields();    // cdsTotalOpcao
FieldDecls TotalOrcaFields();     // cdsTotalOrca
FieldDecls ItMaoObraFields();     // cdsItMaoObra
FieldDecls ObsExtOrcaEvFields();  // cdsObsExtOrcaEv
FieldDecls ObsIntOrcaEvFields();  // cdsObsIntOrcaEv
FieldDecls SalaoEvenFields();     // cdsSalaoEven
FieldDecls ParamOrcaEveFields();  // cdsParamOrcaEve
FieldDecls EndeNovoClieFields();  // cdsEndeNovoClie

inline constexpr const char* kFmtValor = "#,##0.00";
inline constexpr const char* kFmtQuantidade = "#,##0.000";

}  // namespace ore02900

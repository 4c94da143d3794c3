#pragma once
// The screens' message catalogues as data: rows "KEY|Text", each text exactly as the operator reads it
// (trailing blanks are part of a text). The screens load them into their TMessages component.
#include <string>
#include <vector>

namespace ore02900 {

// TfrmExecOrc, "Execução do Orçamento": branch messages, budget status texts, hall booking texts, and the
// execution's rows.
const std::vector<std::string>& ExecOrcRows();

// The execution's rows of TfrmExecOrc's catalogue (ExecOrcRows holds them too): preconditions, questions,
// report messages, information boxes, server parameter messages and the error codes of result records.
const std::vector<std::string>& ExecucaoRows();

// TfrmFiltroFechaOrca, "Filtro de Execução": search captions and the confirm's messages.
const std::vector<std::string>& FiltroFechaOrcaRows();

}  // namespace ore02900

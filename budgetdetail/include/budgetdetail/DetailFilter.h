#pragma once
// The filter that narrows a detail record to the current budget. One list holds one branch, so number
// and sequence are enough. The values are quoted with their quotes doubled: whatever a budget number
// holds, it stays a value and never becomes part of the expression.
#include <string>
#include <string_view>

namespace ore02900 {

// NRORCAEVENTO = '0000000123' AND NRSEQORCAEVE = '00'
std::string FiltroDetalhe(std::string_view nrOrcaEvento, std::string_view nrSeqOrcaEve);

// 'text' with every quote inside doubled.
std::string Citado(std::string_view text);

}  // namespace ore02900

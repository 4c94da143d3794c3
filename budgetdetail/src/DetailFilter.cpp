/*
 * Builds the filter from two values, each passed through Citado first; an inner quote is written
 * twice, so a'b becomes 'a''b'.
 */
#include "budgetdetail/DetailFilter.h"

namespace ore02900 {

std::string Citado(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

std::string FiltroDetalhe(std::string_view nrOrcaEvento, std::string_view nrSeqOrcaEve) {
  return "NRORCAEVENTO = " + Citado(nrOrcaEvento) + " AND NRSEQORCAEVE = " + Citado(nrSeqOrcaEve);
}

}  // namespace ore02900

/*
 * Turns a row's mark and status codes into the next mark, the image to show and a highlight flag;
 * the functions keep no state.
 */
#include "budgetlist/Marks.h"

namespace ore02900 {

// Any code other than kMarcado becomes marked and counts +1.
Alternancia AlternaMarca(std::string_view idMarcado) {
  if (idMarcado == kMarcado) return {kDesmarcado, -1};
  return {kMarcado, +1};
}

ImagemMarca ImagemDe(std::string_view idMarcado) {
  if (idMarcado == kMarcado) return ImagemMarca::Check;
  if (idMarcado == kDesmarcado) return ImagemMarca::Uncheck;
  if (idMarcado.empty()) return ImagemMarca::Descheck;
  return ImagemMarca::Nenhuma;
}

bool DestacaSituacao(std::string_view idSituOrcEve) { return idSituOrcEve == "2"; }

}  // namespace ore02900

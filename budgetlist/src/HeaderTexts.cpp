/*
 * Builds the client name and caption shown for a budget, counting characters rather than bytes.
 */
#include "budgetlist/HeaderTexts.h"

namespace ore02900 {

std::string ClienteOrca(std::string_view idSitCliOrEv, std::string_view nmFantClie, std::string_view nmClieOrcEve) {
  return std::string(idSitCliOrEv == "C" ? nmFantClie : nmClieOrcEve);
}

std::string CaptionOrca(std::string_view nrOrcaEvento, std::string_view cliente) {
  std::string caption(nrOrcaEvento);
  caption += " - ";
  caption += cliente;
  return PrimeirosCaracteres(caption, kTamCaption);
}

std::string PrimeirosCaracteres(std::string_view text, int n) {
  std::size_t i = 0;
  int seen = 0;
  for (; i < text.size(); ++i) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. With n = 1, "éa" stops
    // at byte 2, keeping both bytes of "é".
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (seen == n) break;
      ++seen;
    }
  }
  return std::string(text.substr(0, i));
}

}  // namespace ore02900

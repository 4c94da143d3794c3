/*
 * Holds the filter that the dialog loads when shown and replaces on confirm, and builds its
 * situation digits.
 */
#include "filter/TFiltro.h"

#include <algorithm>

namespace ore02900 {

TFiltro Filtro;

std::string SituacaoDe(bool fechado, bool execProd, bool execMate) {
  std::string s;
  if (fechado) s += '3';
  if (execProd) s += '4';
  if (execMate) s += '5';
  return s;
}

// Codes are joined by '_', so "A_B" gives 2; an empty list still gives 1.
int ContaChecked(const std::string& lista) { return static_cast<int>(std::count(lista.begin(), lista.end(), '_')) + 1; }

}  // namespace ore02900

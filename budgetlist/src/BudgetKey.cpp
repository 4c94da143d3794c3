/*
 * Compares keys part by part, and all three parts must match.
 */
#include "budgetlist/BudgetKey.h"

#include <algorithm>

namespace ore02900 {
namespace {

// Bytes outside A to Z, accented letters included, pass unchanged and must match exactly.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool MesmoTexto(std::string_view a, std::string_view b) {
  // Passing both ends makes texts of different length unequal.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return lower(x) == lower(y); });
}

bool MesmaChave(const ChaveOrca& a, const ChaveOrca& b) {
  return MesmoTexto(a.CdFilial, b.CdFilial) && MesmoTexto(a.NrOrcaEvento, b.NrOrcaEvento) &&
         MesmoTexto(a.NrSeqOrcaEve, b.NrSeqOrcaEve);
}

}  // namespace ore02900

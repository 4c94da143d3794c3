#pragma once
// The items page's figures: the line total of an item, the eight totals of the current budget, the
// value per guest, and the display text of a hall's booking status.
#include <string>
#include <string_view>

namespace ore02900 {

// Discount and surcharge are amounts of the line, not rates; no rounding.
double TotalItem(double qtItem, double vrItem, double vrDesc, double vrAcre);

// Only a budget's first sequence ("00") with guests has a value per guest.
double VrPorPessoa(double vrTotal, double qtConvidados, std::string_view nrSeqOrcaEve);

struct TotaisOrca {
  double Item = 0, Mao = 0, Salao = 0, Desc = 0, Acre = 0, Liquido = 0, Total = 0;
};

struct LinhaTotalOrca {
  double VrTotaItem = 0, VrTotalMao = 0, VrSalaOrcEve = 0, VrDesconto = 0, VrAcrecimo = 0, VrTotalLiq = 0,
         VrTotalOrEv = 0;
};

// The figures shown for a totals row (all zero when the budget has none). Only the items total is
// rounded here: the others are the server's and are shown as received.
TotaisOrca TotaisDe(const LinhaTotalOrca& linha);

// Catalogue key of a hall's booking status: "A" or "R" in either case, else none (empty).
std::string ChaveSituacaoSalao(std::string_view idSitAgenSal);

}  // namespace ore02900

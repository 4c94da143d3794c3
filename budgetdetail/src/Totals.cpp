/*
 * Works out budget amounts and normalises a status code, with no dataset or control involved.
 * TotaisDe rounds the item total to 2 places and copies the other amounts unchanged.
 */
#include "budgetdetail/Totals.h"

#include "house/RoundDec.h"

namespace ore02900 {

// Discount and surcharge apply to the whole line, not to each unit: 3 x 10 - 5 + 2 = 27.
double TotalItem(double qtItem, double vrItem, double vrDesc, double vrAcre) {
  return (qtItem * vrItem) - vrDesc + vrAcre;
}

double VrPorPessoa(double vrTotal, double qtConvidados, std::string_view nrSeqOrcaEve) {
  // The zero test prevents a division by zero.
  if (qtConvidados != 0 && nrSeqOrcaEve == "00") return vrTotal / qtConvidados;
  return 0;
}

TotaisOrca TotaisDe(const LinhaTotalOrca& l) {
  TotaisOrca t;
  t.Item = house::RoundDec(2, l.VrTotaItem);
  t.Mao = l.VrTotalMao;
  t.Salao = l.VrSalaOrcEve;
  t.Desc = l.VrDesconto;
  t.Acre = l.VrAcrecimo;
  t.Liquido = l.VrTotalLiq;
  t.Total = l.VrTotalOrEv;
  return t;
}

std::string ChaveSituacaoSalao(std::string_view idSitAgenSal) {
  if (idSitAgenSal == "A" || idSitAgenSal == "a") return "A";
  if (idSitAgenSal == "R" || idSitAgenSal == "r") return "R";
  return {};
}

}  // namespace ore02900

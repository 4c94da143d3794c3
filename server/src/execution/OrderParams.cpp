#include "execution/OrderParams.h"

#include "methods/Errors.h"

namespace oreserver::execution {

OrderParams readOrderParams(db::Connection& db, const std::string& branch) {
  OrderParams p;
  db::Statement s = db.prepare(
      "SELECT IDOBRTPOPPED, CDTIPOOPER, CDSERIEPED, IDLANCPED, IDTABPRECO, CDCLIPADRAO, CDMODPGTOPAD"
      " FROM PARAMPEDIDO WHERE CDFILIAL = ?");
  s.bind(1, branch);
  if (!s.next()) throw parameterRefusal("N_PARAM_PED", branch);
  p.operationType = s.getString(1);
  if (s.getText(0) == "S" && p.operationType.empty()) throw parameterRefusal("N_PARAM_TIPOOPER");
  p.series = s.getString(2);
  if (p.series.empty()) throw parameterRefusal("N_PARAM_SERIE", branch);
  p.entryKind = s.getString(3);
  if (p.entryKind.empty()) throw parameterRefusal("N_PARAM_IDLANCPED", branch);
  const std::string priceSource = s.getString(4);
  if (priceSource != "O" && priceSource != "T") throw parameterRefusal("N_PARAM_IDTABPRECO", branch);
  p.defaultClient = s.getString(5);
  p.defaultPaymentMode = s.getString(6);

  // The execution parameters can put every budget on their price list ("C"); otherwise the branch says
  // whether its orders take the budget's prices or the budget's own price list.
  db::Statement e = db.prepare("SELECT IDORIGPRUNITORE, CDPBASEITEM FROM PARAMORCAEVE WHERE CDPARAMORCA = 1");
  if (e.next() && e.getText(0) == "C") {
    p.pricesFromList = true;
    p.priceList = e.getString(1);
  } else {
    p.pricesFromList = priceSource == "T";
  }

  db::Statement x = db.prepare("SELECT IDCUSEXP FROM PARAMEXPED WHERE CDFILIAL = ?");
  x.bind(1, branch);
  p.hasExpeditionCost = x.next() && !x.getText(0).empty();
  return p;
}

}  // namespace oreserver::execution

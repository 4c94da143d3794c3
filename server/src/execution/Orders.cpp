#include "execution/Orders.h"

#include <cstdio>

#include "execution/Items.h"
#include "execution/Numbering.h"

namespace oreserver::execution {

namespace {

double total(const std::vector<OrderLine>& lines) {
  double sum = 0;
  for (const OrderLine& l : lines) sum += l.value();
  return cents(sum);
}

void writeItems(db::Connection& db, const std::string& branch, const std::string& number,
                const std::vector<OrderLine>& lines) {
  db::Statement s = db.prepare(
      "INSERT INTO ITEMPEDIDO (CDFILIAL, NRPEDIDO, NRITEMPEDIDO, CDPRODUTO, QTITEMPEDIDO, VRUNITPEDIDO, VRDESCITPED,"
      " VRACREITPED, QTEXPEDIDA, CDDEPTO, NRITEMORCEVE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)");
  int n = 0;
  for (const OrderLine& l : lines) {
    char item[16];
    std::snprintf(item, sizeof item, "%03d", ++n);
    s.bindAll(branch, number, item, l.product, l.quantity, l.price, l.discount, l.surcharge, l.department,
              l.budgetItem);
    s.exec();
  }
}

const char* orNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

double OrderLine::value() const { return cents(quantity * price - discount + surcharge); }

std::string writeOrder(db::Connection& db, const OrderHeader& h, const std::vector<OrderLine>& lines) {
  const std::string number = nextNumber(db, h.key.branch, kOrderSeries);
  const std::string reason = h.reason == ' ' ? std::string() : std::string(1, h.reason);
  db.prepare(
        "INSERT INTO PEDIDO (CDFILIAL, NRPEDIDO, NRORCAEVENTO, NRSEQORCAEVE, IDTIPOPEDIDO, IDSITUPEDIDO, CDCLIENTE,"
        " CDVENDEDOR, CDTIPOOPER, DTPEDIDO, DTENTREGA, NRPEDIORIG, CDOPERADOR, CDFILIPROC, VRTOTALPED, CDSERIEPED,"
        " IDLANCPED, CDMODPGTO, IDMOTPEDORIG) VALUES (?, ?, ?, ?, ?, 'A', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bindAll(h.key.branch, number, h.key.number, h.key.sequence, std::string(1, static_cast<char>(h.way)),
               orNull(h.client), orNull(h.seller), orNull(h.operationType), h.moment, h.eventDate,
               orNull(h.originalOrder), h.operatorCode, orNull(h.processingBranch), total(lines), h.series,
               h.entryKind, orNull(h.paymentMode), orNull(reason))
      .exec();
  writeItems(db, h.key.branch, number, lines);
  return number;
}

void alterOrder(db::Connection& db, const std::string& branch, const std::string& number, double eventDate,
                const std::vector<OrderLine>& lines) {
  db.exec("DELETE FROM ITEMPEDIDO WHERE CDFILIAL = ? AND NRPEDIDO = ?", branch, number);
  writeItems(db, branch, number, lines);
  db.exec("UPDATE PEDIDO SET DTENTREGA = ?, VRTOTALPED = ? WHERE CDFILIAL = ? AND NRPEDIDO = ?", eventDate,
          total(lines), branch, number);
}

}  // namespace oreserver::execution

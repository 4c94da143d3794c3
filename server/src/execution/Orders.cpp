/*
 * Writes orders and their items, either new or in place of an existing order's items. Both paths
 * share writeItems() and total(), so item numbering and rounding are the same. writeOrder() draws
 * its number from Numbers, whose store() is left to the caller.
 */
#include "execution/Orders.h"

#include <cstdio>

#include "execution/Items.h"
#include "execution/Numbering.h"

namespace oreserver::execution {

namespace {

// Adds line values already rounded, so the total matches the lines: three lines of 0.333 give
// 0.99, not 1.00. The last rounding removes binary drift from the sum.
double total(const std::vector<OrderLine>& lines) {
  double sum = 0;
  for (const OrderLine& l : lines) sum += l.value();
  return cents(sum);
}

// Items are numbered from 001 in the order of the lines, and the shipped quantity starts at 0.
void writeItems(Statements& statements, const std::string& branch, const std::string& number,
                const std::vector<OrderLine>& lines) {
  insertRows(statements,
             "INSERT INTO ITEMPEDIDO (CDFILIAL, NRPEDIDO, NRITEMPEDIDO, CDPRODUTO, QTITEMPEDIDO, VRUNITPEDIDO,"
             " VRDESCITPED, VRACREITPED, QTEXPEDIDA, CDDEPTO, NRITEMORCEVE) VALUES",
             "?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?", lines.size(), [&](Binder& b, std::size_t i) {
               const OrderLine& l = lines[i];
               char item[24];
               std::snprintf(item, sizeof item, "%03zu", i + 1);
               b.add(branch, number, item, l.product, l.quantity, l.price, l.discount, l.surcharge, l.department,
                     l.budgetItem);
             });
}

// The pointer is into the text itself, which must outlive the binding; a temporary string would
// not do outside the same expression.
const char* orNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

// Discount and surcharge apply to the whole line, not per unit: 3 x 2.50 - 0.50 + 0.25 is 7.25.
double OrderLine::value() const { return cents(quantity * price - discount + surcharge); }

std::string writeOrder(Statements& statements, Numbers& numbers, const OrderHeader& h,
                       const std::vector<OrderLine>& lines) {
  const std::string number = numbers.next(h.key.branch, kOrderSeries);
  // A blank reason becomes empty text, so that orNull() gives a null.
  const std::string reason = h.reason == ' ' ? std::string() : std::string(1, h.reason);
  statements(
      "INSERT INTO PEDIDO (CDFILIAL, NRPEDIDO, NRORCAEVENTO, NRSEQORCAEVE, IDTIPOPEDIDO, IDSITUPEDIDO, CDCLIENTE,"
      " CDVENDEDOR, CDTIPOOPER, DTPEDIDO, DTENTREGA, NRPEDIORIG, CDOPERADOR, CDFILIPROC, VRTOTALPED, CDSERIEPED,"
      " IDLANCPED, CDMODPGTO, IDMOTPEDORIG) VALUES (?, ?, ?, ?, ?, 'A', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bindAll(h.key.branch, number, h.key.number, h.key.sequence, std::string(1, static_cast<char>(h.way)),
               orNull(h.client), orNull(h.seller), orNull(h.operationType), h.moment, h.eventDate,
               orNull(h.originalOrder), h.operatorCode, orNull(h.processingBranch), total(lines), h.series, h.entryKind,
               orNull(h.paymentMode), orNull(reason))
      .exec();
  writeItems(statements, h.key.branch, number, lines);
  return number;
}

void alterOrder(Statements& statements, const std::string& branch, const std::string& number, double eventDate,
                const std::vector<OrderLine>& lines) {
  // The old items go first, because the new ones are numbered from 001 again under the same order
  // number.
  statements("DELETE FROM ITEMPEDIDO WHERE CDFILIAL = ? AND NRPEDIDO = ?").bindAll(branch, number).exec();
  writeItems(statements, branch, number, lines);
  // Of the order's own row, only the delivery date and total change; client, seller and operator
  // stay as first written.
  statements("UPDATE PEDIDO SET DTENTREGA = ?, VRTOTALPED = ? WHERE CDFILIAL = ? AND NRPEDIDO = ?")
      .bindAll(eventDate, total(lines), branch, number)
      .exec();
}

}  // namespace oreserver::execution

/*
 * Takes a snapshot of what one budget's execution left in the database, for a test to check
 * against the replies its sessions got. wayState() runs a fixed series of reads on the caller's
 * connection and writes nothing. The reads are separate statements, so a snapshot is consistent
 * only once the executions have finished. A separate text check tells whether a refusal shows
 * wording of the database itself.
 */
#include "ExecHarness.h"

#include "db/Connection.h"

namespace servertest {

namespace {

std::int64_t count(db::Connection& db, const char* sql, std::string_view branch, std::string_view number,
                   std::string_view sequence, std::string_view way) {
  auto q = db.prepare(sql);
  q.bindAll(std::string(branch), std::string(number), std::string(sequence), std::string(way));
  return q.next() ? q.getInt64(0) : 0;
}

}  // namespace

WayState wayState(db::Connection& db, std::string_view branch, std::string_view number, std::string_view sequence,
                  std::string_view way) {
  // A budget with no ORCAEVENTO row leaves status empty and the counts at 0, so a mistyped key
  // looks like a budget without orders, not like an error.
  WayState s;
  {
    auto q =
        db.prepare("SELECT IDSITUORCEVE FROM ORCAEVENTO WHERE CDFILIAL = ? AND NRORCAEVENTO = ? AND NRSEQORCAEVE = ?");
    q.bindAll(std::string(branch), std::string(number), std::string(sequence));
    if (q.next()) s.status = std::string(q.getText(0));
  }
  // Starts at FROM so that it can follow either "SELECT COUNT(*)" or the "SELECT 1" of an EXISTS.
  // Its four placeholders stand in the order count() binds them: branch, number, sequence, way.
  // EXISTS counts a child row once, however many orders match it.
  constexpr const char* orders =
      " FROM PEDIDO P WHERE P.CDFILIAL = ? AND P.NRORCAEVENTO = ? AND P.NRSEQORCAEVE = ? AND P.IDTIPOPEDIDO = ?";
  s.orders = count(db, (std::string("SELECT COUNT(*)") + orders).c_str(), branch, number, sequence, way);
  s.orderItems = count(db,
                       (std::string("SELECT COUNT(*) FROM ITEMPEDIDO I WHERE EXISTS (SELECT 1") + orders +
                        " AND P.CDFILIAL = I.CDFILIAL AND P.NRPEDIDO = I.NRPEDIDO)")
                           .c_str(),
                       branch, number, sequence, way);
  s.productionOrders = count(db,
                             (std::string("SELECT COUNT(*) FROM ORDEMPROD O WHERE EXISTS (SELECT 1") + orders +
                              " AND P.CDFILIAL = O.CDFILIAL AND P.NRPEDIDO = O.NRPEDIDO)")
                                 .c_str(),
                             branch, number, sequence, way);
  s.withdrawals = count(db,
                        (std::string("SELECT COUNT(*) FROM RETIRADAEST R WHERE EXISTS (SELECT 1") + orders +
                         " AND P.CDFILIAL = R.CDFILIAL AND P.NRPEDIDO = R.NRPEDIDO)")
                            .c_str(),
                        branch, number, sequence, way);
  {
    auto q = db.prepare("SELECT COUNT(*) FROM REQUISICAO WHERE CDFILIAL = ? AND NRORCAEVENTO = ? AND NRSEQORCAEVE = ?");
    q.bindAll(std::string(branch), std::string(number), std::string(sequence));
    if (q.next()) s.requisitions = q.getInt64(0);
  }
  auto log = db.prepare(
      "SELECT CDOPERADOR, NRPEDIDO FROM EXECORCAEVE WHERE CDFILIAL = ? AND NRORCAEVENTO = ? AND NRSEQORCAEVE = ? "
      "AND IDTPEXECORE = ?");
  log.bindAll(std::string(branch), std::string(number), std::string(sequence), std::string(way));
  // With several log rows the last one read supplies operator and order, so these two mean
  // something only when logRows is 1. A null NRPEDIDO becomes an empty string.
  while (log.next()) {
    ++s.logRows;
    s.loggedOperator = std::string(log.getText(0));
    s.loggedOrder = log.isNull(1) ? std::string() : std::string(log.getText(1));
  }
  return s;
}

bool looksLikeADatabaseMessage(std::string_view text) {
  // The search is case-sensitive, hence both spellings of SQLite. One fragment anywhere is enough:
  // "UNIQUE constraint failed" matches on "constraint".
  for (std::string_view internal : {"SQLITE", "sqlite", "constraint", "UNIQUE", "duplicate key", "ERROR:", "deadlock",
                                    "could not serialize", "database is locked", "violates"}) {
    if (text.find(internal) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace servertest

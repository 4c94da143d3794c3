/*
 * Records that a budget was executed: a log row first, then the status that follows from it. The
 * insert comes first so that a duplicate execution is refused before the budget's status is
 * touched.
 */
#include "execution/ExecutionLog.h"

#include <chrono>

#include "db/Error.h"
#include "methods/Errors.h"

namespace oreserver::execution {

// Production on "5" gives "6", on "2" gives "4". Way "R" leaves the status as it is.
std::string statusAfter(const std::string& status, char way) {
  if (way == 'P') return status == "5" || status == "6" ? "6" : "4";
  if (way == 'M') return status == "4" || status == "6" ? "6" : "5";
  return status;
}

double nowOle() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  // 25569 is the number of days from 1899-12-30 to 1970-01-01, so noon UTC on 1970-01-01 gives
  // 25569.5.
  return std::chrono::duration<double>(since).count() / 86400.0 + 25569.0;
}

void recordExecution(Statements& statements, const ExecutionRecord& r, const std::string& status) {
  try {
    statements(
        "INSERT INTO EXECORCAEVE (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, IDTPEXECORE, DTEXECORCA, CDOPERADOR,"
        " CDFILIPROC, NRPEDIDO, IDTPPRODPEDOREV) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bindAll(r.key.branch, r.key.number, r.key.sequence, std::string(1, r.way), r.moment, r.operatorCode,
                 r.processingBranch.empty() ? nullptr : r.processingBranch.c_str(),
                 r.order.empty() ? nullptr : r.order.c_str(), std::string(1, r.method))
        .exec();
  } catch (const db::Error& e) {
    // The key of EXECORCAEVE is the last guard against executing a budget twice the same way.
    if (e.kind() != db::ErrorKind::Constraint) throw;
    throw Refusal("O orçamento " + r.key.name() + " da filial " + r.key.branch +
                  " acabou de ser executado por outra sessão; nada foi executado.");
  }
  const std::string after = statusAfter(status, r.way);
  // Requisitions keep the status, so they skip the update.
  if (after != status) {
    statements("UPDATE ORCAEVENTO SET IDSITUORCEVE = ? WHERE CDFILIAL = ? AND NRORCAEVENTO = ? AND NRSEQORCAEVE = ?")
        .bindAll(after, r.key.branch, r.key.number, r.key.sequence)
        .exec();
  }
}

}  // namespace oreserver::execution

#include "db/Transaction.h"

#include "Backend.h"
#include "db/Error.h"

namespace db {

Transaction::Transaction(Connection& connection, TransactionMode mode) : connection_(connection) {
  if (connection_.inTransaction()) throw Error("a transaction is already open on this connection");
  connection_.impl().begin(mode);
  active_ = true;
}

Transaction::~Transaction() {
  if (!active_) return;
  try {
    connection_.impl().rollback();
  } catch (...) {
    // A lost connection has already discarded the transaction; nothing is left to undo.
  }
}

void Transaction::commit() {
  if (!active_) throw Error("the transaction is no longer open");
  active_ = false;
  connection_.impl().commit();
}

void Transaction::rollback() {
  if (!active_) return;
  active_ = false;
  connection_.impl().rollback();
}

}  // namespace db

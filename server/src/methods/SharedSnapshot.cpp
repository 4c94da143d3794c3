#include "methods/SharedSnapshot.h"

namespace oreserver {

namespace {

// Every table a list load reads that another session may write.
constexpr const char* kShareLock =
    "LOCK TABLE ORCAEVENTO, ITEMORCAEVE, MOBRAORCAEVE, TURNOORCAEVE, AGENSALAO, OBSEXTORCAEVE, OBSINTORCAEVE,"
    " PRODUTO, CLIENTE IN SHARE MODE";

constexpr const char* kSqliteReadSettings = "PRAGMA mmap_size = 1073741824; PRAGMA cache_size = -65536";

}  // namespace

db::Connection& ConnectionPool::at(std::size_t index) {
  while (connections_.size() <= index) connections_.push_back(nullptr);
  if (!connections_[index]) {
    auto c = std::make_unique<db::Connection>(db::open(url_));
    // These connections read whole lists: mapping the file spares a system call per page, and a larger
    // cache keeps the budgets that every item row joins.
    if (c->dialect() == "sqlite") c->execScript(kSqliteReadSettings);
    connections_[index] = std::move(c);
  }
  return *connections_[index];
}

SharedSnapshot::SharedSnapshot(ConnectionPool& pool, std::size_t readers) {
  db::Connection& gateConnection = pool.at(0);
  db::Transaction gate(gateConnection, db::TransactionMode::Write);
  if (gateConnection.dialect() == "postgresql") gateConnection.execScript(kShareLock);
  for (std::size_t i = 1; i <= readers; ++i) {
    db::Connection& c = pool.at(i);
    transactions_.push_back(std::make_unique<db::Transaction>(c, db::TransactionMode::Read));
    // A read transaction takes its snapshot at its first read, which must happen behind the gate.
    auto pin = c.prepare("SELECT COUNT(*) FROM ORESCHEMA");
    pin.next();
    readers_.push_back(&c);
  }
  gate.rollback();
}

// Read-only transactions: their rollback in ~Transaction changes nothing.
SharedSnapshot::~SharedSnapshot() = default;

}  // namespace oreserver

#include "methods/SharedSnapshot.h"

#include <stdexcept>

namespace oreserver {

namespace {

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

bool isSnapshotName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (!hex && c != '-') return false;
  }
  return true;
}

SharedSnapshot::SharedSnapshot(ConnectionPool& pool, std::size_t readers) {
  if (readers == 0) throw std::logic_error("a shared snapshot needs at least one reader");
  if (pool.at(0).dialect() == "postgresql") {
    startFromExport(pool, readers);
  } else {
    startBehindGate(pool, readers);
  }
}

db::Connection& SharedSnapshot::begin(db::Connection& connection) {
  transactions_.push_back(std::make_unique<db::Transaction>(connection, db::TransactionMode::Read));
  readers_.push_back(&connection);
  return connection;
}

void SharedSnapshot::startFromExport(ConnectionPool& pool, std::size_t readers) {
  db::Statement exported = begin(pool.at(0)).prepare("SELECT pg_export_snapshot()");
  if (!exported.next()) throw std::runtime_error("o banco de dados não exportou o instantâneo da leitura");
  const std::string name = exported.getString(0);
  exported.reset();
  if (!isSnapshotName(name)) throw std::runtime_error("nome de instantâneo inesperado do banco de dados: " + name);
  for (std::size_t i = 1; i < readers; ++i) {
    begin(pool.at(i)).execScript("SET TRANSACTION SNAPSHOT '" + name + "'");
  }
}

void SharedSnapshot::startBehindGate(ConnectionPool& pool, std::size_t readers) {
  db::Connection& gateConnection = pool.at(0);
  db::Transaction gate(gateConnection, db::TransactionMode::Write);
  for (std::size_t i = 1; i <= readers; ++i) {
    db::Connection& c = begin(pool.at(i));
    // A read transaction takes its snapshot at its first read, which must happen behind the gate.
    auto pin = c.prepare("SELECT COUNT(*) FROM ORESCHEMA");
    pin.next();
  }
  gate.rollback();
}

// Read-only transactions: their rollback in ~Transaction changes nothing.
SharedSnapshot::~SharedSnapshot() = default;

}  // namespace oreserver

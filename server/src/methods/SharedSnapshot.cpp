#include "methods/SharedSnapshot.h"

#include <stdexcept>

#include "methods/ParallelReads.h"

namespace oreserver {

namespace {

// Tries at beginning the readers between two equal commit marks before one reader reads alone.
constexpr int kMarkAttempts = 5;

}  // namespace

std::size_t ConnectionPool::borrow(std::size_t wanted) {
  if (leases_.size() < wanted) {
    for (auto& lease : shared_.tryAcquire(wanted - leases_.size())) leases_.push_back(std::move(lease));
  }
  return leases_.size();
}

db::Connection& ConnectionPool::at(std::size_t index) {
  while (leases_.size() <= index) leases_.push_back(shared_.acquire());
  return *leases_[index];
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
  const std::size_t borrowed = pool.borrow(readers);
  if (borrowed == 0) {
    // Already inside the call's own transaction, which is a snapshot of its own.
    readers_.push_back(&pool.own());
  } else if (pool.shared().dialect() == "postgresql") {
    startFromExport(pool, borrowed);
  } else {
    startBetweenMarks(pool, borrowed);
  }
}

db::Connection& SharedSnapshot::begin(db::Connection& connection) {
  transactions_.push_back(std::make_unique<db::Transaction>(connection, db::TransactionMode::Read));
  readers_.push_back(&connection);
  return connection;
}

void SharedSnapshot::pin(db::Connection& connection) {
  // A SQLite read transaction takes its snapshot at its first read.
  auto s = connection.prepare("SELECT COUNT(*) FROM ORESCHEMA");
  s.next();
}

void SharedSnapshot::startFromExport(ConnectionPool& pool, std::size_t readers) {
  db::Statement exported = begin(pool.at(0)).prepare("SELECT pg_export_snapshot()");
  if (!exported.next()) throw std::runtime_error("o banco de dados não exportou o instantâneo da leitura");
  const std::string name = exported.getString(0);
  exported.reset();
  if (!isSnapshotName(name)) throw std::runtime_error("nome de instantâneo inesperado do banco de dados: " + name);
  // The others import it side by side: each import is two round trips to the database, which one after
  // the other weigh on a small list.
  std::vector<db::Connection*> others;
  for (std::size_t i = 1; i < readers; ++i) others.push_back(&pool.at(i));
  std::vector<std::unique_ptr<db::Transaction>> imported(others.size());
  ParallelReads imports;
  for (std::size_t i = 0; i < others.size(); ++i) {
    imports.run([&, i] {
      auto transaction = std::make_unique<db::Transaction>(*others[i], db::TransactionMode::Read);
      others[i]->execScript("SET TRANSACTION SNAPSHOT '" + name + "'");
      imported[i] = std::move(transaction);
    });
  }
  imports.wait();
  for (std::size_t i = 0; i < others.size(); ++i) {
    transactions_.push_back(std::move(imported[i]));
    readers_.push_back(others[i]);
  }
}

void SharedSnapshot::startBetweenMarks(ConnectionPool& pool, std::size_t readers) {
  if (readers > 1) {
    for (int attempt = 0; attempt < kMarkAttempts; ++attempt) {
      const std::int64_t before = pool.shared().commitMark();
      for (std::size_t i = 0; i < readers; ++i) pin(begin(pool.at(i)));
      // No commit between the marks: every reader's snapshot holds the same commits.
      if (pool.shared().commitMark() == before) return;
      transactions_.clear();
      readers_.clear();
    }
  }
  pin(begin(pool.at(0)));
}

// Read-only transactions: their rollback in ~Transaction changes nothing. On PostgreSQL each is a round
// trip, and fourteen of them one after the other held the reply back some ten milliseconds: they end side
// by side, or here should no thread start.
SharedSnapshot::~SharedSnapshot() {
  if (transactions_.size() < 2 || readers_.front()->dialect() != "postgresql") return;
  try {
    ParallelReads ends;
    for (auto& transaction : transactions_) ends.run([&transaction] { transaction.reset(); });
    ends.wait();
  } catch (...) {
  }
}

}  // namespace oreserver

#pragma once
// A transaction that rolls back unless it was committed, so that a failure anywhere in a method leaves
// the database as it was.
#include "db/Connection.h"

namespace db {

enum class TransactionMode {
  // Takes the write lock at once (SQLite BEGIN IMMEDIATE), so that two writers never deadlock on the
  // upgrade from reading to writing.
  Write,
  // Only reads: sees one consistent snapshot, does not block writers, and refuses to write.
  Read,
};

// After a statement inside the transaction failed, let the transaction roll back: PostgreSQL refuses every
// further statement of it and turns its COMMIT into a rollback (commit() then throws), while SQLite would
// commit what ran before the failure.
class Transaction {
 public:
  explicit Transaction(Connection& connection, TransactionMode mode = TransactionMode::Write);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();

  void commit();
  void rollback();
  bool active() const { return active_; }

 private:
  Connection& connection_;
  bool active_ = false;
};

}  // namespace db

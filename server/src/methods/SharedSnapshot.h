#pragma once
// Several connections of one call reading the same snapshot, so that one method's reads run side by
// side and still see one state of the database, as if in one transaction. The further connections are
// borrowed from the server's pool, as many as are free (up to what was asked); with none free, the
// call's own connection reads alone, in the call's own transaction.
//
// PostgreSQL: the first reader's transaction exports its snapshot and the others import it; nobody
// waits. SQLite has no such thing, and its write lock must not be taken by a read: the readers begin
// their read transactions between two readings of the database's commit mark, and begin again when a
// commit fell between them; should commits keep falling, one reader alone reads.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/Connection.h"
#include "db/Transaction.h"
#include "pool/DatabasePool.h"

namespace oreserver {

// The connections one call reads with: its own, inside its transaction, and the further ones it
// borrows from the server's pool for reads side by side, given back when the call ends.
class ConnectionPool {
 public:
  ConnectionPool(DatabasePool& shared, db::Connection& own) : shared_(shared), own_(own) {}

  // Borrows further connections that are free now, up to `wanted` held in all; gives how many it holds.
  std::size_t borrow(std::size_t wanted);
  // The index-th further connection; borrowed, waiting in turn, when not yet held.
  db::Connection& at(std::size_t index);
  db::Connection& own() { return own_; }
  DatabasePool& shared() { return shared_; }

 private:
  DatabasePool& shared_;
  db::Connection& own_;
  std::vector<DatabasePool::Lease> leases_;
};

class SharedSnapshot {
 public:
  // Up to `readers` connections, each in a read transaction of the same snapshot; at least one.
  SharedSnapshot(ConnectionPool& pool, std::size_t readers);
  ~SharedSnapshot();
  SharedSnapshot(const SharedSnapshot&) = delete;
  SharedSnapshot& operator=(const SharedSnapshot&) = delete;

  std::size_t size() const { return readers_.size(); }
  db::Connection& reader(std::size_t index) { return *readers_.at(index); }

 private:
  void startBetweenMarks(ConnectionPool& pool, std::size_t readers);
  void startFromExport(ConnectionPool& pool, std::size_t readers);
  db::Connection& begin(db::Connection& connection);
  void pin(db::Connection& connection);

  std::vector<db::Connection*> readers_;
  std::vector<std::unique_ptr<db::Transaction>> transactions_;
};

// Whether a snapshot name as PostgreSQL gives it (hexadecimal groups joined by '-') may be written into
// SET TRANSACTION SNAPSHOT, which takes no parameter.
bool isSnapshotName(std::string_view name);

}  // namespace oreserver

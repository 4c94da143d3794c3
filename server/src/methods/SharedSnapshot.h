#pragma once
// Several connections of one session reading the same snapshot, so that one method's reads run side
// by side and still see one state of the database, as if in one transaction.
//
// PostgreSQL: the first reader's transaction exports its snapshot and the others import it; nobody
// waits. SQLite has no such thing: while the read transactions start, a gate transaction holds the one
// writer lock, so that no commit falls between their snapshots; the gate is released at once.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/Connection.h"
#include "db/Transaction.h"

namespace oreserver {

// The extra connections of a session, opened on first use.
class ConnectionPool {
 public:
  explicit ConnectionPool(std::string url) : url_(std::move(url)) {}
  db::Connection& at(std::size_t index);

 private:
  std::string url_;
  std::vector<std::unique_ptr<db::Connection>> connections_;
};

class SharedSnapshot {
 public:
  // `readers` connections of the pool, each in a read transaction of the same snapshot.
  SharedSnapshot(ConnectionPool& pool, std::size_t readers);
  ~SharedSnapshot();
  SharedSnapshot(const SharedSnapshot&) = delete;
  SharedSnapshot& operator=(const SharedSnapshot&) = delete;

  std::size_t size() const { return readers_.size(); }
  db::Connection& reader(std::size_t index) { return *readers_.at(index); }

 private:
  void startBehindGate(ConnectionPool& pool, std::size_t readers);
  void startFromExport(ConnectionPool& pool, std::size_t readers);
  db::Connection& begin(db::Connection& connection);

  std::vector<db::Connection*> readers_;
  std::vector<std::unique_ptr<db::Transaction>> transactions_;
};

// Whether a snapshot name as PostgreSQL gives it (hexadecimal groups joined by '-') may be written into
// SET TRANSACTION SNAPSHOT, which takes no parameter.
bool isSnapshotName(std::string_view name);

}  // namespace oreserver

#pragma once
// Several connections of one session reading the same snapshot, so that one method's reads run side
// by side and still see one state of the database, as if in one transaction. While the read
// transactions start, a gate transaction keeps writers out: on SQLite a write transaction (the one
// writer lock), on PostgreSQL a share lock on the budget tables. The gate is released at once.
#include <functional>
#include <memory>
#include <string>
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
  // Read transactions on connections 1..readers of the pool (connection 0 is the gate).
  SharedSnapshot(ConnectionPool& pool, std::size_t readers);
  ~SharedSnapshot();
  SharedSnapshot(const SharedSnapshot&) = delete;
  SharedSnapshot& operator=(const SharedSnapshot&) = delete;

  db::Connection& reader(std::size_t index) { return *readers_.at(index); }

 private:
  std::vector<db::Connection*> readers_;
  std::vector<std::unique_ptr<db::Transaction>> transactions_;
};

}  // namespace oreserver

#pragma once
// The server's database connections, shared by all its sessions: a call borrows one for its
// transaction and gives it back when it ends, and a list load's parallel readers borrow more, as many
// as are free. The number is fixed by the server's options, so that a PostgreSQL database serves the
// terminals of several servers within its max_connections.
//
// Borrowers that find none free wait in one queue, served in the order they came, for at most the
// wait time-out; past it the call fails with a text saying the server is busy. Connections are opened
// when first needed, on the database as it exists: a SQLite file that is missing, or was replaced or
// deleted since the server started, is an error that names it, and nothing is created at its path.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "db/Connection.h"

namespace oreserver {

// The server cannot serve the call now (no connection free in time, the database refusing more, its
// file gone): the text says so to the operator as it is.
class Unavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PoolSettings {
  std::string url{};
  std::size_t size = 20;
  std::chrono::milliseconds waitTimeout{30'000};
  // Where a database's own text goes when the client gets a plainer one (it may hold socket paths).
  std::function<void(std::string_view)> log{};
};

class DatabasePool {
 public:
  // A borrowed connection, given back when the lease ends (or dropped, when it broke).
  class Lease {
   public:
    Lease() = default;
    Lease(Lease&& other) noexcept;
    Lease& operator=(Lease&& other) noexcept;
    ~Lease();

    db::Connection& operator*() const { return *connection_; }
    db::Connection* operator->() const { return connection_.get(); }
    explicit operator bool() const { return connection_ != nullptr; }
    // The connection failed in a way that may have broken it: it is closed instead of given back.
    void discard() { broken_ = true; }

   private:
    friend class DatabasePool;
    Lease(DatabasePool* pool, std::unique_ptr<db::Connection> connection)
        : pool_(pool), connection_(std::move(connection)) {}
    void giveBack();

    DatabasePool* pool_ = nullptr;
    std::unique_ptr<db::Connection> connection_;
    bool broken_ = false;
  };

  explicit DatabasePool(PoolSettings settings);
  ~DatabasePool();
  DatabasePool(const DatabasePool&) = delete;
  DatabasePool& operator=(const DatabasePool&) = delete;

  // One connection, waiting in turn for at most the wait time-out; throws Unavailable with a text for
  // the operator when none came, when the database cannot be opened, or when its file is gone.
  Lease acquire();
  // Up to `most` connections that are free now, without waiting (none while others wait in the queue).
  std::vector<Lease> tryAcquire(std::size_t most);

  std::size_t size() const { return settings_.size; }
  std::string_view dialect() const { return dialect_; }
  // How often other connections committed, as one value that changes whenever one did (SQLite only):
  // readers that began between two equal values see the same state of the database.
  std::int64_t commitMark();

 private:
  std::unique_ptr<db::Connection> open();
  std::unique_ptr<db::Connection> takeIdle(std::unique_lock<std::mutex>& lock);
  void checkFile() const;
  void giveBack(std::unique_ptr<db::Connection> connection, bool broken);

  const PoolSettings settings_;
  std::string dialect_;
  std::string sqlitePath_;
  std::uint64_t fileDevice_ = 0, fileInode_ = 0;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<db::Connection>> idle_;
  std::size_t lent_ = 0;
  std::uint64_t nextTicket_ = 0;
  std::deque<std::uint64_t> queue_;

  std::mutex markMutex_;
  std::unique_ptr<db::Connection> markConnection_;
};

}  // namespace oreserver

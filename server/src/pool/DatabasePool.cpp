/*
 * Lends a limited number of database connections to concurrent calls. acquire waits its turn in a
 * queue of tickets, tryAcquire takes only what is free; both get the connection from takeIdle,
 * which reuses an idle one or opens another. The Lease brings it back through giveBack, which
 * wakes the waiters. mutex_ guards the idle list, the lent count and the queue, and is released
 * while a borrower's connection is being opened. The commit mark has its own connection and mutex,
 * outside the pool's count.
 */
#include "pool/DatabasePool.h"

#include <sys/stat.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "db/Error.h"

namespace oreserver {

namespace {

// The server's connections read whole lists: mapping the file spares a system call per page, and a
// larger cache keeps the budgets that every item row joins.
constexpr const char* kSqliteReadSettings = "PRAGMA mmap_size = 1073741824; PRAGMA cache_size = -65536";

std::string busyText(std::chrono::milliseconds waited) {
  return "O servidor de aplicação está ocupado: nenhuma conexão com o banco de dados ficou livre em " +
         std::to_string(waited.count() / 1000) + " s. Tente novamente em instantes.";
}

}  // namespace

// The source is left without a pool, so its destructor gives nothing back.
DatabasePool::Lease::Lease(Lease&& other) noexcept
    : pool_(std::exchange(other.pool_, nullptr)), connection_(std::move(other.connection_)), broken_(other.broken_) {}

DatabasePool::Lease& DatabasePool::Lease::operator=(Lease&& other) noexcept {
  if (this != &other) {
    // The connection held so far goes back first; merely overwriting it would close it without
    // lowering lent_, and its place would be lost.
    giveBack();
    pool_ = std::exchange(other.pool_, nullptr);
    connection_ = std::move(other.connection_);
    broken_ = other.broken_;
  }
  return *this;
}

DatabasePool::Lease::~Lease() { giveBack(); }

void DatabasePool::Lease::giveBack() {
  if (pool_ && connection_) pool_->giveBack(std::move(connection_), broken_);
  pool_ = nullptr;
}

DatabasePool::DatabasePool(PoolSettings settings) : settings_(std::move(settings)) {
  if (settings_.size == 0) throw std::invalid_argument("the database pool needs at least one connection");
  // Set before open(), whose error handling reads it to choose the text.
  sqlitePath_ = db::sqlitePath(settings_.url);
  // Opening one connection now makes an unusable database fail at construction; it then waits in
  // the idle list for the first borrower.
  auto first = open();
  dialect_ = std::string(first->dialect());
  if (!sqlitePath_.empty() && sqlitePath_ != ":memory:") {
    struct stat st {};
    if (::stat(sqlitePath_.c_str(), &st) == 0) {
      fileDevice_ = st.st_dev;
      fileInode_ = st.st_ino;
    }
  }
  idle_.push_back(std::move(first));
}

DatabasePool::~DatabasePool() = default;

std::unique_ptr<db::Connection> DatabasePool::open() {
  try {
    auto c = std::make_unique<db::Connection>(db::open(settings_.url, db::OpenMode::Existing));
    if (c->dialect() == "sqlite") c->execScript(kSqliteReadSettings);
    return c;
  } catch (const db::Error& e) {
    if (!sqlitePath_.empty()) {
      throw Unavailable("o banco de dados " + sqlitePath_ + " não existe ou não pôde ser aberto (" + e.what() + ")");
    }
    // The database's own text may name its host or socket: it goes to the log, the client gets a sentence.
    if (settings_.log) settings_.log("conexão com o banco de dados falhou: " + std::string(e.what()));
    throw Unavailable(
        "O banco de dados não aceitou mais uma conexão do servidor de aplicação; tente novamente em instantes.");
  }
}

void DatabasePool::checkFile() const {
  // Zero means no file was recorded, as with PostgreSQL or an in-memory database, so there is
  // nothing to compare.
  if (fileInode_ == 0) return;
  struct stat st {};
  if (::stat(sqlitePath_.c_str(), &st) != 0) {
    throw Unavailable("o arquivo do banco de dados " + sqlitePath_ +
                      " não existe mais; restaure-o e reinicie o servidor de aplicação");
  }
  // Same path but another file: connections already open would go on using the old file while new
  // ones opened the other.
  if (st.st_dev != fileDevice_ || st.st_ino != fileInode_) {
    throw Unavailable("o arquivo do banco de dados " + sqlitePath_ +
                      " foi substituído desde o início do servidor de aplicação; reinicie-o");
  }
}

std::unique_ptr<db::Connection> DatabasePool::takeIdle(std::unique_lock<std::mutex>& lock) {
  // Called with the lock held and room already checked. The place is counted before the lock is
  // released for open(): with size 20 and 19 lent, lent_ is 20 while the last one opens, so nobody
  // else takes that place. A failed open gives it back and wakes the waiters. The lock is held
  // again on either way out.
  ++lent_;
  if (!idle_.empty()) {
    auto c = std::move(idle_.back());
    idle_.pop_back();
    return c;
  }
  lock.unlock();
  try {
    auto c = open();
    lock.lock();
    return c;
  } catch (...) {
    lock.lock();
    --lent_;
    changed_.notify_all();
    throw;
  }
}

DatabasePool::Lease DatabasePool::acquire() {
  checkFile();
  const auto started = std::chrono::steady_clock::now();
  const auto deadline = started + settings_.waitTimeout;
  std::unique_lock lock(mutex_);
  const std::uint64_t ticket = nextTicket_++;
  queue_.push_back(ticket);
  // Being first is not enough: there must also be an idle connection or room to open one.
  auto myTurn = [&] { return queue_.front() == ticket && (!idle_.empty() || lent_ + idle_.size() < settings_.size); };
  while (!myTurn()) {
    // A turn that comes just as the time runs out is still used.
    if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && !myTurn()) {
      // A ticket left behind would reach the front and block everyone after it.
      queue_.erase(std::find(queue_.begin(), queue_.end(), ticket));
      changed_.notify_all();
      throw Unavailable(
          busyText(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)));
    }
  }
  queue_.pop_front();
  // The next in the queue may find a connection too.
  changed_.notify_all();
  auto c = takeIdle(lock);
  return Lease(this, std::move(c));
}

std::vector<DatabasePool::Lease> DatabasePool::tryAcquire(std::size_t most) {
  checkFile();
  std::vector<Lease> leases;
  std::unique_lock lock(mutex_);
  // Checked again each round, because takeIdle may release the lock and let a waiter join the
  // queue. Leases already obtained are kept when a later open fails.
  while (leases.size() < most && queue_.empty() && (!idle_.empty() || lent_ + idle_.size() < settings_.size)) {
    try {
      leases.push_back(Lease(this, takeIdle(lock)));
    } catch (const std::exception&) {
      // Fewer readers then: the database may be at its own limit of connections.
      break;
    }
  }
  return leases;
}

void DatabasePool::giveBack(std::unique_ptr<db::Connection> connection, bool broken) {
  // Declared outside the locked block so that a connection to be closed is closed after the mutex
  // is released.
  std::unique_ptr<db::Connection> closing;
  {
    std::lock_guard lock(mutex_);
    --lent_;
    // A connection still inside a transaction is not reused, or the next borrower would start
    // within it. Its place is free either way, since lent_ has already gone down.
    if (broken || connection->inTransaction()) {
      closing = std::move(connection);
    } else {
      idle_.push_back(std::move(connection));
    }
  }
  // Wakes all, as only the ticket at the front may proceed and notify_one could wake another.
  changed_.notify_all();
}

std::int64_t DatabasePool::commitMark() {
  std::lock_guard lock(markMutex_);
  // SQLite's data_version is comparable only between readings on the same connection, and changes
  // only for commits made by others. So one connection is kept for this and never lent.
  if (!markConnection_) markConnection_ = open();
  db::Statement s = markConnection_->prepare("PRAGMA data_version");
  s.next();
  return s.getInt64(0);
}

}  // namespace oreserver

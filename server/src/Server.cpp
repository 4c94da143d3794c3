#include "server/Server.h"

#include <algorithm>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "db/Connection.h"
#include "pool/DatabasePool.h"
#include "rpc/Listener.h"
#include "rpc/LogText.h"
#include "server/Schema.h"
#include "session/Login.h"

namespace oreserver {

namespace {

std::function<void(std::string_view)> standardErrorLog() {
  auto mutex = std::make_shared<std::mutex>();
  return [mutex](std::string_view line) {
    const std::string stamped = rpc::stampedLogLine(std::chrono::system_clock::now(), line);
    std::lock_guard lock(*mutex);
    std::cerr << stamped.substr(0, stamped.find(' ') + 1) << "ore-server: " << stamped.substr(stamped.find(' ') + 1)
              << '\n';
  };
}

void requireSchema(const std::string& url) {
  db::Connection db = db::open(url, db::OpenMode::Existing);
  const std::string name = url.substr(0, url.find('?'));
  if (!schema::exists(db)) {
    throw std::runtime_error("o banco de dados " + name + " não tem o esquema; crie-o com ore-admin init");
  }
  // An older schema lacks what the methods write; updating it is the administrator's step, not a side
  // effect of starting a server.
  if (const int version = schema::installedVersion(db); version < schema::kVersion) {
    throw std::runtime_error("o banco de dados " + name + " tem o esquema da versão " + std::to_string(version) +
                             "; atualize-o com ore-admin init");
  }
}

}  // namespace

struct Server::Impl {
  std::shared_ptr<DatabasePool> pool;
  std::shared_ptr<DatabasePool> logins;
  std::unique_ptr<rpc::Listener> listener;
};

Server::Server(ServerOptions options) : impl_(std::make_unique<Impl>()) {
  if (options.listPartRows == 0) throw std::invalid_argument("listPartRows must be at least 1");
  if (options.poolSize < 3) throw std::invalid_argument("poolSize must be at least 3");
  if (options.listBudgetsPerRange == 0) throw std::invalid_argument("listBudgetsPerRange must be at least 1");
  requireSchema(options.dbUrl);
  auto log = options.log ? options.log : standardErrorLog();
  // Logins read one row each and must not queue behind list loads: they have connections of their own,
  // one per password check that may run at once, taken from the pool's number.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t checks =
      std::clamp<std::size_t>(options.passwordChecks > 0 ? options.passwordChecks : std::min<std::size_t>(4, cores / 2),
                              1, options.poolSize - 2);
  impl_->logins = std::make_shared<DatabasePool>(
      PoolSettings{.url = options.dbUrl, .size = checks, .waitTimeout = options.poolWaitTimeout, .log = log});
  impl_->pool = std::make_shared<DatabasePool>(PoolSettings{
      .url = options.dbUrl, .size = options.poolSize - checks, .waitTimeout = options.poolWaitTimeout, .log = log});
  rpc::ListenerOptions l;
  l.host = options.host;
  l.port = options.port;
  l.maxMessageSize = options.maxMessageSize;
  l.maxLoginMessageSize = options.maxLoginMessageSize;
  l.loginTimeout = options.loginTimeout;
  l.idleTimeout = options.idleTimeout;
  l.writeTimeout = options.writeTimeout;
  l.maxConnections = options.maxConnections;
  l.maxConnectionsPerAddress = options.maxConnectionsPerAddress;
  // Each pooled SQLite connection holds up to three descriptors (the file, its -wal and -shm).
  l.reservedDescriptors = 64 + 3 * (options.poolSize + 1);
  l.passwordChecks = checks;
  // One thread fewer than the calls' connections, so that a list load always finds a further reader.
  l.callThreads = std::max<std::size_t>(1, impl_->pool->size() - 1);
  l.callQueueTimeout = options.callQueueTimeout;
  l.loginThrottle = options.loginThrottle;
  l.certificateFile = options.certificateFile;
  l.privateKeyFile = options.privateKeyFile;
  l.log = log;
  impl_->listener = std::make_unique<rpc::Listener>(
      std::move(l), makeAuthenticator(impl_->logins, impl_->pool,
                                      {.rows = options.listPartRows, .budgetsPerRange = options.listBudgetsPerRange},
                                      log, options.callLog));
}

Server::~Server() { stop(); }

std::uint16_t Server::port() const { return impl_->listener->port(); }

std::size_t Server::connectionLimit() const { return impl_->listener->connectionLimit(); }

void Server::stop() {
  if (impl_ && impl_->listener) impl_->listener->stop();
}

}  // namespace oreserver

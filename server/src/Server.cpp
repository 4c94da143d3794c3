#include "server/Server.h"

#include <iostream>
#include <mutex>
#include <stdexcept>

#include "db/Connection.h"
#include "rpc/Listener.h"
#include "server/Schema.h"
#include "session/Login.h"

namespace oreserver {

namespace {

std::function<void(std::string_view)> standardErrorLog() {
  auto mutex = std::make_shared<std::mutex>();
  return [mutex](std::string_view line) {
    std::lock_guard lock(*mutex);
    std::cerr << "ore-server: " << line << '\n';
  };
}

void requireSchema(const std::string& url) {
  db::Connection db = db::open(url);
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
  std::unique_ptr<rpc::Listener> listener;
};

Server::Server(ServerOptions options) : impl_(std::make_unique<Impl>()) {
  if (options.listPartRows == 0) throw std::invalid_argument("listPartRows must be at least 1");
  if (options.listBudgetsPerRange == 0) throw std::invalid_argument("listBudgetsPerRange must be at least 1");
  requireSchema(options.dbUrl);
  auto log = options.log ? options.log : standardErrorLog();
  rpc::ListenerOptions l;
  l.host = options.host;
  l.port = options.port;
  l.maxMessageSize = options.maxMessageSize;
  l.idleTimeout = options.idleTimeout;
  l.writeTimeout = options.writeTimeout;
  l.certificateFile = options.certificateFile;
  l.privateKeyFile = options.privateKeyFile;
  l.log = log;
  impl_->listener = std::make_unique<rpc::Listener>(
      std::move(l), makeAuthenticator(options.dbUrl, {.rows = options.listPartRows, .budgetsPerRange = options.listBudgetsPerRange}, log,
                        options.callLog));
}

Server::~Server() { stop(); }

std::uint16_t Server::port() const { return impl_->listener->port(); }

void Server::stop() {
  if (impl_ && impl_->listener) impl_->listener->stop();
}

}  // namespace oreserver

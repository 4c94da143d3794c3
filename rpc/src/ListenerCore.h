#pragma once
// What the listener's connections share: the options, the authenticator, the threads that run calls
// and password checks, the login throttle, and the count of connections in all and per address.
#include <asio.hpp>
#include <asio/ssl.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "LoginThrottle.h"
#include "WorkQueue.h"
#include "rpc/Listener.h"
#include "rpc/LogText.h"

namespace rpc::detail {

class ServerConnection;

struct ListenerCore {
  ListenerOptions options;
  Authenticator authenticator;
  std::optional<asio::ssl::context> tls;
  LoginThrottle throttle;
  std::unique_ptr<WorkQueue> calls;
  std::unique_ptr<WorkQueue> logins;
  std::size_t connectionLimit = 0;
  std::atomic<bool> stopping{false};
  std::unique_ptr<asio::io_context> io = std::make_unique<asio::io_context>();

  ListenerCore(ListenerOptions o, Authenticator a)
      : options(std::move(o)), authenticator(std::move(a)), throttle(options.loginThrottle) {}

  void log(std::string_view line) const {
    if (options.log) options.log(logText(line));
  }

  // Counts a new connection from `address` in, or gives the text it is refused with.
  std::optional<std::string> enter(const std::string& address);
  void track(const std::shared_ptr<ServerConnection>& connection);
  // The connection's end, from its destructor.
  void leave(ServerConnection* connection, const std::string& address);
  // Asks every connection to close.
  void closeAll();
  std::size_t openConnections();

 private:
  std::mutex mutex_;
  std::size_t total_ = 0;
  std::unordered_map<std::string, std::size_t> perAddress_;
  std::unordered_map<ServerConnection*, std::weak_ptr<ServerConnection>> open_;
};

}  // namespace rpc::detail

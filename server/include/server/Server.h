#pragma once
// The application server, embeddable: serves the remote object "ORE02900.rdmExecProc" over the database
// the URL names, on its own threads, one database connection per session. ore-server is this class
// plus signal handling; tests start one in-process on an ephemeral loopback port.
//
//   oreserver::Server server({.dbUrl = "sqlite:/tmp/x.db"});
//   client.connect("127.0.0.1", server.port());
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rpc/Value.h"

namespace oreserver {

inline constexpr std::string_view kObjectName = "ORE02900.rdmExecProc";

// What a method received, as it received it: for tests that assert the arguments a screen sent.
struct CallRecord {
  std::string method{};
  std::string operatorCode{};  // the session's operator
  std::vector<rpc::Value> args{};
};

struct ServerOptions {
  std::string dbUrl{};
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;  // 0: ephemeral, see Server::port()
  std::size_t maxMessageSize = std::size_t{256} << 20;
  std::chrono::milliseconds idleTimeout{std::chrono::hours(8)};
  // Longest wait for a client to take one message (see rpc::ListenerOptions::writeTimeout).
  std::chrono::milliseconds writeTimeout{std::chrono::minutes(5)};
  // Rows per part of each record set a list load sends ahead of its reply (each part is also kept far
  // below the message limit in bytes).
  std::size_t listPartRows = 32'768;
  // The least budgets a list load reads on a reader connection of its own: a list of fewer is read on
  // the session's connection alone.
  std::size_t listBudgetsPerRange = 2'000;
  std::string certificateFile{};  // TLS when both are given
  std::string privateKeyFile{};
  // One line per call and per login (method, operator, duration, outcome; never a password).
  // Default: standard error.
  std::function<void(std::string_view)> log{};
  // Seen before every method runs, with the arguments as received.
  std::function<void(const CallRecord&)> callLog{};
};

class Server {
 public:
  // Opens the database once to check that it holds the schema, then listens. Throws on failure.
  explicit Server(ServerOptions options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  std::uint16_t port() const;
  // Closes every session and stops listening; a call in progress finishes first.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace oreserver

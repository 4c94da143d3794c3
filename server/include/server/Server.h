#pragma once
// The application server, embeddable: serves the remote object "ORE02900.rdmExecProc" over the database
// the URL names, on its own threads, with one pool of database connections that all its sessions
// borrow from call by call. ore-server is this class plus signal handling; tests start one in-process
// on an ephemeral loopback port.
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

#include "rpc/Listener.h"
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
  // Connections, logins and the first message (see rpc::ListenerOptions).
  std::size_t maxConnections = 2000;
  std::size_t maxConnectionsPerAddress = 256;
  std::chrono::milliseconds loginTimeout{15'000};
  std::size_t maxLoginMessageSize = 4096;
  // Password checks at once (each takes Argon2id's 64 MiB while it runs); 0: half the cores, 1 to 4.
  std::size_t passwordChecks = 0;
  rpc::LoginThrottleSettings loginThrottle{};
  // Database connections of the server, shared by all sessions: 20 leave room for four servers within
  // PostgreSQL's default max_connections of 100 (SQLite uses one more, to see commits). One per
  // password check serves the logins; calls run on one thread fewer than the rest, so that a list
  // load always finds a further reader.
  std::size_t poolSize = 20;
  // Longest wait of a call for a connection, and for a thread to run on; past it the call fails with a
  // text saying the server is busy.
  std::chrono::milliseconds poolWaitTimeout{30'000};
  std::chrono::milliseconds callQueueTimeout{60'000};
  // Longest wait for a client to take one message (see rpc::ListenerOptions::writeTimeout).
  std::chrono::milliseconds writeTimeout{std::chrono::minutes(5)};
  // Rows per part of each record set a list load sends ahead of its reply (each part is also kept far
  // below the message limit in bytes).
  std::size_t listPartRows = 32'768;
  // The least budgets a list load reads on a reader connection of its own: a list of fewer is read on
  // the session's connection alone.
  std::size_t listBudgetsPerRange = 200;
  std::string certificateFile{};  // TLS when both are given
  std::string privateKeyFile{};
  // One line per call and per login (method, operator, duration, outcome; never a password), every
  // value from a client escaped. Default: standard error, each line after its UTC time stamp.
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
  // Connections served at most (the option, within the descriptor limit).
  std::size_t connectionLimit() const;
  // Closes every session and stops listening; a call in progress finishes first.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace oreserver

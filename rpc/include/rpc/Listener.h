#pragma once
// The server side of MessagePack-RPC (docs/rpc.md): accepts connections on one address, runs each
// connection on its own thread, reads requests, hands them to that connection's session and writes
// the replies. A connection's first request must be "login"; the Authenticator decides, and its
// session then serves every later call of that connection. A malformed or oversized message closes only
// its own connection.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rpc/Client.h"
#include "rpc/Value.h"

namespace rpc {

// Parts of a call's result sent ahead of its reply (docs/rpc.md, "Replies in parts"), so that a long
// result travels while the method still works and no single message has to hold all of it.
class ReplyParts {
 public:
  virtual ~ReplyParts() = default;
  // Sends `value` as a part of element `element` of the call's result, which must then be an array in
  // the reply: the client puts the element's parts, in ascending `order` (equal orders as sent), ahead of
  // the element's own values. Safe to call from several threads at once; blocks while the connection
  // takes no more. Throws TransportError when the connection is gone, and the method should stop.
  virtual void send(std::size_t element, std::uint64_t order, const Value& value) = 0;
};

// One logged-in connection's handler. A method's failure is an exception: its what() travels as the
// reply's error text.
class Session {
 public:
  virtual ~Session() = default;
  virtual Value call(const std::string& method, std::vector<Value>& args, ReplyParts& parts) = 0;
};

// Thrown by an Authenticator to refuse a login; the text goes to the client.
class LoginRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct LoginRequest {
  std::string objectName{};
  std::string operatorCode{};
  std::string password{};
  std::string peer{};  // the client's address, for the log
};

using Authenticator = std::function<std::unique_ptr<Session>(const LoginRequest&)>;

struct ListenerOptions {
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;  // 0: an ephemeral port, see Listener::port()
  std::size_t maxMessageSize = kDefaultMaxMessageSize;
  // A connection with no request for this long is closed.
  std::chrono::milliseconds idleTimeout{std::chrono::hours(8)};
  // Longest wait for the client to take one message, a reply or a part. A client that stops reading
  // would otherwise keep its call's work waiting, a list load's database snapshot with it, for as long as
  // the connection lives.
  std::chrono::milliseconds writeTimeout{std::chrono::minutes(5)};
  // TLS when both files are given (PEM).
  std::string certificateFile{};
  std::string privateKeyFile{};
  // Where the transport reports what it refuses (malformed messages, failed TLS handshakes).
  std::function<void(std::string_view)> log{};
};

class Listener {
 public:
  // Binds and starts accepting at once; throws TransportError when the address cannot be bound.
  Listener(ListenerOptions options, Authenticator authenticator);
  ~Listener();  // stop()
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  std::uint16_t port() const;
  // Stops accepting, closes every connection and waits for their threads (a call in progress finishes).
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rpc

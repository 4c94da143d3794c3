#pragma once
// The server side of MessagePack-RPC (docs/rpc.md): accepts connections on one address, reads
// requests, hands them to that connection's session and writes the replies. A connection's first
// request must be "login"; the Authenticator decides, and its session then serves every later call of
// that connection. A malformed or oversized message closes only its own connection.
//
// A few threads drive every connection's input and output (idle connections cost no thread); calls
// run on a fixed set of call threads, password checks on a smaller one, each taking work in the order
// it arrived. Connections are counted (in all and per address) and refused past the limits, before
// login they must log in within seconds and with a small message, and nothing a client does (nor the
// lack of descriptors) ends the process.
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <span>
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
  // The same without waiting for the part to be written, so that the method goes on while it travels:
  // the value is held until it has gone and then given back, so that its memory may serve the next
  // part. The future throws TransportError when the connection is gone. This one sends at once.
  virtual std::future<Value> sendLater(std::size_t element, std::uint64_t order, Value value) {
    send(element, order, value);
    std::promise<Value> sent;
    sent.set_value(std::move(value));
    return sent.get_future();
  }
  // Sends one bin whose bytes are `pieces` one after the other (a data packet's frame and its column
  // blocks), as sendLater does a value, without copying the large pieces: they must stay where and as they
  // are until the future is ready. The future throws TransportError when the connection is gone. This one
  // joins them and sends at once.
  virtual std::future<void> sendBinLater(std::size_t element, std::uint64_t order,
                                         std::span<const std::span<const std::byte>> pieces) {
    Bytes joined;
    for (auto piece : pieces) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(piece.data());
      joined.insert(joined.end(), bytes, bytes + piece.size());
    }
    send(element, order, Value(std::move(joined)));
    std::promise<void> sent;
    sent.set_value();
    return sent.get_future();
  }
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
  std::string peer{};  // the client's address and port, for the log
};

using Authenticator = std::function<std::unique_ptr<Session>(const LoginRequest&)>;

// How refused logins hold back the next attempts of the same operator code and of the same address.
struct LoginThrottleSettings {
  // The wait after the first refusal; it doubles with each further one up to the longest delay.
  std::chrono::milliseconds firstDelay{100};
  std::chrono::milliseconds longestDelay{5000};
  // Refusals an address may have before its attempts wait (operators mistype; a code has none).
  int addressAllowance = 4;
  // An attempt that would wait longer than this is refused at once, unchecked.
  std::chrono::milliseconds longestWait{30'000};
  // Refusals older than this are forgotten.
  std::chrono::milliseconds forgetAfter{std::chrono::minutes(15)};
  // Codes and addresses remembered at most; past it the least recently refused are forgotten first.
  std::size_t remembered = 100'000;
};

inline constexpr std::size_t kDefaultMaxLoginMessageSize = 4096;

struct ListenerOptions {
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;  // 0: an ephemeral port, see Listener::port()
  std::size_t maxMessageSize = kDefaultMaxMessageSize;
  // Largest first message: a login is a few hundred bytes, and nothing larger is read from a client
  // that has not logged in.
  std::size_t maxLoginMessageSize = kDefaultMaxLoginMessageSize;
  // A connection that has not sent its whole login (and finished its TLS handshake) this long after it
  // was accepted is closed.
  std::chrono::milliseconds loginTimeout{15'000};
  // A logged-in connection with no request for this long is closed.
  std::chrono::milliseconds idleTimeout{std::chrono::hours(8)};
  // Connections served at once, in all and from one address; the next one is refused with a message.
  // The total is also kept within what the process's descriptor limit leaves after
  // `reservedDescriptors` (database files, logs).
  std::size_t maxConnections = 2000;
  std::size_t maxConnectionsPerAddress = 256;
  std::size_t reservedDescriptors = 128;
  // Threads: input and output of all connections (0: up to 4, by the machine's cores), calls running at
  // once, and password checks running at once (each Argon2id check takes its memory while it runs).
  std::size_t ioThreads = 0;
  std::size_t callThreads = 16;
  std::size_t passwordChecks = 2;
  // A call that waited this long for a call thread fails with a "busy" text instead of running.
  std::chrono::milliseconds callQueueTimeout{60'000};
  LoginThrottleSettings loginThrottle{};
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
  // The connections served at most, after the descriptor limit.
  std::size_t connectionLimit() const;
  // Stops accepting, closes every connection and waits for the calls in progress to finish.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rpc

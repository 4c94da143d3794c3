#pragma once
// One client connection on the listener's shared threads: every step (TLS handshake, reads, writes,
// time-outs) is an asynchronous operation on the connection's strand, so that a connection waiting for
// its client holds no thread. A request leaves the strand to run on a call thread (or, the login, on a
// password-check thread, after the throttle's wait) and its reply comes back to be written.
#include <asio.hpp>
#include <asio/ssl.hpp>

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "ListenerCore.h"
#include "rpc/Wire.h"

namespace rpc::detail {

class ServerConnection : public std::enable_shared_from_this<ServerConnection> {
 public:
  using Clock = std::chrono::steady_clock;

  ServerConnection(ListenerCore& core, asio::ip::tcp::socket socket, std::string address);
  ~ServerConnection();

  // Begins serving: the login's time starts now.
  void start();
  // Closes the connection soon; from any thread.
  void close();
  // Writes one whole message from a call thread, waiting until it went; throws TransportError when the
  // connection is gone or the client did not take it within the write time-out.
  void writeFromCall(const wire::Encoded& message);
  // A part written without waiting: its message kept until it went, then `written` called, or `failed`
  // with the connection's end when it could not go; either on the connection's strand.
  struct LaterPart {
    wire::Encoded encoded;
    std::function<void()> written;
    std::function<void(const std::string&)> failed;
  };
  void writeLater(std::shared_ptr<LaterPart> part);

 private:
  using Done = std::function<void(const asio::error_code&)>;

  template <class F>
  void withStream(F&& f) {
    if (tls_) {
      f(*tls_);
    } else {
      f(socket_);
    }
  }
  template <class F>
  auto onStrand(F&& f) {
    return asio::bind_executor(strand_, std::forward<F>(f));
  }

  void handshake();
  void readMore();
  void onRead(const asio::error_code& ec, std::size_t n);
  void takeMessages();
  void onRequest(wire::Request request);
  void login(wire::Request request);
  void checkLogin(LoginRequest login, std::uint64_t id);
  void loginChecked(std::shared_ptr<std::unique_ptr<Session>> session, std::uint64_t id, Value error);
  void runCall(wire::Request& request, Clock::time_point queued);
  // Queues a message behind those not yet written; `keep` holds its bytes until it went.
  void write(std::vector<asio::const_buffer> buffers, std::shared_ptr<const void> keep, Done then);
  void writeFirst();
  void reply(std::uint64_t id, Value error, Value result, Done then);
  void replyAndEnd(std::uint64_t id, const std::string& text, const std::string& why, bool quietly);
  // Stops sending and reads what the client still sends for a moment, so that closing does not reset
  // the connection before the client has read the last reply; then ends it.
  void lingerThenEnd(const std::string& why, bool quietly);
  void drain(const std::string& why, bool quietly);
  void end(const std::string& why, bool quietly = false);
  // What a write that could not go is told.
  std::string whyEnded() const;

  ListenerCore& core_;
  asio::strand<asio::io_context::executor_type> strand_;
  asio::ip::tcp::socket socket_;
  std::optional<asio::ssl::stream<asio::ip::tcp::socket&>> tls_;
  asio::steady_timer readTimer_;
  asio::steady_timer writeTimer_;
  asio::steady_timer throttleTimer_;
  wire::MessageReader reader_;
  std::unique_ptr<Session> session_;
  const std::string address_;
  std::string peer_;
  // On the strand only.
  bool ended_ = false;
  bool loggedIn_ = false;
  bool waitingForRequest_ = false;
  std::uint64_t readRound_ = 0;
  std::string endReason_;
  struct Outgoing {
    std::vector<asio::const_buffer> buffers;
    std::shared_ptr<const void> keep;
    Done then;
  };
  std::deque<Outgoing> outgoing_;  // the first is being written
  std::array<char, 4096> sink_{};
  std::size_t drained_ = 0;
};

}  // namespace rpc::detail

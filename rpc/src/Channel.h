#pragma once
// One connection's byte stream, plain TCP or TLS over it, with blocking reads and writes bounded by a
// deadline. Each channel owns its io_context and is driven by the one thread that uses it; another
// thread may only ask it to close (closeFromAnyThread).
#include <asio.hpp>
#include <asio/ssl.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rpc::detail {

using Clock = std::chrono::steady_clock;
inline Clock::time_point deadlineAfter(std::chrono::milliseconds d) {
  return d.count() <= 0 ? Clock::time_point::max() : Clock::now() + d;
}

// A caller's hook run about every `interval` while one call waits. It keeps its rhythm across all the
// reads and writes the call is made of, so that a reply arriving in many quick pieces still lets it run.
class Waiting {
 public:
  Waiting(const std::function<void()>& hook, std::chrono::milliseconds interval)
      : hook_(hook ? &hook : nullptr), interval_(interval), due_(Clock::now() + interval) {}

  // The moment to come back for the hook, no later than `deadline`.
  Clock::time_point until(Clock::time_point deadline) const { return hook_ ? std::min(deadline, due_) : deadline; }
  // Runs the hook when its time has come.
  void tick() {
    if (!hook_ || Clock::now() < due_) return;
    (*hook_)();
    due_ = Clock::now() + interval_;
  }

 private:
  const std::function<void()>* hook_ = nullptr;
  std::chrono::milliseconds interval_{};
  Clock::time_point due_ = Clock::time_point::max();
};

class Channel {
 public:
  explicit Channel(std::unique_ptr<asio::io_context> context);
  Channel(std::unique_ptr<asio::io_context> context, asio::ip::tcp::socket socket);
  ~Channel();

  asio::io_context& context() { return *context_; }
  asio::ip::tcp::socket& socket();

  void connect(const std::string& host, std::uint16_t port, Clock::time_point deadline);
  // Wraps the connected socket in TLS and runs the handshake as client or server.
  void startTls(asio::ssl::context& tls, bool asServer, const std::string& serverName, Clock::time_point deadline);

  // Reads what has arrived (at least one byte). Throws TransportError on time-out, end or failure.
  std::size_t readSome(std::span<std::byte> into, Clock::time_point deadline, Waiting* waiting = nullptr);
  void writeAll(const std::vector<std::span<const std::byte>>& pieces, Clock::time_point deadline,
                Waiting* waiting = nullptr);

  void close();
  void closeFromAnyThread();
  bool isOpen() const { return open_; }
  std::string peer() const;

 private:
  void run(bool& done, Clock::time_point deadline, Waiting* waiting, const char* what);

  std::unique_ptr<asio::io_context> context_;
  std::optional<asio::ip::tcp::socket> plain_;
  std::optional<asio::ssl::stream<asio::ip::tcp::socket>> tls_;
  bool open_ = false;
};

}  // namespace rpc::detail

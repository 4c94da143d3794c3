#pragma once
// A real listener on loopback with test sessions whose methods the transport suites call, and what the
// server side saw (its log, the failures of parts it could not send).
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rpc/Client.h"
#include "rpc/Listener.h"

namespace rpctest {

inline constexpr const char* kObject = "ORE02900.rdmExecProc";
inline constexpr const char* kPassword = "s3nha-de-teste";

// The error text of the response at the front of what a raw connection received: "<closed>" when
// nothing came, "<partial>" when it is not whole, "<no error>" for a response without one.
std::string responseErrorText(const std::vector<std::byte>& received);

struct ServerSide {
  void logLine(std::string_view line);
  void sendFailed(std::string_view text);
  // Waits (boundedly, so that a fault fails the test instead of hanging it) until `ready` holds.
  bool waitUntil(const std::function<bool()>& ready);

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> log;
  std::vector<std::string> sendFailures;
};

// The pieces that the method "binParts" sends as part `order` of element 0, small and large alike.
std::vector<std::vector<std::byte>> binPartPieces(std::uint64_t order);

struct Served {
  explicit Served(rpc::ListenerOptions options = {});
  rpc::Client loggedIn(const std::string& op = "OPER", rpc::ClientOptions options = {});

  std::shared_ptr<ServerSide> side = std::make_shared<ServerSide>();
  rpc::Listener listener;
};

}  // namespace rpctest

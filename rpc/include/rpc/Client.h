#pragma once
// The client side of a MessagePack-RPC connection (docs/rpc.md): connect, log in to a remote object,
// then call its methods by name with positional arguments, one call at a time.
//
//   rpc::Client c;
//   c.connect("127.0.0.1", port);
//   c.login("ORE02900.rdmExecProc", "OPER", password);
//   rpc::Value packet = c.call("getParamOrcaEve", {});
//
// A result the server sent in parts arrives assembled: call returns the one value. A method's failure
// throws RemoteError with the server's text; anything that breaks the connection (refused, time-out,
// malformed or oversized reply) throws TransportError and leaves the client disconnected.
// A Client is used from one thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rpc/Errors.h"
#include "rpc/Value.h"
#include "rpc/Wire.h"

namespace rpc {

inline constexpr std::size_t kDefaultMaxMessageSize = std::size_t{256} << 20;  // 256 MiB
inline constexpr std::size_t kDefaultMaxReplySize = std::size_t{4} << 30;      // 4 GiB

struct ClientOptions {
  std::chrono::milliseconds connectTimeout{10'000};
  // Longest wait for a call's next message (a part of its result or its response), login included;
  // zero waits without limit. A long reply in parts lasts as long as its parts keep coming.
  std::chrono::milliseconds callTimeout{300'000};
  // Largest message accepted, each part of a reply on its own; a larger one closes the connection with
  // a TransportError.
  std::size_t maxMessageSize = kDefaultMaxMessageSize;
  // Largest whole reply, its parts and its response together; a larger one closes the connection with
  // a TransportError.
  std::size_t maxReplySize = kDefaultMaxReplySize;
  // TLS: off by default (loopback). With tls on, the server's certificate is checked against caFile
  // (PEM) and, when serverName is not empty, against that host name.
  bool tls = false;
  std::string caFile{};
  std::string serverName{};
};

class Client {
 public:
  // Called now and then while a call waits for its reply (e.g. to keep a busy animation painting).
  using WaitHook = std::function<void()>;
  // Takes each part of a result as it arrives (docs/rpc.md, "Replies in parts"): its element, its
  // order and its value. A handler that throws ends the connection, its exception going on to the caller.
  using PartHandler = std::function<void(std::size_t element, std::uint64_t order, Value&& value)>;
  // A handler of parts, and where the large bytes values of the parts are received: memory the caller
  // gives back once it is done with earlier parts' bytes is written again rather than fresh pages, which
  // cost the receiving thread a fault each (see wire::MessageReader::setBinMemory).
  struct Parts {
    PartHandler onPart;
    wire::MessageReader::BinMemory memory;
  };

  Client();
  ~Client();
  Client(Client&&) noexcept;
  Client& operator=(Client&&) noexcept;

  // Opens the TCP (and, by the options, TLS) connection. Throws TransportError.
  void connect(const std::string& host, std::uint16_t port, const ClientOptions& options = {});
  // Starts the session; must be the first call. A refused login throws RemoteError with the server's
  // text, and the server closes the connection.
  void login(std::string_view objectName, std::string_view operatorCode, std::string_view password);

  Value call(std::string_view method, std::vector<Value> args);
  // The same call, with `whileWaiting` run about every `interval` until the reply has arrived.
  Value call(std::string_view method, std::vector<Value> args, const WaitHook& whileWaiting,
             std::chrono::milliseconds interval = std::chrono::milliseconds(40));

  // The same call, each part of the result handed to `onPart` as it arrives instead of being gathered:
  // the result is then the response's own, each element that received parts holding only its own
  // values. The shape checks are those of a gathered result.
  Value call(std::string_view method, std::vector<Value> args, const PartHandler& onPart,
             const WaitHook& whileWaiting = {}, std::chrono::milliseconds interval = std::chrono::milliseconds(40));
  Value call(std::string_view method, std::vector<Value> args, const Parts& parts, const WaitHook& whileWaiting = {},
             std::chrono::milliseconds interval = std::chrono::milliseconds(40));

  void close();
  bool connected() const;
  bool loggedIn() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rpc

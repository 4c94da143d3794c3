/*
 * Sends a request over a blocking channel and waits for its whole reply before returning, so one
 * request is under way at a time and the caller's thread does all the reading and writing. The
 * public methods lead to one round trip, which writes the encoded request, then takes messages
 * from the reader, gathering parts until the matching response closes the call. Channel and reader
 * are created together on connect and dropped together on failure, because a stream left halfway
 * through a reply cannot serve another call. An error reported by the server leaves the connection
 * usable, except during login.
 */
#include "rpc/Client.h"

#include <algorithm>
#include <string>

#include "Channel.h"
#include "ReplyAssembly.h"
#include "rpc/Wire.h"

namespace rpc {

using detail::Clock;

struct Client::Impl {
  ClientOptions options;
  std::optional<asio::ssl::context> tls;
  std::unique_ptr<detail::Channel> channel;
  std::optional<wire::MessageReader> reader;
  std::uint64_t nextId = 1;
  bool loggedIn = false;

  // Can be repeated, and returns the client to its unconnected state. The options and the id
  // counter stay, so ids go on rising across reconnections.
  void drop() {
    if (channel) channel->close();
    channel.reset();
    reader.reset();
    loggedIn = false;
  }

  // The next whole message, read within `deadline`; `received` counts the bytes of the reply so far.
  Value nextMessage(Clock::time_point deadline, detail::Waiting* waiting, std::size_t& received) {
    Value message;
    while (!reader->next(message)) {
      // Never read past the reply's limit, so that an oversized reply is refused before it is held.
      auto room = reader->writable();
      // Lets in at most one byte beyond the limit, just enough to detect an excess. With a limit
      // of 1000, 990 received and 4096 bytes of room, min(4095, 10) + 1 reads up to 11 bytes, and
      // the eleventh triggers the error below. Adding the 1 last keeps the sum from wrapping when
      // the limit is the largest size_t. The room must not be empty.
      const std::size_t allowed = std::min(room.size() - 1, options.maxReplySize - received) + 1;
      const std::size_t n = channel->readSome(room.first(allowed), deadline, waiting);
      reader->commit(n);
      received += n;
      if (received > options.maxReplySize) {
        throw TransportError("resposta RPC maior que o limite de " + std::to_string(options.maxReplySize) + " bytes");
      }
    }
    return message;
  }

  // Any failure other than RemoteError drops the connection before it reaches the caller, and a
  // ProtocolError is turned into a TransportError on the way.
  Value roundTrip(std::string_view method, const std::vector<Value>& args, detail::Waiting* waiting,
                  const Parts& parts = {}) {
    if (!channel || !channel->isOpen()) throw TransportError("não há conexão com o servidor de aplicação");
    const std::uint64_t id = nextId++;
    auto deadline = detail::deadlineAfter(options.callTimeout);
    // The caller's memory serves this call's bins only (a failure drops the reader with it).
    struct BinMemoryOfTheCall {
      // Refers to the optional rather than to the reader inside it, because drop() may have
      // emptied it by the time this destructor runs, after the catch blocks below.
      std::optional<wire::MessageReader>& reader;
      ~BinMemoryOfTheCall() {
        if (reader) reader->setBinMemory({});
      }
    } binMemory{reader};
    reader->setBinMemory(parts.memory);
    try {
      const wire::Encoded request = wire::encodeRequest(id, method, args);
      channel->writeAll(request.pieces(), deadline, waiting);
      detail::ReplyAssembly assembly(id, parts.onPart);
      // Bytes already buffered count towards this reply's limit, as do all its parts: the total is
      // not restarted between messages.
      std::size_t received = reader->pending();
      for (;;) {
        Value message = nextMessage(deadline, waiting, received);
        if (wire::typeOf(message) == wire::MessageType::Notification) {
          // Other notifications carry nothing this client asked for.
          if (!isPart(message)) continue;
          assembly.add(wire::toNotification(std::move(message)).params);
          // Each part renews the deadline, so the timeout bounds the silence between parts and not
          // the whole reply. Notifications of other kinds do not renew it.
          deadline = detail::deadlineAfter(options.callTimeout);
          continue;
        }
        wire::Response response = wire::toResponse(std::move(message));
        // For call 7, a response with id 0 and a text becomes a TransportError carrying that text,
        // while one with id 6 is a protocol error. Both end in a drop.
        if (response.id != id) {
          // A server ends a connection it will not serve (past its limits, a malformed message) with a
          // response of id 0 that says why.
          if (response.id == 0 && response.error.kind() == Value::Kind::String) {
            throw TransportError(response.error.asString());
          }
          throw ProtocolError("resposta RPC com identificador inesperado");
        }
        if (!response.error.isNil()) {
          throw RemoteError(response.error.kind() == Value::Kind::String ? response.error.asString()
                                                                         : std::string("erro do servidor"));
        }
        return assembly.complete(std::move(response.result));
      }
    } catch (const RemoteError&) {
      // The response was read to its end, so the stream stands at a message boundary and the next
      // call can use it.
      throw;
    } catch (const ProtocolError& e) {
      drop();
      throw TransportError(e.what());
    } catch (const TransportError&) {
      drop();
      throw;
    } catch (...) {
      // A part handler's failure: the rest of the reply is still on its way.
      drop();
      throw;
    }
  }

  // Named "part" whatever its shape, so that a malformed part is refused rather than passed over.
  static bool isPart(const Value& notification) {
    const Value::Array& a = notification.asArray();
    return a.size() >= 2 && a[1].kind() == Value::Kind::String && a[1].asString() == wire::kPartMethod;
  }
};

Client::Client() : impl_(std::make_unique<Impl>()) {}
Client::~Client() { close(); }
Client::Client(Client&&) noexcept = default;
// Closes the connection held so far before taking over the other's. The client moved from is left
// without an Impl, which is why call, close and connected test for one and connect creates it
// again.
Client& Client::operator=(Client&& other) noexcept {
  close();
  impl_ = std::move(other.impl_);
  return *this;
}

void Client::connect(const std::string& host, std::uint16_t port, const ClientOptions& options) {
  close();
  if (!impl_) impl_ = std::make_unique<Impl>();
  impl_->options = options;
  auto channel = std::make_unique<detail::Channel>(std::make_unique<asio::io_context>());
  // One deadline covers both the TCP connection and the TLS handshake: of 5 s, a connection that
  // took 3 s leaves 2 s for the handshake. A timeout of zero or less sets no limit.
  const auto deadline = detail::deadlineAfter(options.connectTimeout);
  channel->connect(host, port, deadline);
  if (options.tls) {
    impl_->tls.emplace(asio::ssl::context::tls_client);
    asio::error_code ec;
    impl_->tls->set_options(asio::ssl::context::no_sslv2 | asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                            asio::ssl::context::no_tlsv1_1);
    // Without a file of authorities, the certificates the system's TLS library finds by default
    // are used. Failing to load either is an error, since the peer's certificate is verified
    // below.
    if (options.caFile.empty()) {
      impl_->tls->set_default_verify_paths(ec);
    } else {
      impl_->tls->load_verify_file(options.caFile, ec);
    }
    if (ec)
      throw TransportError("certificado de autoridade não pôde ser lido (" + options.caFile + "): " + ec.message());
    impl_->tls->set_verify_mode(asio::ssl::verify_peer);
    channel->startTls(*impl_->tls, false, options.serverName, deadline);
  }
  // Stored only once connection and handshake have succeeded; an exception before this point
  // leaves the client disconnected.
  impl_->channel = std::move(channel);
  impl_->reader.emplace(options.maxMessageSize);
}

void Client::login(std::string_view objectName, std::string_view operatorCode, std::string_view password) {
  try {
    // Only RemoteError needs handling here, since the round trip has already dropped the
    // connection on other failures.
    impl_->roundTrip("login", {Value(objectName), Value(operatorCode), Value(password)}, nullptr);
  } catch (const RemoteError&) {
    // The server closes a connection whose login it refused.
    impl_->drop();
    throw;
  }
  impl_->loggedIn = true;
}

Value Client::call(std::string_view method, std::vector<Value> args) {
  if (!impl_) throw TransportError("não há conexão com o servidor de aplicação");
  return impl_->roundTrip(method, args, nullptr);
}

Value Client::call(std::string_view method, std::vector<Value> args, const WaitHook& whileWaiting,
                   std::chrono::milliseconds interval) {
  if (!impl_) throw TransportError("não há conexão com o servidor de aplicação");
  // Keeps a pointer to the caller's hook, which stays valid because the call returns only after
  // the round trip. The hook first runs once a full interval has passed.
  detail::Waiting waiting(whileWaiting, interval);
  return impl_->roundTrip(method, args, &waiting);
}

Value Client::call(std::string_view method, std::vector<Value> args, const PartHandler& onPart,
                   const WaitHook& whileWaiting, std::chrono::milliseconds interval) {
  return call(method, std::move(args), Parts{onPart, {}}, whileWaiting, interval);
}

Value Client::call(std::string_view method, std::vector<Value> args, const Parts& parts, const WaitHook& whileWaiting,
                   std::chrono::milliseconds interval) {
  if (!impl_) throw TransportError("não há conexão com o servidor de aplicação");
  if (!whileWaiting) return impl_->roundTrip(method, args, nullptr, parts);
  detail::Waiting waiting(whileWaiting, interval);
  return impl_->roundTrip(method, args, &waiting, parts);
}

void Client::close() {
  if (impl_) impl_->drop();
}

bool Client::connected() const { return impl_ && impl_->channel && impl_->channel->isOpen(); }
bool Client::loggedIn() const { return connected() && impl_->loggedIn; }

}  // namespace rpc

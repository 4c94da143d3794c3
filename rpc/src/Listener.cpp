#include "rpc/Listener.h"

#include <atomic>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "Channel.h"
#include "LoginDelay.h"
#include "rpc/Wire.h"

namespace rpc {

namespace {
constexpr std::string_view kLoginMethod = "login";
const std::chrono::milliseconds kHandshakeTimeout{10'000};

// The parts of one call's result, written from whichever threads the method runs; one message at a time.
// The first failure to write is kept: the connection is gone, every later part fails at once, and the
// connection's end is reported with its cause rather than with that of the reply that can no longer go.
class CallParts final : public ReplyParts {
 public:
  CallParts(detail::Channel& channel, std::uint64_t id, std::chrono::milliseconds writeTimeout)
      : channel_(channel), id_(id), writeTimeout_(writeTimeout) {}

  void send(std::size_t element, std::uint64_t order, const Value& value) override {
    const wire::Encoded part = wire::encodePart(id_, element, order, value);
    std::lock_guard lock(mutex_);
    if (failure_) throw TransportError(*failure_);
    try {
      channel_.writeAll(part.pieces(), detail::deadlineAfter(writeTimeout_));
    } catch (const TransportError& e) {
      failure_ = e.what();
      throw;
    }
  }

  std::optional<std::string> failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
  }

 private:
  detail::Channel& channel_;
  const std::uint64_t id_;
  const std::chrono::milliseconds writeTimeout_;
  mutable std::mutex mutex_;
  std::optional<std::string> failure_;
};
}  // namespace

struct Listener::Impl {
  struct Connection {
    std::unique_ptr<detail::Channel> channel;
    std::thread thread;
    std::atomic<bool> finished{false};
  };

  ListenerOptions options;
  Authenticator authenticator;
  std::optional<asio::ssl::context> tls;
  asio::io_context acceptContext;
  asio::ip::tcp::acceptor acceptor{acceptContext};
  std::thread acceptThread;
  std::uint16_t port = 0;

  mutable std::mutex mutex;
  std::list<std::unique_ptr<Connection>> connections;
  bool stopping = false;
  detail::LoginDelay loginDelay;

  void log(std::string_view line) const {
    if (options.log) options.log(line);
  }

  void accept() {
    auto context = std::make_unique<asio::io_context>();
    auto& ctx = *context;
    acceptor.async_accept(ctx, [this, context = std::move(context)](const asio::error_code& ec,
                                                                     asio::ip::tcp::socket socket) mutable {
      if (ec) {
        if (ec != asio::error::operation_aborted) {
          log(std::string("aceitar conexão falhou: ") + ec.message());
          accept();
        }
        return;
      }
      start(std::move(context), std::move(socket));
      accept();
    });
  }

  void start(std::unique_ptr<asio::io_context> context, asio::ip::tcp::socket socket) {
    std::lock_guard lock(mutex);
    reapFinished();
    if (stopping) return;
    asio::error_code ignored;
    socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    auto c = std::make_unique<Connection>();
    c->channel = std::make_unique<detail::Channel>(std::move(context), std::move(socket));
    Connection* raw = c.get();
    connections.push_back(std::move(c));
    raw->thread = std::thread([this, raw] {
      serve(*raw->channel);
      raw->channel->close();
      raw->finished = true;
    });
  }

  // Called with the mutex held.
  void reapFinished() {
    for (auto it = connections.begin(); it != connections.end();) {
      if ((*it)->finished) {
        (*it)->thread.join();
        it = connections.erase(it);
      } else {
        ++it;
      }
    }
  }

  bool isStopping() {
    std::lock_guard lock(mutex);
    return stopping;
  }

  void reply(detail::Channel& channel, std::uint64_t id, const Value& error, const Value& result) {
    const wire::Encoded response = wire::encodeResponse(id, error, result);
    channel.writeAll(response.pieces(), detail::deadlineAfter(options.writeTimeout));
  }

  // Waits for the next request; false when the connection ended (closed, idle, malformed, stopping).
  bool nextRequest(detail::Channel& channel, wire::MessageReader& reader, wire::Request& request,
                   const std::string& peer) {
    Value message;
    try {
      for (;;) {
        while (!reader.next(message)) {
          auto room = reader.writable();
          reader.commit(channel.readSome(room, detail::deadlineAfter(options.idleTimeout)));
        }
        if (wire::typeOf(message) == wire::MessageType::Request) break;
        // Responses and notifications from a client have no meaning here; a notification is dropped.
        if (wire::typeOf(message) == wire::MessageType::Response) {
          throw ProtocolError("mensagem RPC inesperada: resposta enviada ao servidor");
        }
      }
      request = wire::toRequest(std::move(message));
      return true;
    } catch (const ProtocolError& e) {
      log("conexão " + peer + " encerrada: " + e.what());
      try {
        reply(channel, 0, Value(e.what()), Value());
      } catch (const TransportError&) {
      }
      return false;
    } catch (const TransportError& e) {
      if (!isStopping()) log("conexão " + peer + " encerrada: " + e.what());
      return false;
    }
  }

  std::unique_ptr<Session> login(detail::Channel& channel, wire::Request& request, const std::string& peer) {
    const auto& p = request.params;
    if (request.method != kLoginMethod || p.size() != 3 || p[0].kind() != Value::Kind::String ||
        p[1].kind() != Value::Kind::String || p[2].kind() != Value::Kind::String) {
      reply(channel, request.id, Value("Sessão não iniciada: a primeira chamada deve ser login(objeto, operador, senha)."),
            Value());
      return nullptr;
    }
    LoginRequest login{p[0].asString(), p[1].asString(), p[2].asString(), peer};
    try {
      auto session = authenticator(login);
      loginDelay.accepted(login.operatorCode);
      reply(channel, request.id, Value(), Value(true));
      return session;
    } catch (const std::exception& e) {
      const bool refused = dynamic_cast<const LoginRefused*>(&e) != nullptr;
      if (refused) std::this_thread::sleep_for(loginDelay.refused(login.operatorCode));
      reply(channel, request.id, Value(e.what()), Value());
      return nullptr;
    }
  }

  void serve(detail::Channel& channel) {
    const std::string peer = channel.peer();
    try {
      if (tls) channel.startTls(*tls, true, {}, detail::deadlineAfter(kHandshakeTimeout));
      wire::MessageReader reader(options.maxMessageSize);
      wire::Request request;
      if (!nextRequest(channel, reader, request, peer)) return;
      std::unique_ptr<Session> session = login(channel, request, peer);
      if (!session) return;
      while (!isStopping() && nextRequest(channel, reader, request, peer)) {
        Value result;
        Value error;
        CallParts parts(channel, request.id, options.writeTimeout);
        try {
          result = session->call(request.method, request.params, parts);
        } catch (const std::exception& e) {
          error = Value(e.what());
        } catch (...) {
          error = Value("erro interno do servidor de aplicação");
        }
        if (auto broken = parts.failure()) throw TransportError(*broken);
        reply(channel, request.id, error, result);
      }
    } catch (const TransportError& e) {
      if (!isStopping()) log("conexão " + peer + " encerrada: " + e.what());
    }
  }
};

Listener::Listener(ListenerOptions options, Authenticator authenticator) : impl_(std::make_unique<Impl>()) {
  auto& d = *impl_;
  d.options = std::move(options);
  d.authenticator = std::move(authenticator);
  if (!d.options.certificateFile.empty() || !d.options.privateKeyFile.empty()) {
    d.tls.emplace(asio::ssl::context::tls_server);
    asio::error_code ec;
    d.tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                       asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                       asio::ssl::context::no_tlsv1_1);
    d.tls->use_certificate_chain_file(d.options.certificateFile, ec);
    if (!ec) d.tls->use_private_key_file(d.options.privateKeyFile, asio::ssl::context::pem, ec);
    if (ec) throw TransportError("certificado ou chave TLS não pôde ser lido: " + ec.message());
  }
  asio::error_code ec;
  const auto address = asio::ip::make_address(d.options.host, ec);
  if (ec) throw TransportError("endereço inválido para escutar: " + d.options.host);
  const asio::ip::tcp::endpoint endpoint(address, d.options.port);
  d.acceptor.open(endpoint.protocol(), ec);
  if (!ec) d.acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
  if (!ec) d.acceptor.bind(endpoint, ec);
  if (!ec) d.acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    throw TransportError("não foi possível escutar em " + d.options.host + ":" + std::to_string(d.options.port) +
                         ": " + ec.message());
  }
  d.port = d.acceptor.local_endpoint().port();
  d.accept();
  d.acceptThread = std::thread([&d] { d.acceptContext.run(); });
}

Listener::~Listener() { stop(); }

std::uint16_t Listener::port() const { return impl_->port; }

void Listener::stop() {
  auto& d = *impl_;
  {
    std::lock_guard lock(d.mutex);
    if (d.stopping) return;
    d.stopping = true;
    for (auto& c : d.connections) c->channel->closeFromAnyThread();
  }
  asio::post(d.acceptContext, [&d] {
    asio::error_code ignored;
    d.acceptor.close(ignored);
  });
  if (d.acceptThread.joinable()) d.acceptThread.join();
  // No new connection can start now; the threads are joined without the lock, which they take.
  std::list<std::unique_ptr<Impl::Connection>> connections;
  {
    std::lock_guard lock(d.mutex);
    connections.swap(d.connections);
  }
  for (auto& c : connections) {
    if (c->thread.joinable()) c->thread.join();
  }
}

}  // namespace rpc

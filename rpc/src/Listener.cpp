#include "rpc/Listener.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <thread>

#include "Descriptors.h"
#include "ListenerCore.h"
#include "ServerConnection.h"
#include "rpc/LogText.h"
#include "rpc/Wire.h"

namespace rpc {

namespace {

// A refused connection is told why and kept a moment to read what it sent, so that closing does not
// reset it before the client has read the refusal; past this many at once, they are closed at once.
constexpr std::size_t kMaxLingering = 64;
constexpr std::chrono::seconds kLinger{2};
// A failed accept is tried again after this pause, so that a lasting failure does not spin.
constexpr std::chrono::milliseconds kAcceptPause{50};

std::size_t defaultIoThreads() {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return std::min<std::size_t>(4, (cores + 1) / 2);
}

bool outOfDescriptors(const asio::error_code& ec) {
  return ec == asio::error::no_descriptors || ec.value() == ENFILE || ec == asio::error::no_buffer_space ||
         ec == asio::error::no_memory;
}

}  // namespace

struct Listener::Impl : detail::ListenerCore {
  using ListenerCore::ListenerCore;

  std::optional<asio::ip::tcp::acceptor> acceptor;
  std::optional<asio::steady_timer> acceptPause;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  std::vector<std::thread> ioThreads;
  detail::SpareDescriptor spare;
  std::uint16_t port = 0;
  std::atomic<std::size_t> lingering{0};
  bool stopped = false;

  // Refusals come in floods: one line a second says how many there were.
  std::mutex refusalMutex;
  std::chrono::steady_clock::time_point lastRefusalLine{};
  std::size_t refusalsUnlogged = 0;

  void noteRefusal(const std::string& peer, const std::string& why) {
    std::lock_guard lock(refusalMutex);
    const auto now = std::chrono::steady_clock::now();
    if (now - lastRefusalLine < std::chrono::seconds(1)) {
      ++refusalsUnlogged;
      return;
    }
    std::string line = "conexão " + logValue(peer) + " recusada: " + why;
    if (refusalsUnlogged > 0)
      line += " (mais " + std::to_string(refusalsUnlogged) + " recusadas desde a linha anterior)";
    refusalsUnlogged = 0;
    lastRefusalLine = now;
    log(line);
  }

  void runIo() {
    for (;;) {
      try {
        io->run();
        return;
      } catch (const std::exception& e) {
        // A handler's failure ends that handler, not the thread nor the process.
        log(std::string("falha numa conexão: ") + e.what());
      } catch (...) {
        log("falha numa conexão: exceção desconhecida");
      }
    }
  }

  void accept() {
    if (stopping) return;
    acceptor->async_accept(*io, [this](const asio::error_code& ec, asio::ip::tcp::socket socket) {
      try {
        onAccept(ec, std::move(socket));
      } catch (const std::exception& e) {
        log(std::string("aceitar conexão falhou: ") + e.what());
        pauseThenAccept();
      }
    });
  }

  void pauseThenAccept() {
    acceptPause->expires_after(kAcceptPause);
    acceptPause->async_wait([this](const asio::error_code& ec) {
      if (!ec) accept();
    });
  }

  void onAccept(const asio::error_code& ec, asio::ip::tcp::socket socket) {
    if (ec == asio::error::operation_aborted || stopping) return;
    if (ec) {
      if (outOfDescriptors(ec)) {
        refuseWithSpareDescriptor(ec);
      } else {
        log("aceitar conexão falhou: " + ec.message());
      }
      pauseThenAccept();
      return;
    }
    admit(std::move(socket));
    accept();
  }

  // Out of descriptors: the spare one lets the waiting connection be accepted and refused, so that it
  // learns to come back instead of waiting in the queue.
  void refuseWithSpareDescriptor(const asio::error_code& ec) {
    if (spare.release()) {
      asio::error_code acceptError;
      asio::ip::tcp::socket socket = acceptor->accept(acceptError);
      if (!acceptError)
        refuse(std::move(socket),
               "O servidor de aplicação não tem recursos para mais conexões agora; tente novamente em instantes.",
               false);
      spare.retake();
    }
    noteRefusal("?", "sem descritores de arquivo (" + ec.message() + ")");
  }

  void admit(asio::ip::tcp::socket socket) {
    asio::error_code ec;
    const auto remote = socket.remote_endpoint(ec);
    if (ec) return;  // already gone
    const std::string address = remote.address().to_string();
    socket.set_option(asio::ip::tcp::no_delay(true), ec);
    if (auto refusal = enter(address)) {
      noteRefusal(address + ":" + std::to_string(remote.port()), *refusal);
      refuse(std::move(socket), *refusal, true);
      return;
    }
    std::shared_ptr<detail::ServerConnection> connection;
    try {
      connection = std::make_shared<detail::ServerConnection>(*this, std::move(socket), address);
    } catch (...) {
      leave(nullptr, address);
      throw;
    }
    track(connection);
    connection->start();
  }

  // Tells the client why (a response of id 0, as for a malformed message) and closes.
  void refuse(asio::ip::tcp::socket socket, const std::string& text, bool linger) {
    const auto bytes = wire::encodeResponse(0, Value(text), Value()).flatten();
    asio::error_code ec;
    // A fresh connection's send buffer takes these few bytes at once.
    socket.non_blocking(true, ec);
    socket.write_some(asio::buffer(bytes.data(), bytes.size()), ec);
    socket.shutdown(asio::ip::tcp::socket::shutdown_send, ec);
    if (!linger || lingering.load() >= kMaxLingering) {
      socket.close(ec);
      return;
    }
    ++lingering;
    struct Lingering {
      Lingering(asio::ip::tcp::socket s, asio::io_context& io, std::atomic<std::size_t>& c)
          : socket(std::move(s)), timer(io), count(c) {}
      ~Lingering() { --count; }
      asio::ip::tcp::socket socket;
      asio::steady_timer timer;
      std::array<char, 512> sink{};
      std::atomic<std::size_t>& count;
    };
    auto l = std::make_shared<Lingering>(std::move(socket), *io, lingering);
    l->timer.expires_after(kLinger);
    l->timer.async_wait([l](const asio::error_code&) {
      asio::error_code ignored;
      l->socket.close(ignored);
    });
    drain(l);
  }

  template <class L>
  static void drain(const std::shared_ptr<L>& l) {
    l->socket.async_read_some(asio::buffer(l->sink), [l](const asio::error_code& ec, std::size_t) {
      if (ec) {
        l->timer.cancel();
        return;
      }
      drain(l);
    });
  }
};

Listener::Listener(ListenerOptions options, Authenticator authenticator)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(authenticator))) {
  auto& d = *impl_;
  const ListenerOptions& o = d.options;
  if (!o.certificateFile.empty() || !o.privateKeyFile.empty()) {
    d.tls.emplace(asio::ssl::context::tls_server);
    asio::error_code ec;
    d.tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                       asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
    d.tls->use_certificate_chain_file(o.certificateFile, ec);
    if (!ec) d.tls->use_private_key_file(o.privateKeyFile, asio::ssl::context::pem, ec);
    if (ec) throw TransportError("certificado ou chave TLS não pôde ser lido: " + ec.message());
  }
  // Each connection takes a descriptor; what the others need is kept aside.
  const long descriptors = detail::raiseDescriptorLimit();
  const long room = std::max<long>(1, descriptors - static_cast<long>(o.reservedDescriptors));
  d.connectionLimit = std::min<std::size_t>(o.maxConnections, static_cast<std::size_t>(room));

  asio::error_code ec;
  const auto address = asio::ip::make_address(o.host, ec);
  if (ec) throw TransportError("endereço inválido para escutar: " + o.host);
  const asio::ip::tcp::endpoint endpoint(address, o.port);
  d.acceptor.emplace(*d.io);
  d.acceptPause.emplace(*d.io);
  d.acceptor->open(endpoint.protocol(), ec);
  if (!ec) d.acceptor->set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
  if (!ec) d.acceptor->bind(endpoint, ec);
  if (!ec) d.acceptor->listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    throw TransportError("não foi possível escutar em " + o.host + ":" + std::to_string(o.port) + ": " + ec.message());
  }
  d.port = d.acceptor->local_endpoint().port();

  auto failed = [&d](std::string_view line) { d.log(line); };
  d.calls = std::make_unique<detail::WorkQueue>(std::max<std::size_t>(1, o.callThreads), failed);
  d.logins = std::make_unique<detail::WorkQueue>(std::max<std::size_t>(1, o.passwordChecks), failed);
  d.work.emplace(d.io->get_executor());
  d.accept();
  const std::size_t ioThreads = o.ioThreads > 0 ? o.ioThreads : defaultIoThreads();
  for (std::size_t i = 0; i < ioThreads; ++i) d.ioThreads.emplace_back([&d] { d.runIo(); });
}

Listener::~Listener() { stop(); }

std::uint16_t Listener::port() const { return impl_->port; }

std::size_t Listener::connectionLimit() const { return impl_->connectionLimit; }

void Listener::stop() {
  auto& d = *impl_;
  if (d.stopped) return;
  d.stopped = true;
  d.stopping = true;
  asio::post(*d.io, [&d] {
    asio::error_code ignored;
    d.acceptor->close(ignored);
    d.acceptPause->cancel();
  });
  d.closeAll();
  // The calls in progress finish (their writes fail on the closed connections); those not started are
  // dropped. Only then may the threads that carry their writes stop.
  d.calls->stop();
  d.logins->stop();
  d.work.reset();
  d.io->stop();
  for (auto& t : d.ioThreads) {
    if (t.joinable()) t.join();
  }
  // Destroys what is left of the connections while the rest of the listener still exists.
  d.acceptPause.reset();
  d.acceptor.reset();
  d.io.reset();
}

}  // namespace rpc

/*
 * Turns asio's asynchronous socket operations into blocking calls with a time limit. Connecting,
 * the TLS handshake, reading and writing each start one operation whose handler stores its result
 * in the caller's frame, then hand over to run(), which drives the channel's own io_context until
 * the handler has set `done`. Because those handlers refer to stack variables, run() does not
 * leave by an exception before the pending operation has finished. The stream is the plain socket
 * until startTls() moves it into the TLS stream, and close() works on whichever holds it.
 */
#include "Channel.h"

#include "rpc/Errors.h"

namespace rpc::detail {

Channel::Channel(std::unique_ptr<asio::io_context> context)
    : context_(std::move(context)), plain_(std::in_place, *context_) {}

// For a socket that is already connected, so reads and writes are allowed at once. The socket must
// have been made on this same context, the only one run() drives.
Channel::Channel(std::unique_ptr<asio::io_context> context, asio::ip::tcp::socket socket)
    : context_(std::move(context)), plain_(std::move(socket)), open_(true) {}

Channel::~Channel() { close(); }

asio::ip::tcp::socket& Channel::socket() { return tls_ ? tls_->next_layer() : *plain_; }

// The error_code overload keeps a socket that is no longer connected from throwing here; it gives
// "?".
std::string Channel::peer() const {
  asio::error_code ec;
  auto ep = (tls_ ? tls_->next_layer() : *plain_).remote_endpoint(ec);
  return ec ? std::string("?") : ep.address().to_string() + ":" + std::to_string(ep.port());
}

// With a deadline 10 s away and a hook due in 200 ms, the first pass waits at most 200 ms, tick()
// runs the hook, and the loop waits again. Without a hook the first pass may wait the whole 10 s.
void Channel::run(bool& done, Clock::time_point deadline, Waiting* waiting, const char* what) {
  while (!done) {
    const auto now = Clock::now();
    if (now >= deadline) {
      // Closing completes the pending operation with "aborted"; its handler must run before we leave.
      close();
      context_->restart();
      context_->run();
      throw TransportError(std::string("tempo esgotado ") + what);
    }
    const auto until = waiting ? waiting->until(deadline) : deadline;
    // An io_context that has run out of work stays stopped, and would return at once without this
    // restart.
    context_->restart();
    // A hook already overdue gives a moment in the past; it becomes a zero wait and tick() follows
    // immediately.
    context_->run_for(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(until - now, Clock::duration::zero())));
    if (!waiting) continue;
    try {
      waiting->tick();
    } catch (...) {
      // A pending operation refers to this frame: finish it (aborted) before the failure leaves.
      close();
      context_->restart();
      context_->run();
      throw;
    }
  }
}

void Channel::connect(const std::string& host, std::uint16_t port, Clock::time_point deadline) {
  asio::error_code ec;
  asio::ip::tcp::resolver resolver(*context_);
  auto endpoints = resolver.resolve(host, std::to_string(port), ec);
  if (ec) throw TransportError("servidor " + host + " não encontrado: " + ec.message());
  bool done = false;
  asio::async_connect(*plain_, endpoints, [&](const asio::error_code& e, const asio::ip::tcp::endpoint&) {
    ec = e;
    done = true;
  });
  run(done, deadline, nullptr, "ao conectar ao servidor");
  if (ec) {
    close();
    throw TransportError("não foi possível conectar ao servidor " + host + ":" + std::to_string(port) + ": " +
                         ec.message());
  }
  // Small requests leave at once instead of waiting to be joined with later data.
  plain_->set_option(asio::ip::tcp::no_delay(true));
  open_ = true;
}

void Channel::startTls(asio::ssl::context& tls, bool asServer, const std::string& serverName,
                       Clock::time_point deadline) {
  tls_.emplace(std::move(*plain_), tls);
  plain_.reset();
  // Both settings must precede the handshake: the server name travels in its first message, and
  // the callback compares the certificate with that name.
  if (!asServer && !serverName.empty()) {
    SSL_set_tlsext_host_name(tls_->native_handle(), serverName.c_str());
    tls_->set_verify_callback(asio::ssl::host_name_verification(serverName));
  }
  asio::error_code ec;
  bool done = false;
  tls_->async_handshake(asServer ? asio::ssl::stream_base::server : asio::ssl::stream_base::client,
                        [&](const asio::error_code& e) {
                          ec = e;
                          done = true;
                        });
  run(done, deadline, nullptr, "no início da sessão TLS");
  if (ec) {
    close();
    throw TransportError("falha no início da sessão TLS: " + ec.message());
  }
}

std::size_t Channel::readSome(std::span<std::byte> into, Clock::time_point deadline, Waiting* waiting) {
  if (!open_) throw TransportError("conexão fechada");
  asio::error_code ec;
  std::size_t n = 0;
  bool done = false;
  auto handler = [&](const asio::error_code& e, std::size_t got) {
    ec = e;
    n = got;
    done = true;
  };
  if (tls_) {
    tls_->async_read_some(asio::buffer(into.data(), into.size()), handler);
  } else {
    plain_->async_read_some(asio::buffer(into.data(), into.size()), handler);
  }
  run(done, deadline, waiting, "aguardando dados");
  if (ec) {
    close();
    // close() shuts the TCP socket without a TLS closing message, so a peer that ends this way
    // shows up as stream_truncated; it counts as an ordinary end.
    if (ec == asio::error::eof || ec == asio::ssl::error::stream_truncated) {
      throw TransportError("a conexão foi encerrada pelo outro lado");
    }
    throw TransportError("falha na conexão: " + ec.message());
  }
  return n;
}

// The pieces are not copied here, so the memory they point to must stay valid until this returns.
void Channel::writeAll(const std::vector<std::span<const std::byte>>& pieces, Clock::time_point deadline,
                       Waiting* waiting) {
  if (!open_) throw TransportError("conexão fechada");
  std::vector<asio::const_buffer> buffers;
  buffers.reserve(pieces.size());
  for (auto p : pieces) buffers.emplace_back(p.data(), p.size());
  asio::error_code ec;
  bool done = false;
  auto handler = [&](const asio::error_code& e, std::size_t) {
    ec = e;
    done = true;
  };
  if (tls_) {
    asio::async_write(*tls_, buffers, handler);
  } else {
    asio::async_write(*plain_, buffers, handler);
  }
  run(done, deadline, waiting, "enviando dados");
  if (ec) {
    close();
    throw TransportError("falha ao enviar: " + ec.message());
  }
}

void Channel::close() {
  open_ = false;
  asio::error_code ignored;
  auto& s = socket();
  if (s.is_open()) {
    s.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    s.close(ignored);
  }
}

// The close runs on the thread that drives the context, which keeps open_ and the socket free of
// locks. Posted while no operation is running, it waits until the next one drives the context.
void Channel::closeFromAnyThread() {
  asio::post(*context_, [this] { close(); });
}

}  // namespace rpc::detail

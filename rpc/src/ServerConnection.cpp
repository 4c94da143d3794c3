/*
 * Carries one accepted connection from the optional TLS handshake through login to its calls, one
 * request at a time. Connection state is handled on the strand, while password checks and session
 * calls run on the core's work queues and post their outcome back. A request is taken from the
 * reader, answered through the outgoing queue, and only when that reply has gone is the next one
 * looked for. Pending handlers hold a shared pointer to the connection, so it lives until the last
 * of them is gone. Failures and time-outs lead to end(), which closes the socket and makes the
 * remaining handlers stop.
 */
#include "ServerConnection.h"

#include <future>
#include <mutex>

#include "rpc/LogText.h"

namespace rpc::detail {

namespace {

constexpr std::string_view kLoginMethod = "login";
// Room asked of the reader for each read while the client has not logged in.
constexpr std::size_t kReadBeforeLogin = 1024;
// After a last reply, what a client still sends is read for at most this long and this much; past
// either, the connection is closed as it is.
constexpr std::chrono::seconds kLinger{2};
constexpr std::size_t kLingerBytes = 64 * 1024;
// A reader knows a large message's size from its first bytes and then reads straight up to it, so an
// idle connection needs no more room than this.
constexpr std::size_t kReadAfterLogin = 16 * 1024;

// The parts of one call's result, written from whichever threads the method runs, each message whole.
// The first failure to write is kept: the connection is gone, every later part fails at once, and the
// connection's end is reported with its cause rather than with that of the reply that can no longer go.
class CallParts final : public ReplyParts {
 public:
  CallParts(ServerConnection& connection, std::uint64_t id) : connection_(connection), id_(id) {}

  // Blocks until the part is written, so the value need not be held. Encoding stands outside the
  // try: a value that cannot be encoded fails the call without marking the connection as lost.
  void send(std::size_t element, std::uint64_t order, const Value& value) override {
    const wire::Encoded part = wire::encodePart(id_, element, order, value);
    failure_->throwIfFailed();
    try {
      connection_.writeFromCall(part);
    } catch (const TransportError& e) {
      failure_->note(e.what());
      throw;
    }
  }

  std::future<Value> sendLater(std::size_t element, std::uint64_t order, Value value) override {
    failure_->throwIfFailed();
    // The message refers to the value's bytes: the value is held with it and given back once it went.
    auto held = std::make_shared<Value>(std::move(value));
    // Shared because both callbacks of the part need it, and because std::function requires
    // callables that can be copied, which a promise cannot.
    auto sent = std::make_shared<std::promise<Value>>();
    std::future<Value> written = sent->get_future();
    writeLater(wire::encodePart(id_, element, order, *held), sent, [held, sent] { sent->set_value(std::move(*held)); });
    return written;
  }

  // Unlike sendLater, this takes no ownership of the pieces' bytes, and its future hands nothing
  // back: it only tells that the part went, or throws the reason it did not.
  std::future<void> sendBinLater(std::size_t element, std::uint64_t order,
                                 std::span<const std::span<const std::byte>> pieces) override {
    failure_->throwIfFailed();
    auto sent = std::make_shared<std::promise<void>>();
    std::future<void> written = sent->get_future();
    writeLater(wire::encodePart(id_, element, order, pieces), sent, [sent] { sent->set_value(); });
    return written;
  }

  // Read by runCall once the method has returned. A value here means the reply is not attempted.
  std::optional<std::string> failure() const { return failure_->why(); }

 private:
  // Queues the part and returns. The promise is settled later from the strand, by one callback or
  // the other.
  template <class T>
  void writeLater(wire::Encoded encoded, std::shared_ptr<std::promise<T>> sent, std::function<void()> written) {
    auto part = std::make_shared<ServerConnection::LaterPart>();
    part->encoded = std::move(encoded);
    part->written = std::move(written);
    // The failure is noted from the connection's strand, which may outlive this call's parts.
    part->failed = [failure = failure_, sent](const std::string& why) {
      failure->note(why);
      sent->set_exception(std::make_exception_ptr(TransportError(why)));
    };
    connection_.writeLater(std::move(part));
  }

  class Failure {
   public:
    // Keeps the first reason. Parts queued behind a failed write fail too, and must not replace
    // the original cause.
    void note(const std::string& why) {
      std::lock_guard lock(mutex_);
      if (!why_) why_ = why;
    }
    std::optional<std::string> why() const {
      std::lock_guard lock(mutex_);
      return why_;
    }
    void throwIfFailed() const {
      if (const auto failed = why()) throw TransportError(*failed);
    }

   private:
    mutable std::mutex mutex_;
    std::optional<std::string> why_;
  };

  ServerConnection& connection_;
  const std::uint64_t id_;
  const std::shared_ptr<Failure> failure_ = std::make_shared<Failure>();
};

// Writes as much of a message as the socket takes in each system call, rather than asio's default of
// 64 KiB at a time: a part of several megabytes then goes in a few calls instead of a hundred.
std::size_t largeWrites(const asio::error_code& ec, std::size_t) { return ec ? 0 : std::size_t{64} << 20; }

// The buffers only point at the message's pieces, so the message must outlive the write. reply and
// writeLater hand over an owner for that, and writeFromCall waits instead.
std::vector<asio::const_buffer> buffersOf(const wire::Encoded& message) {
  std::vector<asio::const_buffer> buffers;
  for (auto piece : message.pieces()) buffers.emplace_back(piece.data(), piece.size());
  return buffers;
}

std::string readFailure(const asio::error_code& ec) {
  // A TLS stream cut without its closing message is reported like a plain end of stream.
  if (ec == asio::error::eof || ec == asio::ssl::error::stream_truncated)
    return "a conexão foi encerrada pelo outro lado";
  return "falha na conexão: " + ec.message();
}

// Whole seconds, rounded down: a wait of 12345 ms is told as 12 s.
std::string busyText(std::chrono::milliseconds waited) {
  return "O servidor de aplicação está ocupado: a chamada esperou " + std::to_string(waited.count() / 1000) +
         " s na fila sem ser atendida. Tente novamente em instantes.";
}

}  // namespace

// The reader starts with the smaller limit meant for a login message; loginChecked raises it.
ServerConnection::ServerConnection(ListenerCore& core, asio::ip::tcp::socket socket, std::string address)
    : core_(core),
      strand_(asio::make_strand(*core.io)),
      socket_(std::move(socket)),
      readTimer_(strand_),
      writeTimer_(strand_),
      throttleTimer_(strand_),
      reader_(core.options.maxLoginMessageSize),
      address_(std::move(address)) {
  asio::error_code ec;
  // The client may already have gone, in which case the log lines show its address without a port.
  const auto ep = socket_.remote_endpoint(ec);
  peer_ = ec ? address_ : address_ + ":" + std::to_string(ep.port());
}

ServerConnection::~ServerConnection() {
  // The session's own clean-up may throw; nothing of it may leave a destructor.
  try {
    session_.reset();
  } catch (...) {
  }
  // Comes after the session is destroyed, so a connection's place is not given to another while
  // its session still exists.
  core_.leave(this, address_);
}

// Needs the object to be owned by a shared_ptr already, so it cannot be part of the constructor.
void ServerConnection::start() {
  asio::post(strand_, [self = shared_from_this()] {
    self->readTimer_.expires_after(self->core_.options.loginTimeout);
    self->readTimer_.async_wait([self](const asio::error_code& ec) {
      // The flag turns false as soon as the login request is taken, so neither the throttle's wait
      // nor a slow password check is cut short, even if this expiry was already queued when the
      // timer was cancelled. The timer is not renewed by reads, and so bounds handshake and login
      // message together.
      if (!ec && !self->loggedIn_ && self->waitingForRequest_) self->end("tempo esgotado aguardando o login");
    });
    self->waitingForRequest_ = true;
    if (self->core_.tls) {
      self->handshake();
    } else {
      self->readMore();
    }
  });
}

// Only posts to the strand, so other threads may call it.
void ServerConnection::close() {
  asio::post(strand_, [self = shared_from_this()] { self->end("servidor parando", true); });
}

void ServerConnection::handshake() {
  tls_.emplace(socket_, *core_.tls);
  tls_->async_handshake(asio::ssl::stream_base::server,
                        onStrand([self = shared_from_this()](const asio::error_code& ec) {
                          // The login time-out or a stop may have ended the connection while the
                          // handshake was under way.
                          if (self->ended_) return;
                          if (ec) {
                            self->end("falha no início da sessão TLS: " + ec.message());
                            return;
                          }
                          self->readMore();
                        }));
}

void ServerConnection::readMore() {
  if (ended_) return;
  waitingForRequest_ = true;
  if (loggedIn_) {
    // Tells this wait from earlier ones, since cancelling cannot recall an expiry already queued.
    // If round 5 expires just as a request arrives, takeMessages moves the count to 6 and the next
    // read makes it 7; the late handler still holds 5 and does nothing.
    const std::uint64_t round = ++readRound_;
    readTimer_.expires_after(core_.options.idleTimeout);
    readTimer_.async_wait([self = shared_from_this(), round](const asio::error_code& ec) {
      if (!ec && self->waitingForRequest_ && self->readRound_ == round) self->end("tempo esgotado: conexão ociosa");
    });
  }
  auto room = reader_.writable(loggedIn_ ? kReadAfterLogin : kReadBeforeLogin);
  withStream([&](auto& stream) {
    stream.async_read_some(
        asio::buffer(room.data(), room.size()),
        onStrand([self = shared_from_this()](const asio::error_code& ec, std::size_t n) { self->onRead(ec, n); }));
  });
}

void ServerConnection::onRead(const asio::error_code& ec, std::size_t n) {
  if (ended_) return;
  if (ec) {
    end(readFailure(ec));
    return;
  }
  reader_.commit(n);
  takeMessages();
}

// Takes at most one request. Further ones the client sent ahead stay in the reader until the
// reply's completion calls this again, so replies keep the order of the requests.
void ServerConnection::takeMessages() {
  if (ended_) return;
  try {
    Value message;
    while (reader_.next(message)) {
      const wire::MessageType type = wire::typeOf(message);
      // Responses from a client have no meaning here; a notification is dropped.
      if (type == wire::MessageType::Response) {
        throw ProtocolError("mensagem RPC inesperada: resposta enviada ao servidor");
      }
      if (type == wire::MessageType::Notification) continue;
      waitingForRequest_ = false;
      ++readRound_;
      readTimer_.cancel();
      onRequest(wire::toRequest(std::move(message)));
      return;
    }
    // Reads only when no whole message is left in the buffer; otherwise a request already received
    // would wait for bytes that may not come.
    readMore();
  } catch (const ProtocolError& e) {
    // Answered with id 0, which the client takes as the reason its connection is being closed.
    replyAndEnd(0, e.what(), e.what(), false);
  }
}

void ServerConnection::onRequest(wire::Request request) {
  if (!loggedIn_) {
    login(std::move(request));
    return;
  }
  auto self = shared_from_this();
  // The moment of queuing goes along so that runCall can tell how long the request waited. The
  // closure owns the request for as long as the call runs.
  core_.calls->post(
      [self, request = std::move(request), queued = Clock::now()]() mutable { self->runCall(request, queued); });
}

void ServerConnection::login(wire::Request request) {
  const auto& p = request.params;
  if (request.method != kLoginMethod || p.size() != 3 || p[0].kind() != Value::Kind::String ||
      p[1].kind() != Value::Kind::String || p[2].kind() != Value::Kind::String) {
    replyAndEnd(request.id, "Sessão não iniciada: a primeira chamada deve ser login(objeto, operador, senha).",
                "primeira chamada não é login", false);
    return;
  }
  LoginRequest login{p[0].asString(), p[1].asString(), p[2].asString(), peer_};
  const auto now = Clock::now();
  // Asked before the password is looked at. If it is 100.0 s now, a turn at 100.0 s is checked at
  // once, one at 101.6 s waits 1.6 s on the timer, and no turn at all means refusal without a
  // check.
  const auto turn = core_.throttle.admit(login.operatorCode, address_, now);
  if (!turn) {
    core_.log("login operator=" + logValue(login.operatorCode) + " peer=" + logValue(peer_) + " outcome=throttled");
    replyAndEnd(request.id, "Tentativas de login demais para este operador ou endereço; tente novamente mais tarde.",
                "login adiado demais", true);
    return;
  }
  if (*turn <= now) {
    checkLogin(std::move(login), request.id);
    return;
  }
  throttleTimer_.expires_at(*turn);
  throttleTimer_.async_wait(
      [self = shared_from_this(), login = std::move(login), id = request.id](const asio::error_code& ec) {
        // The error covers a wait cancelled by end(), and the flag an expiry that was already
        // queued when it ended.
        if (!ec && !self->ended_) self->checkLogin(login, id);
      });
}

// Runs on the queue for logins, so slow password checks hold up neither the network threads nor
// the calls of other connections.
void ServerConnection::checkLogin(LoginRequest login, std::uint64_t id) {
  core_.logins->post([self = shared_from_this(), login = std::move(login), id] {
    // If the connection has ended by the time the result is back, the session is destroyed with
    // the last copy of this handle.
    auto session = std::make_shared<std::unique_ptr<Session>>();
    Value error;
    bool refused = false;
    try {
      *session = self->core_.authenticator(login);
      // Every path without a session leaves a string in the error, which loginChecked relies on.
      if (!*session) error = Value("Sessão não iniciada.");
    } catch (const LoginRefused& e) {
      refused = true;
      error = Value(validUtf8(e.what()));
    } catch (const std::exception& e) {
      error = Value(validUtf8(e.what()));
    } catch (...) {
      error = Value("erro interno do servidor de aplicação");
    }
    // Only an explicit refusal counts against the code and address; another failure of the
    // authenticator does not. The outcome is recorded here, before returning to the strand, so it
    // counts even if the client has disconnected meanwhile.
    if (*session) {
      self->core_.throttle.accepted(login.operatorCode);
    } else if (refused) {
      self->core_.throttle.refused(login.operatorCode, self->address_, Clock::now());
    }
    asio::post(self->strand_, [self, session, id, error] { self->loginChecked(session, id, error); });
  });
}

void ServerConnection::loginChecked(std::shared_ptr<std::unique_ptr<Session>> session, std::uint64_t id, Value error) {
  if (ended_) return;
  if (!*session) {
    replyAndEnd(id, error.asString(), "login recusado", true);
    return;
  }
  session_ = std::move(*session);
  loggedIn_ = true;
  // Raised before takeMessages runs again, so that a first call sent right behind the login is
  // judged by the full limit.
  reader_.setLimit(core_.options.maxMessageSize);
  reply(id, Value(), Value(true), [self = shared_from_this()](const asio::error_code& ec) {
    if (!ec) self->takeMessages();
  });
}

// Runs on a thread of the call queue. The session needs no lock, because no other request is taken
// until this one's reply has been written.
void ServerConnection::runCall(wire::Request& request, Clock::time_point queued) {
  auto result = std::make_shared<Value>();
  Value error;
  std::optional<std::string> broken;
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - queued);
  // A request that waited too long is answered without running its method, and the connection
  // stays open. With a limit of 10000 ms, a wait of exactly 10000 still runs and 10001 does not.
  if (waited > core_.options.callQueueTimeout) {
    error = Value(busyText(waited));
  } else {
    CallParts parts(*this, request.id);
    try {
      *result = session_->call(request.method, request.params, parts);
    } catch (const std::exception& e) {
      error = Value(validUtf8(e.what()));
    } catch (...) {
      error = Value("erro interno do servidor de aplicação");
    }
    broken = parts.failure();
  }
  asio::post(strand_, [self = shared_from_this(), id = request.id, error, result, broken] {
    // A part that could not be written outweighs whatever the method returned or threw, since the
    // reply has no connection to travel on.
    if (broken) {
      self->end(*broken);
      return;
    }
    self->reply(id, error, std::move(*result), [self](const asio::error_code& ec) {
      if (ec) return;
      self->reader_.release();
      self->takeMessages();
    });
  });
}

// To be called on the strand. The callback is told the outcome in either case, at once if the
// connection has already ended, and what `keep` owns lives until the message leaves the queue.
void ServerConnection::write(std::vector<asio::const_buffer> buffers, std::shared_ptr<const void> keep, Done then) {
  if (ended_) {
    then(asio::error::operation_aborted);
    return;
  }
  // Messages go out whole, one after the other, in the order they were given.
  outgoing_.push_back({std::move(buffers), std::move(keep), std::move(then)});
  // The message being written stays at the front, so a size of 1 means nothing was under way.
  // Otherwise the completion of the one ahead starts this one.
  if (outgoing_.size() == 1) writeFirst();
}

void ServerConnection::writeFirst() {
  // The time is for the whole message, and zero or less means no limit. On expiry end() closes the
  // socket, which makes the pending write complete with an error and so clears the queue below.
  if (core_.options.writeTimeout.count() > 0) {
    writeTimer_.expires_after(core_.options.writeTimeout);
    writeTimer_.async_wait([self = shared_from_this()](const asio::error_code& ec) {
      if (!ec) self->end("tempo esgotado enviando dados");
    });
  }
  withStream([&](auto& stream) {
    asio::async_write(stream, outgoing_.front().buffers, largeWrites,
                      onStrand([self = shared_from_this()](const asio::error_code& ec, std::size_t) {
                        self->writeTimer_.cancel();
                        if (ec && !self->ended_) self->end("falha ao enviar: " + ec.message());
                        // Taken out of the queue before its callback runs, because the callback
                        // may call write() and change the queue.
                        Outgoing written = std::move(self->outgoing_.front());
                        self->outgoing_.pop_front();
                        // The next message starts before anyone is told, since what they do next may
                        // be to write again.
                        std::deque<Outgoing> dropped;
                        if (self->ended_) {
                          // Nothing queued behind it will go any more.
                          dropped.swap(self->outgoing_);
                        } else if (!self->outgoing_.empty()) {
                          self->writeFirst();
                        }
                        // A message that went out just as the connection ended is still reported
                        // as aborted, so nobody carries on with a closed connection. Its callback
                        // runs before those of the messages queued behind it, which then fail in
                        // order.
                        written.then(ec ? ec : (self->ended_ ? asio::error::operation_aborted : ec));
                        for (Outgoing& d : dropped) d.then(asio::error::operation_aborted);
                      }));
  });
}

void ServerConnection::reply(std::uint64_t id, Value error, Value result, Done then) {
  struct Message {
    Value error, result;
    wire::Encoded encoded;
  };
  // The values are put in their final place before encoding, because the encoded message refers to
  // their bytes. The write then keeps all three alive together.
  auto m = std::make_shared<Message>(Message{std::move(error), std::move(result), {}});
  m->encoded = wire::encodeResponse(id, m->error, m->result);
  auto buffers = buffersOf(m->encoded);
  write(std::move(buffers), m, std::move(then));
}

void ServerConnection::replyAndEnd(std::uint64_t id, const std::string& text, const std::string& why, bool quietly) {
  reply(id, Value(validUtf8(text)), Value(), [self = shared_from_this(), why, quietly](const asio::error_code& ec) {
    // On failure the connection has already been ended with its own reason.
    if (ec) return;
    self->lingerThenEnd(why, quietly);
  });
}

void ServerConnection::lingerThenEnd(const std::string& why, bool quietly) {
  asio::error_code ignored;
  // Closing with unread input could reset the connection and lose the reply, so only the sending
  // side is shut and the client's remaining bytes are read off first.
  socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
  // Setting a new expiry also cancels any login or idle wait still pending on this timer.
  readTimer_.expires_after(kLinger);
  readTimer_.async_wait([self = shared_from_this(), why, quietly](const asio::error_code& ec) {
    if (!ec) self->end(why, quietly);
  });
  drain(why, quietly);
}

void ServerConnection::drain(const std::string& why, bool quietly) {
  if (ended_) return;
  // Reads the socket directly even under TLS, since the bytes are discarded and need no
  // decryption.
  socket_.async_read_some(asio::buffer(sink_), onStrand([self = shared_from_this(), why, quietly](
                                                            const asio::error_code& ec, std::size_t n) {
                            self->drained_ += n;
                            if (ec || self->drained_ > kLingerBytes) {
                              self->end(why, quietly);
                              return;
                            }
                            self->drain(why, quietly);
                          }));
}

// Must not be called from the strand: it blocks until a handler posted there has run. That wait is
// also what lets the handler refer to the message and the promise on this stack.
void ServerConnection::writeFromCall(const wire::Encoded& message) {
  std::promise<std::string> done;
  auto outcome = done.get_future();
  asio::post(strand_, [self = shared_from_this(), &message, &done] {
    self->write(buffersOf(message), nullptr,
                [self, &done](const asio::error_code& ec) { done.set_value(ec ? self->whyEnded() : std::string()); });
  });
  // An empty string stands for success, which works because whyEnded() falls back to a fixed text
  // when no reason is recorded.
  const std::string failure = outcome.get();
  if (!failure.empty()) throw TransportError(failure);
}

void ServerConnection::writeLater(std::shared_ptr<LaterPart> part) {
  asio::post(strand_, [self = shared_from_this(), part] {
    // The part is its own keeper: it owns the encoded bytes during the write and the callbacks
    // after it. These run on the strand and hold up the connection while they do.
    self->write(buffersOf(part->encoded), part, [self, part](const asio::error_code& ec) {
      if (ec) {
        part->failed(self->whyEnded());
      } else {
        part->written();
      }
    });
  });
}

std::string ServerConnection::whyEnded() const { return endReason_.empty() ? "conexão encerrada" : endReason_; }

// Only the first call has an effect, so the first reason is the one logged and passed to failed
// writes. It is to run on the strand, like the handlers that test the flag.
void ServerConnection::end(const std::string& why, bool quietly) {
  if (ended_) return;
  ended_ = true;
  endReason_ = why;
  if (!quietly && !core_.stopping) core_.log("conexão " + logValue(peer_) + " encerrada: " + why);
  readTimer_.cancel();
  writeTimer_.cancel();
  throttleTimer_.cancel();
  asio::error_code ignored;
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  // Closing makes pending reads and writes complete with an error. Their handlers then let go of
  // the connection, which allows it to be destroyed.
  socket_.close(ignored);
}

}  // namespace rpc::detail

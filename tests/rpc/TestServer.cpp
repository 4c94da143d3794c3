/*
 * Serves RPC calls to the tests through a real listener, with methods that echo, fail, stall or
 * send parts ahead of their reply. A login that passes the object and password checks gets its own
 * session, which shares one ServerSide with the listener's log. Log lines and failed sends are
 * stored there under its mutex, and a test waits on the same object until they appear. The bytes
 * of binary parts follow from their order alone, so they can be rebuilt for comparison.
 */
#include "TestServer.h"

#include "rpc/Wire.h"

#include <stdexcept>
#include <future>
#include <thread>

namespace rpctest {

using rpc::Value;

namespace {

// The methods of the test sessions; the ones ending in parts send their results ahead of the reply.
class TestSession : public rpc::Session {
 public:
  TestSession(std::string op, std::shared_ptr<ServerSide> side) : operator_(std::move(op)), side_(std::move(side)) {}

  // Methods report failure by throwing, and a missing argument throws too, through `at`.
  Value call(const std::string& method, std::vector<Value>& args, rpc::ReplyParts& parts) override {
    if (method == "echo") return Value(Value::Array(args));
    if (method == "whoami") return Value(operator_);
    if (method == "fail") throw std::runtime_error(args.at(0).asString());
    if (method == "sleep") {
      std::this_thread::sleep_for(std::chrono::milliseconds(args.at(0).asInt()));
      return Value(true);
    }
    if (method == "big") return Value(rpc::Bytes(static_cast<std::size_t>(args.at(0).asInt()), std::uint8_t{0x5a}));
    if (method == "threadedParts") return threadedParts(parts);
    if (method == "binParts") return binParts(parts);
    if (method == "bulkParts")
      return bulkParts(parts, args.at(0).asInt(), static_cast<std::size_t>(args.at(1).asInt()));
    if (method == "partsThenFail") {
      // Three parts leave before the failure, so the client already holds part of a result when
      // the call ends in an error.
      for (int i = 0; i < 3; ++i) parts.send(0, static_cast<std::uint64_t>(i), Value(rpc::Bytes(10'000, 1)));
      throw std::runtime_error(args.at(0).asString());
    }
    if (method == "spacedParts") {
      return spacedParts(parts, args.at(0).asInt(), std::chrono::milliseconds(args.at(1).asInt()),
                         std::chrono::milliseconds(args.at(2).asInt()));
    }
    if (method == "streamParts") return streamParts(parts, std::chrono::milliseconds(args.at(0).asInt()));
    if (method == "partsUntilGone") return partsUntilGone(parts);
    // Not a std::exception, so a handler for those alone would not catch it.
    if (method == "throwInt") throw 42;
    if (method == "badAlloc") throw std::bad_alloc();
    throw std::runtime_error("Método desconhecido: " + method);
  }

 private:
  // Three threads at once, each sending its share of the orders of elements 0 to 2 from the highest down,
  // the second without waiting for its parts to be written; element 4 gets equal orders, element 3 no parts.
  static Value threadedParts(rpc::ReplyParts& parts) {
    constexpr int kThreads = 3, kPerThread = 40;
    {
      // The block's end joins the threads, so their sends are over before element 4's parts and
      // the reply.
      std::vector<std::jthread> threads;
      for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&parts, t] {
          std::vector<std::future<Value>> written;
          for (int k = kPerThread - 1; k >= 0; --k) {
            for (int e = 0; e < 3; ++e) {
              // Thread t takes every third order: 0, 3, ... 117 for the first, 1 to 118 and 2 to
              // 119 for the others. Together they cover 0 to 119 once per element.
              const int order = k * kThreads + t;
              Value part(Value::Array{Value(e), Value(order)});
              if (t == 1) {
                written.push_back(
                    parts.sendLater(static_cast<std::size_t>(e), static_cast<std::uint64_t>(order), std::move(part)));
              } else {
                parts.send(static_cast<std::size_t>(e), static_cast<std::uint64_t>(order), part);
              }
            }
          }
          // Each part comes back as it was sent once it has gone.
          for (auto& w : written) {
            if (w.get().asArray().size() != 2) throw std::logic_error("a part came back changed");
          }
        });
      }
    }
    // By order, "c" comes first though it is sent last, while "a" and "b" tie at 7.
    parts.send(4, 7, Value("a"));
    parts.send(4, 7, Value("b"));
    parts.send(4, 2, Value("c"));
    // Elements 0, 1 and 4 carry values of their own besides their parts, element 2 has parts only,
    // and element 3 is not an array at all.
    return Value(Value::Array{Value(Value::Array{Value("own0")}), Value(Value::Array{Value("own1")}),
                              Value(Value::Array{}), Value("sem partes"), Value(Value::Array{Value("fim")})});
  }

  // Three threads at once, each sending its share of element 0's orders as bins given in pieces, held
  // until they have gone.
  static Value binParts(rpc::ReplyParts& parts) {
    constexpr std::uint64_t kThreads = 3, kPerThread = 8;
    {
      std::vector<std::jthread> threads;
      for (std::uint64_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&parts, t] {
          // The spans point into these buffers, so they must live until the writes finish. Growing
          // the outer vector moves the inner ones without moving their bytes.
          std::vector<std::vector<std::vector<std::byte>>> held;
          std::vector<std::future<void>> written;
          for (std::uint64_t k = 0; k < kPerThread; ++k) {
            const std::uint64_t order = k * kThreads + t;
            held.push_back(binPartPieces(order));
            // Only the bytes are held; this list of spans ends with each turn of the loop.
            const std::vector<std::span<const std::byte>> pieces(held.back().begin(), held.back().end());
            written.push_back(parts.sendBinLater(0, order, pieces));
          }
          for (auto& w : written) w.get();
        });
      }
    }
    return Value(Value::Array{Value(Value::Array{})});
  }

  // Each part is filled with the low byte of its order, so part 258 is all 2s.
  static Value bulkParts(rpc::ReplyParts& parts, std::int64_t count, std::size_t size) {
    for (std::int64_t i = 0; i < count; ++i) {
      parts.send(0, static_cast<std::uint64_t>(i), Value(rpc::Bytes(size, static_cast<std::uint8_t>(i))));
    }
    return Value(Value::Array{Value(Value::Array{})});
  }

  // The gap comes before each part, the first included. With 3 parts, a gap of 100 ms and a
  // silence of 500 ms, the reply leaves after about 800 ms.
  static Value spacedParts(rpc::ReplyParts& parts, std::int64_t count, std::chrono::milliseconds gap,
                           std::chrono::milliseconds silenceAfter) {
    for (std::int64_t i = 0; i < count; ++i) {
      std::this_thread::sleep_for(gap);
      parts.send(0, static_cast<std::uint64_t>(i), Value(i));
    }
    std::this_thread::sleep_for(silenceAfter);
    return Value(Value::Array{Value(Value::Array{})});
  }

  // Sends small parts with no pause for `span`; element 1 of the result tells how many.
  static Value streamParts(rpc::ReplyParts& parts, std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    // The counter is order, value and final total at once: the parts run from 0 to `sent` - 1.
    std::int64_t sent = 0;
    for (; std::chrono::steady_clock::now() < end; ++sent) parts.send(0, static_cast<std::uint64_t>(sent), Value(sent));
    return Value(Value::Array{Value(Value::Array{}), Value(sent)});
  }

  // Sends until the connection is gone (bounded, so a fault fails rather than hangs) and tells what failed.
  Value partsUntilGone(rpc::ReplyParts& parts) {
    const Value chunk(rpc::Bytes(64 * 1024, 7));
    for (std::uint64_t i = 0; i < 200'000; ++i) {
      try {
        // Waiting for the part or not, its bytes a value or pieces, the client's going is a TransportError.
        if (i % 3 == 0) {
          parts.send(0, i, chunk);
        } else if (i % 3 == 1) {
          parts.sendLater(0, i, chunk).get();
        } else {
          // These are views of `chunk`, not copies; waiting on the future keeps both halves valid
          // while they are written.
          const auto bytes = std::as_bytes(std::span(chunk.asBytes()));
          const std::span<const std::byte> halves[] = {bytes.first(100), bytes.subspan(100)};
          parts.sendBinLater(0, i, halves).get();
        }
      } catch (const rpc::TransportError& e) {
        // The client is gone and cannot be told, so the failure is recorded for the test before it
        // is rethrown.
        side_->sendFailed(e.what());
        throw;
      }
    }
    return Value(Value::Array{Value(Value::Array{})});
  }

  std::string operator_;
  std::shared_ptr<ServerSide> side_;
};

rpc::ListenerOptions withLog(rpc::ListenerOptions options, const std::shared_ptr<ServerSide>& side) {
  // A log given by the caller is kept, and then no lines reach `side`. The default one holds a
  // shared pointer, so ServerSide lives as long as the callback.
  if (!options.log) options.log = [side](std::string_view line) { side->logLine(line); };
  return options;
}

}  // namespace

std::vector<std::vector<std::byte>> binPartPieces(std::uint64_t order) {
  std::vector<std::vector<std::byte>> pieces;
  // The sizes include an empty piece and one above 64 KiB, and the fourth grows with the order:
  // 5,200 bytes for order 2.
  for (const std::size_t size :
       {std::size_t{5}, std::size_t{70'000}, std::size_t{0}, 5'000 + order * 100, std::size_t{300}}) {
    std::vector<std::byte>& piece = pieces.emplace_back(size);
    // The current piece is already counted in `pieces.size()`, so the first piece of order 2
    // starts at 62 + 7 = 69. Values wrap at 256.
    for (std::size_t k = 0; k < size; ++k) piece[k] = static_cast<std::byte>(order * 31 + pieces.size() * 7 + k);
  }
  return pieces;
}

std::string responseErrorText(const std::vector<std::byte>& received) {
  if (received.empty()) return "<closed>";
  Value v;
  // A decode result of 0 means the bytes do not yet make a whole message.
  if (rpc::wire::decode(received, v) == 0) return "<partial>";
  auto r = rpc::wire::toResponse(v);
  return r.error.kind() == Value::Kind::String ? r.error.asString() : "<no error>";
}

void ServerSide::logLine(std::string_view line) {
  {
    std::lock_guard lock(mutex);
    log.emplace_back(line);
  }
  // Notifying after the lock is released lets the woken waiter take the mutex at once.
  changed.notify_all();
}

void ServerSide::sendFailed(std::string_view text) {
  {
    std::lock_guard lock(mutex);
    sendFailures.emplace_back(text);
  }
  changed.notify_all();
}

bool ServerSide::waitUntil(const std::function<bool()>& ready) {
  std::unique_lock lock(mutex);
  // `ready` runs with the mutex held, so it can read the logs directly but must not call logLine
  // or sendFailed. The result is false if it still does not hold after 30 seconds.
  return changed.wait_for(lock, std::chrono::seconds(30), ready);
}

// `side` is used to build the listener, so it must be initialised before it.
Served::Served(rpc::ListenerOptions options)
    : listener(withLog(std::move(options), side),
               [side = side](const rpc::LoginRequest& r) -> std::unique_ptr<rpc::Session> {
                 // The object is checked first, so a login wrong in both ways is refused for its
                 // object.
                 if (r.objectName != kObject) throw rpc::LoginRefused("Objeto remoto desconhecido: " + r.objectName);
                 if (r.password != kPassword) throw rpc::LoginRefused("Operador ou senha inválidos.");
                 return std::make_unique<TestSession>(r.operatorCode, side);
               }) {}

// Any operator code passes the login checks, and `whoami` gives it back.
rpc::Client Served::loggedIn(const std::string& op, rpc::ClientOptions options) {
  rpc::Client c;
  c.connect("127.0.0.1", listener.port(), options);
  c.login(kObject, op, kPassword);
  return c;
}

}  // namespace rpctest

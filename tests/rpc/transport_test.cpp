// The client and the listener over real loopback connections: login, calls, failures travelling as
// texts, limits, time-outs, malformed input, several sessions at once, TLS.
#include <gtest/gtest.h>

#include <asio.hpp>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "TestServer.h"
#include "rpc/Client.h"
#include "rpc/Listener.h"
#include "rpc/Wire.h"

namespace {

using namespace std::chrono_literals;
using rpc::Value;

using rpctest::kObject;
using rpctest::kPassword;
using rpctest::Served;

// A failed method arrives as a RemoteError and the session goes on, whereas the broken connections
// further down surface as a TransportError.
TEST(RpcTransport, CallsReturnTheMethodsResultsAndFailuresTravelAsTheirTextExactly) {
  Served s;
  rpc::Client c = s.loggedIn();
  // The values mix nil, a double, a nested array with a negative integer, and a blob of 70000
  // bytes. That blob is longer than 65535, so its MessagePack length needs 32 bits.
  const std::vector<Value> args{Value("0001"), Value(46010.5), Value(), Value(rpc::Bytes(70000, 1)),
                                Value(Value::Array{Value(true), Value(-3)})};
  // The echo method answers with its whole parameter list, so the expected value is the arguments
  // wrapped in one array.
  EXPECT_EQ(c.call("echo", args), Value(Value::Array(args)));
  try {
    c.call("fail", {Value("N_PARAM_PED|0001")});
    // FAIL() records the failure and leaves the test. Without it, a call that returned normally
    // would slip past the catch and pass.
    FAIL() << "no error";
  } catch (const rpc::RemoteError& e) {
    EXPECT_STREQ(e.what(), "N_PARAM_PED|0001");
  }
  // A failed method leaves the session usable.
  EXPECT_EQ(c.call("whoami", {}), Value("OPER"));
  EXPECT_THROW(c.call("naoexiste", {}), rpc::RemoteError);
  // A refused method must not count as a lost login.
  EXPECT_TRUE(c.loggedIn());
}

// The name becomes the suffix of the generated test's name, so it must be unique in the list and
// keep to letters, digits and underscores.
struct BadLogin {
  const char* name;
  const char* object;
  const char* password;
  const char* text;
};

class RpcTransportBadLogin : public ::testing::TestWithParam<BadLogin> {};

TEST_P(RpcTransportBadLogin, IsRefusedWithItsTextAndTheConnectionCloses) {
  Served s;
  rpc::Client c;
  c.connect("127.0.0.1", s.listener.port());
  try {
    // The case name is part of the operator code, for example OPER_wrong_password, so no two cases
    // log in under the same code.
    c.login(GetParam().object, "OPER_" + std::string(GetParam().name), GetParam().password);
    FAIL() << "login accepted";
  } catch (const rpc::RemoteError& e) {
    // Wrapping what() in a std::string makes this compare characters; two const char* operands
    // would compare addresses.
    EXPECT_EQ(std::string(e.what()), GetParam().text);
  }
  EXPECT_FALSE(c.connected());
  // The error type tells the two ends apart: the refusal came from the server as a RemoteError,
  // while this call no longer has a connection to use.
  EXPECT_THROW(c.call("whoami", {}), rpc::TransportError);
}

INSTANTIATE_TEST_SUITE_P(Logins, RpcTransportBadLogin,
                         ::testing::Values(BadLogin{"wrong_password", kObject, "errada",
                                                    "Operador ou senha inválidos."},
                                           BadLogin{"empty_password", kObject, "", "Operador ou senha inválidos."},
                                           BadLogin{"other_object", "ORE99999.rdmOutro", kPassword,
                                                    "Objeto remoto desconhecido: ORE99999.rdmOutro"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RpcTransport, ACallBeforeLoginIsRefusedAndClosesTheConnection) {
  Served s;
  rpc::Client c;
  c.connect("127.0.0.1", s.listener.port());
  // The first call still gets the server's refusal as text. The second finds the connection
  // closed, hence the different exception type.
  EXPECT_THROW(c.call("whoami", {}), rpc::RemoteError);
  EXPECT_THROW(c.call("whoami", {}), rpc::TransportError);
}

// Sends raw bytes on a fresh connection and reads what comes back until the server closes it.
std::string rawExchange(std::uint16_t port, const std::vector<std::byte>& bytes) {
  asio::io_context ctx;
  asio::ip::tcp::socket sock(ctx);
  sock.connect({asio::ip::make_address("127.0.0.1"), port});
  asio::error_code ec;
  // The server may refuse a large message before it has all of it.
  asio::write(sock, asio::buffer(bytes.data(), bytes.size()), ec);
  std::vector<std::byte> got;
  std::array<std::byte, 4096> buf;
  // Reading ends at the first error, and the server's close counts as one. The function blocks
  // until then, so it suits only input that makes the server hang up.
  for (;;) {
    const std::size_t n = sock.read_some(asio::buffer(buf), ec);
    if (ec) break;
    got.insert(got.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(n));
  }
  return rpctest::responseErrorText(got);
}

TEST(RpcTransport, MalformedInputClosesOnlyItsOwnConnection) {
  // The limit is 65536 bytes. Only the last input exceeds it; the others are tiny and must fail on
  // their form.
  Served s({.maxMessageSize = 1 << 16});
  // This session stays open through the whole loop, and its whoami after each input shows that the
  // damage stayed on the other connection.
  rpc::Client other = s.loggedIn("OUTRO");
  const std::vector<std::pair<const char*, std::vector<std::byte>>> inputs{
      {"never used byte", {std::byte{0xc1}}},
      {"a map", {std::byte{0x81}, std::byte{0x01}, std::byte{0x02}}},
      {"a response sent to the server", rpc::wire::encodeResponse(1, Value(), Value()).flatten()},
      {"a request of three elements",
       [] {
         // Put together by hand as [0, 1, "login"]: a request has a fourth element, the parameter
         // array, which is absent here.
         rpc::wire::Encoded e;
         e.append(Value(Value::Array{Value(0), Value(1), Value("login")}));
         return e.flatten();
       }()},
      {"a message over the limit",
       [] {
         // A well-formed request apart from its size: the blob alone is 131072 bytes, twice the
         // limit.
         const Value big(
             Value::Array{Value(0), Value(1), Value("login"), Value(Value::Array{Value(rpc::Bytes(1 << 17))})});
         rpc::wire::Encoded e;
         e.append(big);
         return e.flatten();
       }()},
  };
  for (const auto& [what, bytes] : inputs) {
    const std::string answer = rawExchange(s.listener.port(), bytes);
    // The server must explain itself before closing, so an empty answer fails here too.
    EXPECT_NE(answer.find("mensagem RPC"), std::string::npos) << what << ": " << answer;
    EXPECT_EQ(other.call("whoami", {}), Value("OUTRO")) << what;
  }
}

TEST(RpcTransport, AConnectionThatEndsInTheMiddleOfAMessageHarmsNoOne) {
  Served s;
  rpc::Client other = s.loggedIn("OUTRO");
  {
    // The socket lives only in this block. Its destructor closes the connection, so the server
    // meets the end of the stream before the other session calls.
    asio::io_context ctx;
    asio::ip::tcp::socket sock(ctx);
    sock.connect({asio::ip::make_address("127.0.0.1"), s.listener.port()});
    // 0x94 opens an array of four, followed by type 0 and id 1; 0xa5 announces a text of five
    // bytes, but only one is sent.
    const std::byte partial[] = {std::byte{0x94}, std::byte{0x00}, std::byte{0x01}, std::byte{0xa5}, std::byte{'l'}};
    asio::write(sock, asio::buffer(partial));
  }
  EXPECT_EQ(other.call("whoami", {}), Value("OUTRO"));
}

TEST(RpcTransport, SeveralSessionsAtOnceEachKeepTheirOwnOperator) {
  Served s;
  constexpr int kSessions = 8;
  // Eight threads may add to this at once, so it is atomic; the single check comes after they have
  // finished.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kSessions; ++i) {
    // The loop index is captured by value because the loop changes it while the threads run. The
    // rest is captured by reference, which holds because the threads are joined before those
    // locals go away.
    threads.emplace_back([&, i] {
      const std::string op = "OP" + std::to_string(i);
      rpc::Client c = s.loggedIn(op);
      for (int k = 0; k < 20; ++k) {
        if (c.call("whoami", {}) != Value(op)) ++wrong;
        if (c.call("echo", {Value(k)}) != Value(Value::Array{Value(k)})) ++wrong;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST(RpcTransport, AReplyOverTheClientsLimitBreaksTheConnectionNotTheServer) {
  Served s;
  // The client accepts 65536 bytes and the reply carries 131072, so the limit is passed on the
  // receiving side.
  rpc::Client c = s.loggedIn("OPER", {.maxMessageSize = 1 << 16});
  EXPECT_THROW(c.call("big", {Value(1 << 17)}), rpc::TransportError);
  EXPECT_FALSE(c.connected());
  // A client with the default limit receives the same reply in full, which shows that the server
  // was not the one refusing it.
  rpc::Client again = s.loggedIn();
  EXPECT_EQ(again.call("big", {Value(1 << 17)}).asBytes().size(), std::size_t{1} << 17);
}

TEST(RpcTransport, ACallThatOutlivesTheClientsTimeOutIsATransportError) {
  Served s;
  // The method sleeps for 1500 ms, fifteen times the time-out, so a slow machine cannot turn this
  // into a normal reply.
  rpc::Client c = s.loggedIn("OPER", {.callTimeout = 100ms});
  EXPECT_THROW(c.call("sleep", {Value(1500)}), rpc::TransportError);
  EXPECT_FALSE(c.connected());
}

TEST(RpcTransport, AnIdleConnectionIsClosedByTheServer) {
  Served s({.idleTimeout = 100ms});
  rpc::Client c = s.loggedIn();
  // Six times the idle limit. The client notices the close only when it next makes a call.
  std::this_thread::sleep_for(600ms);
  EXPECT_THROW(c.call("whoami", {}), rpc::TransportError);
}

TEST(RpcTransport, TheWaitHookRunsWhileTheReplyIsAwaited) {
  Served s;
  rpc::Client c = s.loggedIn();
  int ticks = 0;
  // With a 20 ms interval, a 400 ms call leaves room for about twenty ticks. The test asks only
  // for more than one, so that a loaded machine still passes.
  EXPECT_EQ(c.call(
                "sleep", {Value(400)}, [&] { ++ticks; }, 20ms),
            Value(true));
  EXPECT_GT(ticks, 1);
}

TEST(RpcTransport, AFailingWaitHookEndsTheCallAndTheConnectionCleanly) {
  Served s;
  rpc::Client c = s.loggedIn();
  // The hook's own exception must reach the caller. The request is still unanswered at that point,
  // so the connection is given up with it and a new login is needed.
  EXPECT_THROW(c.call(
                   "sleep", {Value(300)}, [] { throw std::runtime_error("cancelado"); }, 10ms),
               std::runtime_error);
  EXPECT_FALSE(c.connected());
  rpc::Client again = s.loggedIn();
  EXPECT_EQ(again.call("whoami", {}), Value("OPER"));
}

TEST(RpcTransport, StopEndsOpenSessions) {
  // Held by pointer, the server object outlives stop(), so its port can still be read for the
  // attempt to reconnect.
  auto s = std::make_unique<Served>();
  rpc::Client c = s->loggedIn();
  s->listener.stop();
  EXPECT_THROW(c.call("whoami", {}), rpc::TransportError);
  EXPECT_THROW(rpc::Client().connect("127.0.0.1", s->listener.port(), {.connectTimeout = 2s}), rpc::TransportError);
}

TEST(RpcTransport, ConnectingWhereNothingListensIsATransportError) {
  std::uint16_t port;
  {
    // The listener exists just long enough to yield a port number that was free to bind; leaving
    // the block ends it before the client connects.
    Served s;
    port = s.listener.port();
  }
  rpc::Client c;
  EXPECT_THROW(c.connect("127.0.0.1", port), rpc::TransportError);
}

// A self-signed certificate for 127.0.0.1 made with the openssl tool.
struct Certificate {
  std::filesystem::path dir, cert, key;
  // Stays false unless the tool exits with 0; a test must look at it before using the paths.
  bool made = false;
  Certificate() {
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    dir = std::filesystem::temp_directory_path() / ("ore-rpc-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    cert = dir / "cert.pem";
    key = dir / "key.pem";
    // The -nodes option leaves the key without a passphrase, so it can be loaded unattended. The
    // certificate covers the name localhost as well as the address.
    const std::string cmd =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost "
        "-addext subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout " +
        key.string() + " -out " + cert.string() + " >/dev/null 2>&1";
    made = std::system(cmd.c_str()) == 0;
  }
  ~Certificate() { std::filesystem::remove_all(dir); }
};

TEST(RpcTransport, TlsCarriesTheSessionAndRefusesPlainAndUntrustedClients) {
  // Declared before the server, so it is destroyed after it and the files exist for as long as the
  // server does.
  Certificate c;
  if (!c.made) GTEST_SKIP() << "the openssl tool could not make a test certificate";
  Served s({.certificateFile = c.cert.string(), .privateKeyFile = c.key.string()});
  // A self-signed certificate is its own issuer, so the same file serves as the client's CA. The
  // server name must match one of the certificate's names.
  rpc::Client tls = s.loggedIn("OPER", {.tls = true, .caFile = c.cert.string(), .serverName = "localhost"});
  EXPECT_EQ(tls.call("whoami", {}), Value("OPER"));
  // A TLS record holds at most 16384 bytes of data, so this reply spans at least 19 records and
  // has to be put together again.
  EXPECT_EQ(tls.call("big", {Value(300000)}).asBytes().size(), 300000u);

  rpc::Client plain;
  // Connecting needs only TCP and succeeds; the failure shows at login, with the time-out as the
  // upper bound on the wait.
  plain.connect("127.0.0.1", s.listener.port(), {.callTimeout = 3s});
  EXPECT_THROW(plain.login(kObject, "OPER", kPassword), rpc::TransportError);

  // The CA is right here and only the name differs, so it is the name check that must fail,
  // already during connect.
  rpc::Client wrongName;
  EXPECT_THROW(wrongName.connect("127.0.0.1", s.listener.port(),
                                 {.tls = true, .caFile = c.cert.string(), .serverName = "outro.exemplo"}),
               rpc::TransportError);
  EXPECT_EQ(tls.call("whoami", {}), Value("OPER"));
}

}  // namespace

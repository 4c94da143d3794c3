// The listener's limits as a client meets them over real loopback connections: the caps on connections,
// the login time-out, the small first message, texts that stay valid UTF-8, failures that stay inside
// their call, and idle connections that hold no thread.
#include <gtest/gtest.h>

#include <asio.hpp>

#include <dirent.h>

#include <thread>

#include "TestServer.h"
#include "rpc/Client.h"
#include "rpc/LogText.h"
#include "rpc/Wire.h"

namespace {

using namespace std::chrono_literals;
using rpc::Value;
using rpctest::kObject;
using rpctest::kPassword;
using rpctest::Served;

// A raw connection from `local` (any address of 127/8), for what rpc::Client does not do.
struct RawConnection {
  asio::io_context ctx;
  asio::ip::tcp::socket sock{ctx};

  RawConnection(std::uint16_t port, const char* local = "127.0.0.1") {
    sock.open(asio::ip::tcp::v4());
    sock.bind({asio::ip::make_address(local), 0});
    sock.connect({asio::ip::make_address("127.0.0.1"), port});
  }
  void send(const std::vector<std::byte>& bytes) { asio::write(sock, asio::buffer(bytes.data(), bytes.size())); }
  // Reads until the server closes (bounded); gives the error text of the first response, "<no error>" for a
  // response without one, "<closed>" when nothing came (see responseErrorText).
  std::string answer(std::chrono::seconds within = 20s) {
    std::vector<std::byte> got;
    std::array<std::byte, 4096> buf;
    const auto deadline = std::chrono::steady_clock::now() + within;
    sock.non_blocking(true);
    while (std::chrono::steady_clock::now() < deadline) {
      asio::error_code ec;
      const std::size_t n = sock.read_some(asio::buffer(buf), ec);
      if (ec == asio::error::would_block) {
        Value v;
        if (!got.empty() && rpc::wire::decode(got, v) > 0) break;
        std::this_thread::sleep_for(5ms);
        continue;
      }
      if (ec) break;
      got.insert(got.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return rpctest::responseErrorText(got);
  }
  // Whether the server closed the connection within `within` (end of stream or reset).
  bool closedWithin(std::chrono::milliseconds within) {
    sock.non_blocking(true);
    const auto deadline = std::chrono::steady_clock::now() + within;
    std::array<std::byte, 4096> buf;
    while (std::chrono::steady_clock::now() < deadline) {
      asio::error_code ec;
      sock.read_some(asio::buffer(buf), ec);
      if (ec && ec != asio::error::would_block) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
};

std::vector<std::byte> loginBytes(std::string_view object, std::string_view op, std::string_view password) {
  return rpc::wire::encodeRequest(1, "login", {Value(object), Value(op), Value(password)}).flatten();
}

struct CapCase {
  const char* name;
  rpc::ListenerOptions options;
  int held;             // logged-in connections from 127.0.0.1 before the next one
  const char* from;     // the next connection's address
  const char* refusal;  // part of its refusal; empty: it logs in
};

class RpcLimitsCap : public ::testing::TestWithParam<CapCase> {};

TEST_P(RpcLimitsCap, TheNextConnectionIsRefusedWithATextAndTheServerGoesOn) {
  const CapCase& c = GetParam();
  Served s(c.options);
  std::vector<rpc::Client> held;
  for (int i = 0; i < c.held; ++i) held.push_back(s.loggedIn("OP" + std::to_string(i)));
  RawConnection next(s.listener.port(), c.from);
  next.send(loginBytes(kObject, "NEXT", kPassword));
  const std::string answer = next.answer();
  if (*c.refusal == '\0') {
    EXPECT_EQ(answer, "<no error>");
  } else {
    EXPECT_NE(answer.find(c.refusal), std::string::npos) << answer;
    // The client library reports it as the end of the connection, with the server's text.
    rpc::Client refused;
    try {
      refused.connect("127.0.0.1", s.listener.port());
      refused.login(kObject, "NEXT", kPassword);
      if (std::string(c.from) == "127.0.0.1") ADD_FAILURE() << "accepted past the cap";
    } catch (const rpc::TransportError& e) {
      EXPECT_NE(std::string(e.what()).find("limite"), std::string::npos) << e.what();
    }
  }
  for (auto& h : held) EXPECT_EQ(h.call("echo", {Value(1)}), Value(Value::Array{Value(1)}));
  // A freed place is taken again.
  held.pop_back();
  bool again = false;
  for (int attempt = 0; attempt < 200 && !again; ++attempt) {
    try {
      held.push_back(s.loggedIn("AGAIN"));
      again = true;
    } catch (const rpc::TransportError&) {
      std::this_thread::sleep_for(20ms);
    }
  }
  EXPECT_TRUE(again);
}

INSTANTIATE_TEST_SUITE_P(
    Caps, RpcLimitsCap,
    ::testing::Values(
        CapCase{"total", {.maxConnections = 3}, 3, "127.0.0.1", "limite de 3 conexões"},
        CapCase{"total_from_another_address", {.maxConnections = 3}, 3, "127.0.0.2", "limite de 3 conexões"},
        CapCase{"per_address", {.maxConnectionsPerAddress = 2}, 2, "127.0.0.1", "conexões deste endereço"},
        CapCase{"another_address_within_its_own_cap", {.maxConnectionsPerAddress = 2}, 2, "127.0.0.2", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct SilentCase {
  const char* name;
  std::vector<std::byte> bytes;
};

TEST(RpcLimits, ConnectionsThatDoNotLogInAreClosedAfterTheLoginTimeOut) {
  Served s({.loginTimeout = 300ms});
  const std::vector<std::byte> login = loginBytes(kObject, "OPER", kPassword);
  const std::vector<SilentCase> cases{
      {"silent", {}},
      {"half_a_login",
       std::vector<std::byte>(login.begin(), login.begin() + static_cast<std::ptrdiff_t>(login.size() / 2))},
      {"notifications_only", rpc::wire::encodePart(1, 0, 0, Value(1)).flatten()},
  };
  std::vector<std::unique_ptr<RawConnection>> connections;
  for (const auto& c : cases) {
    connections.push_back(std::make_unique<RawConnection>(s.listener.port()));
    if (!c.bytes.empty()) connections.back()->send(c.bytes);
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_TRUE(connections[i]->closedWithin(20s)) << cases[i].name;
  }
  EXPECT_TRUE(s.side->waitUntil([&] {
    std::size_t n = 0;
    for (const auto& line : s.side->log) n += line.find("tempo esgotado aguardando o login") != std::string::npos;
    return n >= cases.size();
  }));
  // A client that logs in at once is not affected, and then its idle time-out applies.
  rpc::Client c = s.loggedIn();
  std::this_thread::sleep_for(600ms);
  EXPECT_EQ(c.call("whoami", {}), Value("OPER"));
}

// How many bytes the server took before it refused a first message of `total` bytes.
std::size_t bytesTakenBeforeRefusal(std::uint16_t port, const std::vector<std::byte>& head, std::size_t total) {
  RawConnection c(port);
  asio::error_code ec;
  std::size_t sent = asio::write(c.sock, asio::buffer(head.data(), head.size()), ec);
  const std::vector<std::byte> filler(1 << 20, std::byte{0x01});
  while (!ec && sent < total) sent += asio::write(c.sock, asio::buffer(filler.data(), filler.size()), ec);
  return sent;
}

TEST(RpcLimits, ALargeFirstMessageIsRefusedBeforeItIsReadWhole) {
  Served s;
  constexpr std::size_t kTotal = std::size_t{64} << 20;
  // A login whose password announces 64 MiB of text, and one whose parameters are a long run of small
  // values with no size announced ahead.
  std::vector<std::byte> announced = rpc::wire::encodeRequest(1, "login", {}).flatten();
  announced.pop_back();  // the empty parameter array
  for (std::byte b : {std::byte{0x93}, std::byte{0xa1}, std::byte{'o'}, std::byte{0xa1}, std::byte{'p'},
                      std::byte{0xdb}, std::byte{0x04}, std::byte{0x00}, std::byte{0x00}, std::byte{0x00}}) {
    announced.push_back(b);
  }
  std::vector<std::byte> unannounced = rpc::wire::encodeRequest(1, "login", {}).flatten();
  unannounced.back() = std::byte{0xdd};
  for (std::byte b : {std::byte{0x04}, std::byte{0x00}, std::byte{0x00}, std::byte{0x00}}) unannounced.push_back(b);
  for (const auto& head : {announced, unannounced}) {
    const std::size_t taken = bytesTakenBeforeRefusal(s.listener.port(), head, kTotal);
    // What the socket buffers hold on both sides, far from the whole.
    EXPECT_LT(taken, kTotal / 4);
  }
  EXPECT_TRUE(s.side->waitUntil([&] {
    std::size_t n = 0;
    for (const auto& line : s.side->log) n += line.find("maior que o limite") != std::string::npos;
    return n >= 2;
  }));
  EXPECT_EQ(s.loggedIn().call("whoami", {}), Value("OPER"));
}

bool isValidUtf8(const std::string& text) { return rpc::validUtf8(text) == text; }

TEST(RpcLimits, ErrorTextsAreValidUtf8WhateverTheClientSent) {
  Served s;
  rpc::Client c = s.loggedIn();
  const std::string badName = "m\xff\xfe\xc3(todo";
  try {
    c.call(badName, {});
    FAIL() << "no error";
  } catch (const rpc::RemoteError& e) {
    EXPECT_TRUE(isValidUtf8(e.what())) << e.what();
    EXPECT_NE(std::string(e.what()).find("Método desconhecido: m\xEF\xBF\xBD"), std::string::npos) << e.what();
  }
  rpc::Client other;
  other.connect("127.0.0.1", s.listener.port());
  try {
    other.login("ORE\xc0\xafobjeto", "OPER", kPassword);
    FAIL() << "accepted";
  } catch (const rpc::RemoteError& e) {
    EXPECT_TRUE(isValidUtf8(e.what())) << e.what();
  }
}

TEST(RpcLimits, AFailureOfAnyKindStaysInsideItsCall) {
  Served s;
  rpc::Client c = s.loggedIn();
  for (const char* method : {"throwInt", "badAlloc"}) {
    EXPECT_THROW(c.call(method, {}), rpc::RemoteError) << method;
    EXPECT_EQ(c.call("whoami", {}), Value("OPER")) << method;
  }
}

std::size_t threadsOfThisProcess() {
  std::size_t n = 0;
  if (DIR* d = opendir("/proc/self/task")) {
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
  }
  return n;
}

TEST(RpcLimits, IdleConnectionsHoldNoThread) {
  Served s({.maxConnectionsPerAddress = 1000});
  std::vector<rpc::Client> warm;
  warm.push_back(s.loggedIn());
  warm.back().call("whoami", {});
  const std::size_t before = threadsOfThisProcess();
  std::vector<rpc::Client> clients;
  for (int i = 0; i < 300; ++i) clients.push_back(s.loggedIn("OP" + std::to_string(i)));
  std::vector<std::unique_ptr<RawConnection>> silent;
  for (int i = 0; i < 300; ++i) silent.push_back(std::make_unique<RawConnection>(s.listener.port()));
  EXPECT_EQ(clients.back().call("whoami", {}), Value("OP299"));
  EXPECT_LE(threadsOfThisProcess(), before + 2);
}

}  // namespace

// Replies in parts over real loopback connections: the client gathers the parts a method sends ahead of
// its response into the one result, within its limits, and refuses parts that do not fit the call.
#include <gtest/gtest.h>

#include <asio.hpp>

#include <optional>
#include <thread>

#include "TestServer.h"
#include "rpc/Client.h"
#include "rpc/Wire.h"

namespace {

using namespace std::chrono_literals;
using rpc::Value;
using rpctest::Served;

Value array(std::initializer_list<Value> values) { return Value(Value::Array(values)); }

TEST(RpcParts, PartsFromSeveralThreadsJoinTheirElementsInOrderAheadOfTheElementsOwnValues) {
  Served s;
  rpc::Client c = s.loggedIn();
  const Value got = c.call("threadedParts", {});

  Value::Array expected;
  for (int e = 0; e < 3; ++e) {
    Value::Array element;
    for (int order = 0; order < 120; ++order) element.push_back(array({Value(e), Value(order)}));
    if (e < 2) element.push_back(Value("own" + std::to_string(e)));
    expected.push_back(Value(std::move(element)));
  }
  expected.push_back(Value("sem partes"));
  expected.push_back(array({Value("c"), Value("a"), Value("b"), Value("fim")}));  // equal orders as sent
  EXPECT_EQ(got, Value(std::move(expected)));
  EXPECT_EQ(c.call("whoami", {}), Value("OPER"));
}

// Parts given as pieces, large ones written from where they lie, from several threads at once: each
// arrives as one bin of its pieces joined, none mixed with another.
TEST(RpcParts, PartsGivenAsPiecesArriveAsTheirPiecesJoined) {
  Served s;
  rpc::Client c = s.loggedIn();
  const Value got = c.call("binParts", {});
  const Value::Array& element = got.asArray().at(0).asArray();
  ASSERT_EQ(element.size(), 24u);
  for (std::uint64_t order = 0; order < element.size(); ++order) {
    rpc::Bytes expected;
    for (const auto& piece : rpctest::binPartPieces(order)) {
      for (std::byte b : piece) expected.push_back(static_cast<std::uint8_t>(b));
    }
    EXPECT_EQ(element[order].asBytes(), expected) << order;
  }
}

TEST(RpcParts, AReplyManyTimesTheMessageLimitLoadsWhileEachPartStaysUnderIt) {
  Served s;
  constexpr int kParts = 64;
  constexpr std::size_t kPartSize = 60'000;
  rpc::Client c = s.loggedIn("OPER", {.maxMessageSize = 1 << 16});
  const Value got = c.call("bulkParts", {Value(kParts), Value(static_cast<long long>(kPartSize))});
  const Value::Array& element = got.asArray().at(0).asArray();
  ASSERT_EQ(element.size(), std::size_t{kParts});
  for (int i = 0; i < kParts; ++i) {
    const rpc::Bytes& part = element[static_cast<std::size_t>(i)].asBytes();
    ASSERT_EQ(part.size(), kPartSize) << i;
    EXPECT_EQ(part.front(), static_cast<std::uint8_t>(i)) << i;
    EXPECT_EQ(part.back(), static_cast<std::uint8_t>(i)) << i;
  }
}

struct OversizedReply {
  const char* name;
  const char* method;
  std::vector<Value> args;
};

class RpcPartsOversizedReply : public ::testing::TestWithParam<OversizedReply> {};

TEST_P(RpcPartsOversizedReply, ClosesTheConnectionWithATransportErrorAndTheServerServesOn) {
  Served s;
  rpc::Client c = s.loggedIn("OPER", {.maxReplySize = 1 << 20});
  try {
    c.call(GetParam().method, GetParam().args);
    FAIL() << "the reply was accepted";
  } catch (const rpc::TransportError& e) {
    EXPECT_NE(std::string(e.what()).find("resposta RPC maior que o limite"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(c.connected());
  EXPECT_EQ(s.loggedIn().call("whoami", {}), Value("OPER"));
}

INSTANTIATE_TEST_SUITE_P(Replies, RpcPartsOversizedReply,
                         ::testing::Values(OversizedReply{"in_parts", "bulkParts", {Value(64), Value(60'000)}},
                                           OversizedReply{"in_one_response", "big", {Value(2 << 20)}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RpcParts, AFailureAfterPartsIsTheServersTextAndTheConnectionServesTheNextCall) {
  Served s;
  rpc::Client c = s.loggedIn();
  try {
    c.call("partsThenFail", {Value("N_PARAM_PED|0001")});
    FAIL() << "no error";
  } catch (const rpc::RemoteError& e) {
    EXPECT_STREQ(e.what(), "N_PARAM_PED|0001");
  }
  EXPECT_TRUE(c.connected());
  EXPECT_EQ(c.call("echo", {Value(1)}), array({Value(1)}));
  EXPECT_EQ(c.call("bulkParts", {Value(2), Value(3)}),
            array({array({Value(rpc::Bytes(3, 0)), Value(rpc::Bytes(3, 1))})}));
}

struct Pacing {
  const char* name;
  int parts;
  int gapMs;
  int silenceAfterMs;
  bool succeeds;
};

class RpcPartsTimeOut : public ::testing::TestWithParam<Pacing> {};

// The call's time-out counts from the last message of the call, so a long reply lasts while parts come.
TEST_P(RpcPartsTimeOut, CountsFromTheLastPartReceived) {
  Served s;
  rpc::Client c = s.loggedIn("OPER", {.callTimeout = 400ms});
  const auto& p = GetParam();
  const std::vector<Value> args{Value(p.parts), Value(p.gapMs), Value(p.silenceAfterMs)};
  if (p.succeeds) {
    EXPECT_EQ(c.call("spacedParts", args).asArray().at(0).asArray().size(), static_cast<std::size_t>(p.parts));
  } else {
    EXPECT_THROW(c.call("spacedParts", args), rpc::TransportError);
    EXPECT_FALSE(c.connected());
  }
}

INSTANTIATE_TEST_SUITE_P(Replies, RpcPartsTimeOut,
                         ::testing::Values(Pacing{"parts_keep_coming", 10, 100, 0, true},
                                           Pacing{"silence_after_parts", 3, 50, 1500, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RpcParts, TheWaitHookRunsWhilePartsStreamIn) {
  Served s;
  rpc::Client c = s.loggedIn();
  int ticks = 0;
  const Value got = c.call(
      "streamParts", {Value(300)}, [&] { ++ticks; }, 10ms);
  EXPECT_EQ(got.asArray().at(0).asArray().size(), static_cast<std::size_t>(got.asArray().at(1).asInt()));
  EXPECT_GT(ticks, 1);
}

TEST(RpcParts, AClientGoneInTheMiddleFailsTheMethodsSendAndTheServerServesOn) {
  Served s;
  {
    rpc::Client c = s.loggedIn();
    int ticks = 0;
    // The operator gives up once the parts are flowing.
    EXPECT_THROW(c.call(
                     "partsUntilGone", {},
                     [&] {
                       if (++ticks == 3) throw std::runtime_error("cancelado");
                     },
                     10ms),
                 std::runtime_error);
    EXPECT_FALSE(c.connected());
  }
  ASSERT_TRUE(s.side->waitUntil([&] { return !s.side->sendFailures.empty() && !s.side->log.empty(); }));
  rpc::Client other = s.loggedIn("OUTRO");
  EXPECT_EQ(other.call("whoami", {}), Value("OUTRO"));

  // Stopping joins every connection's thread: all that the broken one will log has been logged, and
  // the session still open ends without a line.
  s.listener.stop();
  std::lock_guard lock(s.side->mutex);
  ASSERT_EQ(s.side->sendFailures.size(), 1u);
  ASSERT_EQ(s.side->log.size(), 1u) << "one line for the broken connection";
  EXPECT_NE(s.side->log[0].find("encerrada: " + s.side->sendFailures[0]), std::string::npos) << s.side->log[0];
}

TEST(RpcParts, AClientThatStopsReadingFailsTheMethodsSendAfterTheWriteTimeOut) {
  Served s({.writeTimeout = 200ms});
  // A client that logs in, asks for a long reply and then reads nothing more, its connection left open.
  asio::io_context context;
  asio::ip::tcp::socket socket(context);
  socket.connect({asio::ip::make_address("127.0.0.1"), s.listener.port()});
  for (const auto& request :
       {rpc::wire::encodeRequest(1, "login", {Value(rpctest::kObject), Value("OPER"), Value(rpctest::kPassword)}),
        rpc::wire::encodeRequest(2, "partsUntilGone", {})}) {
    for (const auto& piece : request.pieces()) asio::write(socket, asio::buffer(piece.data(), piece.size()));
  }
  ASSERT_TRUE(s.side->waitUntil([&] { return !s.side->sendFailures.empty(); }));
  EXPECT_EQ(s.loggedIn("OUTRO").call("whoami", {}), Value("OUTRO"));
}

// ---- A server that answers the first request with messages of its own making, to show how the client
// takes parts that no sound server sends.

using Script = std::function<std::vector<Value>(long long callId)>;

class ScriptedServer {
 public:
  explicit ScriptedServer(Script script) : thread_([this, script = std::move(script)] { serve(script); }) {}
  ~ScriptedServer() { thread_.join(); }
  std::uint16_t port() const { return acceptor_.local_endpoint().port(); }

 private:
  void serve(const Script& script) {
    asio::ip::tcp::socket socket(context_);
    acceptor_.accept(socket);
    rpc::wire::MessageReader reader(1 << 20);
    Value request;
    asio::error_code ec;
    while (!reader.next(request)) {
      auto room = reader.writable();
      reader.commit(socket.read_some(asio::buffer(room.data(), room.size()), ec));
      if (ec) return;
    }
    const auto id = static_cast<long long>(rpc::wire::toRequest(std::move(request)).id);
    for (const Value& message : script(id)) {
      rpc::wire::Encoded e;
      e.append(message);
      const auto bytes = e.flatten();
      asio::write(socket, asio::buffer(bytes.data(), bytes.size()), ec);
      if (ec) return;
    }
    // Open until the client, having read everything, closes.
    std::array<std::byte, 256> sink;
    while (!ec) socket.read_some(asio::buffer(sink), ec);
  }

  asio::io_context context_;
  asio::ip::tcp::acceptor acceptor_{context_, {asio::ip::make_address("127.0.0.1"), 0}};
  std::thread thread_;
};

Value part(Value id, Value element, Value order, Value value) {
  return array(
      {Value(2), Value("part"), array({std::move(id), std::move(element), std::move(order), std::move(value)})});
}
Value part(long long id, long long element, long long order, Value value) {
  return part(Value(id), Value(element), Value(order), std::move(value));
}
Value response(long long id, Value result) { return array({Value(1), Value(id), Value(), std::move(result)}); }

struct Scripted {
  const char* name;
  Script script;
  std::optional<Value> result;  // none: the client must refuse the reply
};

class RpcPartsScripted : public ::testing::TestWithParam<Scripted> {};

TEST_P(RpcPartsScripted, TheClientAssemblesSoundPartsAndRefusesEveryOtherShape) {
  ScriptedServer server(GetParam().script);
  rpc::Client c;
  c.connect("127.0.0.1", server.port(), {.callTimeout = 10s});
  if (GetParam().result) {
    EXPECT_EQ(c.call("x", {}), *GetParam().result);
    EXPECT_TRUE(c.connected());
  } else {
    EXPECT_THROW(c.call("x", {}), rpc::TransportError);
    EXPECT_FALSE(c.connected());
  }
  c.close();
}

const Value kAB = array({Value("a"), Value("b")});

INSTANTIATE_TEST_SUITE_P(
    Shapes, RpcPartsScripted,
    ::testing::Values(
        Scripted{"sound_parts",
                 [](long long id) {
                   return std::vector{part(id, 1, 5, Value("y")), part(id, 1, 0, Value("x")),
                                      response(id, array({Value(7), array({Value("z")})}))};
                 },
                 array({Value(7), array({Value("x"), Value("y"), Value("z")})})},
        Scripted{"other_notifications_ignored",
                 [](long long id) {
                   return std::vector{array({Value(2), Value("aviso"), array({Value(id)})}),
                                      array({Value(2), Value(5), Value("x")}), response(id, Value(true))};
                 },
                 Value(true)},
        Scripted{"three_params",
                 [](long long id) {
                   return std::vector{array({Value(2), Value("part"), array({Value(id), Value(0), Value(0)})}),
                                      response(id, array({kAB}))};
                 },
                 std::nullopt},
        Scripted{"five_params",
                 [](long long id) {
                   return std::vector{
                       array({Value(2), Value("part"), array({Value(id), Value(0), Value(0), Value("a"), Value("b")})}),
                       response(id, array({kAB}))};
                 },
                 std::nullopt},
        Scripted{"params_not_an_array",
                 [](long long id) {
                   return std::vector{array({Value(2), Value("part"), Value(id)}), response(id, array({kAB}))};
                 },
                 std::nullopt},
        Scripted{"notification_without_params",
                 [](long long id) {
                   return std::vector{array({Value(2), Value("part")}), response(id, array({kAB}))};
                 },
                 std::nullopt},
        Scripted{"another_calls_id",
                 [](long long id) {
                   return std::vector{part(id + 1, 0, 0, Value("a")), response(id, array({kAB}))};
                 },
                 std::nullopt},
        Scripted{"id_as_text",
                 [](long long id) {
                   return std::vector{part(Value(std::to_string(id)), Value(0), Value(0), Value("a")),
                                      response(id, array({kAB}))};
                 },
                 std::nullopt},
        Scripted{"negative_element",
                 [](long long id) {
                   return std::vector{part(id, -1, 0, Value("a")), response(id, array({kAB}))};
                 },
                 std::nullopt},
        Scripted{"negative_order",
                 [](long long id) {
                   return std::vector{part(id, 0, -1, Value("a")), response(id, array({kAB}))};
                 },
                 std::nullopt},
        Scripted{"element_as_double",
                 [](long long id) {
                   return std::vector{part(Value(id), Value(0.5), Value(0), Value("a")), response(id, array({kAB}))};
                 },
                 std::nullopt},
        Scripted{"order_as_text",
                 [](long long id) {
                   return std::vector{part(Value(id), Value(0), Value("1"), Value("a")), response(id, array({kAB}))};
                 },
                 std::nullopt},
        Scripted{"element_beyond_any_result",
                 [](long long id) {
                   return std::vector{part(id, 65'536, 0, Value("a")), response(id, array({kAB}))};
                 },
                 std::nullopt},
        Scripted{"result_not_an_array",
                 [](long long id) {
                   return std::vector{part(id, 0, 0, Value("a")), response(id, Value("x"))};
                 },
                 std::nullopt},
        Scripted{"element_not_an_array",
                 [](long long id) {
                   return std::vector{part(id, 0, 0, Value("a")), response(id, array({Value(5)}))};
                 },
                 std::nullopt},
        Scripted{"element_beyond_the_result",
                 [](long long id) {
                   return std::vector{part(id, 2, 0, Value("a")), response(id, array({kAB, kAB}))};
                 },
                 std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A handler takes each part as it arrives; the result keeps only the response's own values, checked as a
// gathered one is; a handler that fails ends the connection with its own failure.
TEST(RpcPartsHandler, TakesThePartsAsTheyArriveAndTheResultKeepsItsOwnValues) {
  struct Case {
    const char* name;
    Script script;
    std::vector<std::string> handed;  // "element/order/value" as they arrived
    std::optional<Value> result;      // none: the reply is refused
  };
  const std::vector<Case> cases = {
      {"sound_parts",
       [](long long id) {
         return std::vector{part(id, 1, 5, Value("y")), part(id, 0, 0, Value("w")), part(id, 1, 0, Value("x")),
                            response(id, array({array({}), array({Value("z")})}))};
       },
       {"1/5/y", "0/0/w", "1/0/x"},
       array({array({}), array({Value("z")})})},
      {"element_beyond_the_result",
       [](long long id) {
         return std::vector{part(id, 3, 0, Value("x")), response(id, array({array({})}))};
       },
       {"3/0/x"},
       std::nullopt},
      {"element_not_an_array",
       [](long long id) {
         return std::vector{part(id, 0, 0, Value("x")), response(id, array({Value(1)}))};
       },
       {"0/0/x"},
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedServer server(c.script);
    rpc::Client client;
    client.connect("127.0.0.1", server.port(), {.callTimeout = 10s});
    std::vector<std::string> handed;
    const rpc::Client::PartHandler keep = [&](std::size_t element, std::uint64_t order, Value&& value) {
      handed.push_back(std::to_string(element) + "/" + std::to_string(order) + "/" + value.asString());
    };
    if (c.result) {
      EXPECT_EQ(client.call("x", {}, keep), *c.result);
      EXPECT_TRUE(client.connected());
    } else {
      EXPECT_THROW(client.call("x", {}, keep), rpc::TransportError);
      EXPECT_FALSE(client.connected());
    }
    EXPECT_EQ(handed, c.handed);
    client.close();
  }

  ScriptedServer server([](long long id) {
    return std::vector{part(id, 0, 0, Value("x")), part(id, 0, 1, Value("y")), response(id, array({array({})}))};
  });
  rpc::Client client;
  client.connect("127.0.0.1", server.port(), {.callTimeout = 10s});
  EXPECT_THROW(client.call("x", {}, [](std::size_t, std::uint64_t, Value&&) { throw std::runtime_error("cheio"); }),
               std::runtime_error);
  EXPECT_FALSE(client.connected());
}

}  // namespace

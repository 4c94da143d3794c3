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

// Wraps a braced list as one array value; array({}) gives an array with no elements, which is not
// the same as a null value.
Value array(std::initializer_list<Value> values) { return Value(Value::Array(values)); }

// Elements 0 to 2 each expect 120 parts of the form [element, order], sorted by order however the
// threads interleaved.
TEST(RpcParts, PartsFromSeveralThreadsJoinTheirElementsInOrderAheadOfTheElementsOwnValues) {
  Served s;
  rpc::Client c = s.loggedIn();
  const Value got = c.call("threadedParts", {});

  Value::Array expected;
  for (int e = 0; e < 3; ++e) {
    Value::Array element;
    for (int order = 0; order < 120; ++order) element.push_back(array({Value(e), Value(order)}));
    // Element 2 gets no value of its own, so an array filled by parts alone is covered beside the
    // two where own values follow the parts.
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
  // The reference points into `got`, which is a named local and so outlives the loop; at(0) throws
  // on an empty result and fails the test there.
  const Value::Array& element = got.asArray().at(0).asArray();
  ASSERT_EQ(element.size(), 24u);
  for (std::uint64_t order = 0; order < element.size(); ++order) {
    rpc::Bytes expected;
    // The pieces come from the same function that describes what the server sends, so sizes and
    // contents are stated in one place; joining them in order gives the bin that must arrive.
    for (const auto& piece : rpctest::binPartPieces(order)) {
      for (std::byte b : piece) expected.push_back(static_cast<std::uint8_t>(b));
    }
    EXPECT_EQ(element[order].asBytes(), expected) << order;
  }
}

// The message limit is 65,536 bytes, so a part of 60,000 leaves 5,536 for what surrounds it. The
// 64 parts add up to 3,840,000 bytes, over 58 times that limit, which passes only because the
// limit is applied to each message and not to the sum.
TEST(RpcParts, AReplyManyTimesTheMessageLimitLoadsWhileEachPartStaysUnderIt) {
  Served s;
  constexpr int kParts = 64;
  constexpr std::size_t kPartSize = 60'000;
  rpc::Client c = s.loggedIn("OPER", {.maxMessageSize = 1 << 16});
  const Value got = c.call("bulkParts", {Value(kParts), Value(static_cast<long long>(kPartSize))});
  const Value::Array& element = got.asArray().at(0).asArray();
  // An assertion that stops the test, because the loop below indexes up to kParts.
  ASSERT_EQ(element.size(), std::size_t{kParts});
  for (int i = 0; i < kParts; ++i) {
    const rpc::Bytes& part = element[static_cast<std::size_t>(i)].asBytes();
    ASSERT_EQ(part.size(), kPartSize) << i;
    // Part i is filled with the byte i, so checking both ends shows parts swapped or joined at the
    // wrong place.
    EXPECT_EQ(part.front(), static_cast<std::uint8_t>(i)) << i;
    EXPECT_EQ(part.back(), static_cast<std::uint8_t>(i)) << i;
  }
}

// One way to ask the server for a reply larger than the client accepts.
struct OversizedReply {
  const char* name;
  const char* method;
  std::vector<Value> args;
};

class RpcPartsOversizedReply : public ::testing::TestWithParam<OversizedReply> {};

// The same reply limit must hold whether the bytes come spread over many messages or in one, and
// the refusal must cost the server nothing but that connection.
TEST_P(RpcPartsOversizedReply, ClosesTheConnectionWithATransportErrorAndTheServerServesOn) {
  Served s;
  // 1 << 20 is 1,048,576 bytes; both cases ask for well over it.
  rpc::Client c = s.loggedIn("OPER", {.maxReplySize = 1 << 20});
  try {
    c.call(GetParam().method, GetParam().args);
    FAIL() << "the reply was accepted";
  } catch (const rpc::TransportError& e) {
    EXPECT_NE(std::string(e.what()).find("resposta RPC maior que o limite"), std::string::npos) << e.what();
  }
  // The rest of the refused reply may still be on its way, so the connection can't be used for
  // another call; the check after this one logs in over a new connection.
  EXPECT_FALSE(c.connected());
  EXPECT_EQ(s.loggedIn().call("whoami", {}), Value("OPER"));
}

// In parts, 64 times 60,000 is 3,840,000 bytes, with each part far below the limit by itself; in
// one response, 2 << 20 is 2,097,152 bytes.
INSTANTIATE_TEST_SUITE_P(Replies, RpcPartsOversizedReply,
                         ::testing::Values(OversizedReply{"in_parts", "bulkParts", {Value(64), Value(60'000)}},
                                           OversizedReply{"in_one_response", "big", {Value(2 << 20)}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Parts already received belong to the failed call and must be dropped with it, while the
// connection stays in step for the calls that follow.
TEST(RpcParts, AFailureAfterPartsIsTheServersTextAndTheConnectionServesTheNextCall) {
  Served s;
  rpc::Client c = s.loggedIn();
  try {
    c.call("partsThenFail", {Value("N_PARAM_PED|0001")});
    FAIL() << "no error";
  } catch (const rpc::RemoteError& e) {
    // The whole text is compared, so a prefix or suffix added on the way would fail here.
    EXPECT_STREQ(e.what(), "N_PARAM_PED|0001");
  }
  EXPECT_TRUE(c.connected());
  EXPECT_EQ(c.call("echo", {Value(1)}), array({Value(1)}));
  // Asks for parts again on the same connection: exactly two bins of three bytes, filled with 0
  // and 1, may come back. Anything left over from the failed call would show as extra values. The
  // parentheses in Bytes(3, 0) mean three zero bytes; braces would mean the two bytes 3 and 0.
  EXPECT_EQ(c.call("bulkParts", {Value(2), Value(3)}),
            array({array({Value(rpc::Bytes(3, 0)), Value(rpc::Bytes(3, 1))})}));
}

// The rhythm of a reply: `parts` parts, `gapMs` between them, then `silenceAfterMs` before the
// response.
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
  // The time-out has to lie clearly above the gaps and below the silence of the cases, or they
  // would no longer tell a count per message from a count per call.
  rpc::Client c = s.loggedIn("OPER", {.callTimeout = 400ms});
  const auto& p = GetParam();
  const std::vector<Value> args{Value(p.parts), Value(p.gapMs), Value(p.silenceAfterMs)};
  if (p.succeeds) {
    EXPECT_EQ(c.call("spacedParts", args).asArray().at(0).asArray().size(), static_cast<std::size_t>(p.parts));
  } else {
    EXPECT_THROW(c.call("spacedParts", args), rpc::TransportError);
    // A response arriving after the time-out would be read as the answer to a later call, so the
    // connection goes with the call.
    EXPECT_FALSE(c.connected());
  }
}

// Ten parts 100 ms apart take about 1 s, past the 400 ms time-out as a whole, yet no single gap
// reaches it. In the other case the parts are quick, and the 1,500 ms of silence after them runs
// past it.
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
  // The result's second element is the number of parts sent, so the test compares the two and
  // needs no fixed count.
  EXPECT_EQ(got.asArray().at(0).asArray().size(), static_cast<std::size_t>(got.asArray().at(1).asInt()));
  // More than one tick is asked for, since a hook run just once at the start of the wait would not
  // show that it goes on during the stream.
  EXPECT_GT(ticks, 1);
}

// The exception thrown by the wait hook must leave call() as it is, close the connection, and
// reach the server as a failed send inside the running method.
TEST(RpcParts, AClientGoneInTheMiddleFailsTheMethodsSendAndTheServerServesOn) {
  Served s;
  {
    rpc::Client c = s.loggedIn();
    int ticks = 0;
    // The operator gives up once the parts are flowing.
    EXPECT_THROW(c.call(
                     "partsUntilGone", {},
                     [&] {
                       // Waits for the third tick, with ticks 10 ms apart, so the method is
                       // already sending when the client leaves.
                       if (++ticks == 3) throw std::runtime_error("cancelado");
                     },
                     10ms),
                 std::runtime_error);
    EXPECT_FALSE(c.connected());
  }
  // Both records are awaited because the method's failed send and the connection's log line are
  // separate entries, and one can be there before the other.
  ASSERT_TRUE(s.side->waitUntil([&] { return !s.side->sendFailures.empty() && !s.side->log.empty(); }));
  rpc::Client other = s.loggedIn("OUTRO");
  EXPECT_EQ(other.call("whoami", {}), Value("OUTRO"));

  // Stopping joins every connection's thread: all that the broken one will log has been logged, and
  // the session still open ends without a line.
  s.listener.stop();
  // From here the vectors are read directly and not through waitUntil, so the mutex that guards
  // them is held to the end of the test.
  std::lock_guard lock(s.side->mutex);
  ASSERT_EQ(s.side->sendFailures.size(), 1u);
  ASSERT_EQ(s.side->log.size(), 1u) << "one line for the broken connection";
  // The log line must carry the very text that the method got from its failed send, which ties the
  // two records to one cause.
  EXPECT_NE(s.side->log[0].find("encerrada: " + s.side->sendFailures[0]), std::string::npos) << s.side->log[0];
}

TEST(RpcParts, AClientThatStopsReadingFailsTheMethodsSendAfterTheWriteTimeOut) {
  // With nobody reading, the socket buffers fill up and the server's send can't go on; the short
  // write time-out then turns that wait into a failure.
  Served s({.writeTimeout = 200ms});
  // A client that logs in, asks for a long reply and then reads nothing more, its connection left open.
  asio::io_context context;
  // A plain socket is used because rpc::Client would go on reading the reply. It stays open to the
  // end of the test, so the send can't fail through a closed connection.
  asio::ip::tcp::socket socket(context);
  socket.connect({asio::ip::make_address("127.0.0.1"), s.listener.port()});
  for (const auto& request :
       {rpc::wire::encodeRequest(1, "login", {Value(rpctest::kObject), Value("OPER"), Value(rpctest::kPassword)}),
        rpc::wire::encodeRequest(2, "partsUntilGone", {})}) {
    // Both requests go out without reading the login's response, so the server finds the second
    // one waiting once the login is done.
    for (const auto& piece : request.pieces()) asio::write(socket, asio::buffer(piece.data(), piece.size()));
  }
  ASSERT_TRUE(s.side->waitUntil([&] { return !s.side->sendFailures.empty(); }));
  // Another client is served while the stalled socket is still open.
  EXPECT_EQ(s.loggedIn("OUTRO").call("whoami", {}), Value("OUTRO"));
}

// ---- A server that answers the first request with messages of its own making, to show how the client
// takes parts that no sound server sends.

using Script = std::function<std::vector<Value>(long long callId)>;

// How the scripted messages go out: whole, one write each (piece 0), or all their bytes in writes of
// `piece` bytes with a pause after each, so that the client reads them in as many pieces; the last
// `cutShort` bytes are left out and the connection is closed.
struct Delivery {
  // With piece 0 and cutShort set, the bytes that remain go out in a single write.
  std::size_t piece = 0;
  std::size_t cutShort = 0;
};

// Serves one connection on its own thread and answers one request, with no login before it. The
// acceptor is listening once the constructor returns, so port() can be used at once. The
// destructor joins the thread, which ends when the client goes away or the script is cut short; a
// test must therefore connect a client and close it before the server is destroyed.
class ScriptedServer {
 public:
  // The thread owns its copies of the script and the delivery, so temporaries may be passed. What
  // a script captures by reference must still outlive the server.
  explicit ScriptedServer(Script script, Delivery delivery = {})
      : thread_([this, script = std::move(script), delivery] { serve(script, delivery); }) {}
  ~ScriptedServer() { thread_.join(); }
  std::uint16_t port() const { return acceptor_.local_endpoint().port(); }

 private:
  void serve(const Script& script, const Delivery& delivery) {
    asio::ip::tcp::socket socket(context_);
    acceptor_.accept(socket);
    rpc::wire::MessageReader reader(1 << 20);
    Value request;
    asio::error_code ec;
    // next() gives a request only once all its bytes are in; until then each read goes into the
    // reader's own room. On an error read_some returns 0, so nothing is committed before the loop
    // is left.
    while (!reader.next(request)) {
      auto room = reader.writable();
      reader.commit(socket.read_some(asio::buffer(room.data(), room.size()), ec));
      if (ec) return;
    }
    // Scripts get the id the client really used, so they can answer with it or deliberately with
    // another one.
    const auto id = static_cast<long long>(rpc::wire::toRequest(std::move(request)).id);
    std::vector<std::vector<std::byte>> writes;
    for (const Value& message : script(id)) {
      rpc::wire::Encoded e;
      e.append(message);
      writes.push_back(e.flatten());
    }
    if (delivery.piece > 0 || delivery.cutShort > 0) writes = inPieces(writes, delivery);
    for (const auto& bytes : writes) {
      // A client that refuses a reply may close in the middle of the writes. The error code form
      // matters here: an exception leaving the thread's function would end the whole test program.
      asio::write(socket, asio::buffer(bytes.data(), bytes.size()), ec);
      if (ec) return;
      if (delivery.piece > 0) std::this_thread::sleep_for(50us);
    }
    // Returning destroys the socket, so the client meets the end of the stream inside a message.
    if (delivery.cutShort > 0) return;
    // Open until the client, having read everything, closes.
    std::array<std::byte, 256> sink;
    while (!ec) socket.read_some(asio::buffer(sink), ec);
  }

  // Joins the messages first, so that pieces and the cut fall wherever the byte count puts them,
  // across message boundaries too.
  static std::vector<std::vector<std::byte>> inPieces(const std::vector<std::vector<std::byte>>& messages,
                                                      const Delivery& delivery) {
    std::vector<std::byte> all;
    for (const auto& m : messages) all.insert(all.end(), m.begin(), m.end());
    // The min keeps the subtraction from wrapping below zero when more is to be cut than there is.
    all.resize(all.size() - std::min(all.size(), delivery.cutShort));
    // If nothing is left, the piece size is 0 too, but the loop below then has no first step and
    // can't run forever.
    const std::size_t piece = delivery.piece > 0 ? delivery.piece : all.size();
    std::vector<std::vector<std::byte>> out;
    // For example, 10 bytes in pieces of 4 give writes of 4, 4 and 2.
    for (std::size_t at = 0; at < all.size(); at += piece) {
      const auto from = all.begin() + static_cast<std::ptrdiff_t>(at);
      out.emplace_back(from, from + static_cast<std::ptrdiff_t>(std::min(piece, all.size() - at)));
    }
    return out;
  }

  asio::io_context context_;
  asio::ip::tcp::acceptor acceptor_{context_, {asio::ip::make_address("127.0.0.1"), 0}};
  // Declared last, so that the context and the acceptor exist before the thread starts to use
  // them.
  std::thread thread_;
};

// Builds the notification [2, "part", [id, element, order, value]]. Id, element and order are
// taken as values and not as numbers, so that a script can put a text or a double in their place.
Value part(Value id, Value element, Value order, Value value) {
  return array(
      {Value(2), Value("part"), array({std::move(id), std::move(element), std::move(order), std::move(value)})});
}
Value part(long long id, long long element, long long order, Value value) {
  return part(Value(id), Value(element), Value(order), std::move(value));
}
// The third field is the error; null there marks a response that succeeded.
Value response(long long id, Value result) { return array({Value(1), Value(id), Value(), std::move(result)}); }

struct Scripted {
  const char* name;
  Script script;
  std::optional<Value> result;  // none: the client must refuse the reply
};

class RpcPartsScripted : public ::testing::TestWithParam<Scripted> {};

// No login is needed, as the scripted server answers whatever request comes first. A refused reply
// must also close the connection, while a sound one leaves it usable.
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
  // Ends the server's last read loop, which the destructor of `server` waits for.
  c.close();
}

// A sound element for the responses of the refused cases, so that the refusal comes from the
// faulty part alone. Being at namespace scope, it can be used in the scripts without a capture.
const Value kAB = array({Value("a"), Value("b")});

INSTANTIATE_TEST_SUITE_P(
    Shapes, RpcPartsScripted,
    ::testing::Values(
        Scripted{"sound_parts",
                 [](long long id) {
                   // The part with order 5 is sent before the one with order 0, and orders have
                   // gaps: sorting gives x, y, and then the element's own z. Element 0 gets no
                   // part, so it may be a plain number.
                   return std::vector{part(id, 1, 5, Value("y")), part(id, 1, 0, Value("x")),
                                      response(id, array({Value(7), array({Value("z")})}))};
                 },
                 array({Value(7), array({Value("x"), Value("y"), Value("z")})})},
        Scripted{"other_notifications_ignored",
                 [](long long id) {
                   // One notification has another method name; the other has a number for a name
                   // and a text for parameters. Neither is a part, so neither may disturb the
                   // call.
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
                   // A part for a call that isn't the current one is refused, not skipped like the
                   // other notifications.
                   return std::vector{part(id + 1, 0, 0, Value("a")), response(id, array({kAB}))};
                 },
                 std::nullopt},
        Scripted{"id_as_text",
                 [](long long id) {
                   // The text has the right digits, but an id must be a number to match.
                   return std::vector{part(Value(std::to_string(id)), Value(0), Value(0), Value("a")),
                                      response(id, array({kAB}))};
                 },
                 std::nullopt},
        Scripted{"negative_element",
                 [](long long id) {
                   // Negative numbers must be refused before they are used as an index; turned
                   // into an unsigned type, -1 would become a huge one.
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
                   // The result has one element, so this index fits nothing in it either.
                   return std::vector{part(id, 65'536, 0, Value("a")), response(id, array({kAB}))};
                 },
                 std::nullopt},
        Scripted{"result_not_an_array",
                 [](long long id) {
                   // The part itself is sound here and in the next two cases; only the response
                   // shows that there is no array to put it in.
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
                   // Two elements have the indexes 0 and 1, so 2 is the first one past the end.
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
         // The handler sees y with order 5 before x with order 0, as parts are handed over
         // unsorted. Elements 0 and 1 must still be arrays in the response, but nothing handed
         // over is added to them.
         return std::vector{part(id, 1, 5, Value("y")), part(id, 0, 0, Value("w")), part(id, 1, 0, Value("x")),
                            response(id, array({array({}), array({Value("z")})}))};
       },
       {"1/5/y", "0/0/w", "1/0/x"},
       array({array({}), array({Value("z")})})},
      {"element_beyond_the_result",
       [](long long id) {
         // The part is handed over before the response shows that element 3 doesn't exist, so a
         // handler may have taken parts of a call that fails in the end.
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
    // Checked for refused replies as well: the handler has had its parts by then.
    EXPECT_EQ(handed, c.handed);
    client.close();
  }

  // The handler fails on the first part, with a second part and the response still to come; the
  // connection must close, as those would be left unread in it.
  ScriptedServer server([](long long id) {
    return std::vector{part(id, 0, 0, Value("x")), part(id, 0, 1, Value("y")), response(id, array({array({})}))};
  });
  rpc::Client client;
  client.connect("127.0.0.1", server.port(), {.callTimeout = 10s});
  EXPECT_THROW(client.call("x", {}, [](std::size_t, std::uint64_t, Value&&) { throw std::runtime_error("cheio"); }),
               std::runtime_error);
  EXPECT_FALSE(client.connected());
}

// Large bins are received straight into their own memory, a read at a time: whatever the reads, the
// values are those sent, other notifications between the parts are passed over, and the limits and the
// refusal of a message cut short hold as for any other message.
TEST(RpcPartsLargeBins, ArriveWholeWithinTheLimitsWhateverTheReads) {
  // Fills the bin with a pattern that depends on position and seed, so lost or shifted bytes show.
  // With seed 1 the first bytes are 0, 1, 1, 2, from 1, 8, 15 and 22 shifted right by 3.
  const auto bin = [](std::size_t n, int seed) {
    rpc::Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(seed)) >> 3);
    return Value(std::move(b));
  };
  const Script parts = [&](long long id) {
    // Order 1 comes before order 0, and a notification with a large bin of its own stands between
    // them: its 400,000 bytes must be read past without ending up in the result.
    return std::vector{part(id, 0, 1, bin(700'000, 1)), array({Value(2), Value("aviso"), array({bin(400'000, 2)})}),
                       part(id, 0, 0, bin(300'000, 3)), array({Value(2), Value("aviso"), array({Value(id)})}),
                       response(id, array({array({bin(500'000, 4), Value("fim")}), bin(600'000, 5)}))};
  };
  // Element 0 is the part of order 0, the part of order 1, then its own two values; element 1 has
  // no parts and stays as sent.
  const Value gathered =
      array({array({bin(300'000, 3), bin(700'000, 1), bin(500'000, 4), Value("fim")}), bin(600'000, 5)});
  struct Case {
    const char* name;
    Script script;
    Delivery delivery;
    rpc::ClientOptions options;
    bool refused;
  };
  const rpc::ClientOptions plain{.callTimeout = 10s};
  // The response carries about 1,100,000 bytes, so cutting 1,000,000 stops inside its first bin.
  // The message limit of 650,000 is below the 700,000 of the first part. The two parts and the
  // response hold 2,100,000 bytes of bins, over the reply limit of 2,000,000 even without the
  // notifications.
  const std::vector<Case> cases = {
      {"whole_messages", parts, {}, plain, false},
      {"reads_of_4096_bytes", parts, {.piece = 4096}, plain, false},
      {"reads_of_an_odd_size", parts, {.piece = 65'521}, plain, false},
      {"cut_short_inside_a_bin", parts, {.piece = 65'536, .cutShort = 1'000'000}, plain, true},
      {"cut_short_by_one_byte", parts, {.cutShort = 1}, plain, true},
      {"a_bin_over_the_message_limit", parts, {}, {.callTimeout = 10s, .maxMessageSize = 650'000}, true},
      {"bins_over_the_message_limit_together",
       [&](long long id) {
         // Each bin is under the limit of 500,000, but the message that holds both has 600,000:
         // the limit is for the message as a whole.
         return std::vector{response(id, array({bin(300'000, 6), bin(300'000, 7)}))};
       },
       {.piece = 4096},
       {.callTimeout = 10s, .maxMessageSize = 500'000},
       true},
      {"parts_over_the_reply_limit", parts, {.piece = 4096}, {.callTimeout = 10s, .maxReplySize = 2'000'000}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedServer server(c.script, c.delivery);
    rpc::Client client;
    client.connect("127.0.0.1", server.port(), c.options);
    if (c.refused) {
      EXPECT_THROW(client.call("x", {}), rpc::TransportError);
      EXPECT_FALSE(client.connected());
    } else {
      EXPECT_EQ(client.call("x", {}), gathered);
      EXPECT_TRUE(client.connected());
    }
    client.close();
  }
}

// The caller's memory takes the large bins of the parts: a vector with room is written over, past
// bytes and all, and comes back holding exactly the bin; one without room is replaced.
TEST(RpcPartsLargeBins, AreReceivedIntoTheMemoryTheCallerGives) {
  const auto bin = [](std::size_t n, int seed) {
    rpc::Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 13 + static_cast<std::size_t>(seed));
    return b;
  };
  ScriptedServer server(
      [&](long long id) {
        return std::vector{part(id, 0, 0, Value(bin(700'000, 1))), part(id, 0, 1, Value(bin(300'000, 2))),
                           part(id, 0, 2, Value(bin(270'000, 3))), response(id, array({array({})}))};
      },
      {.piece = 4096});
  // Longer than its bin; shorter than its bin but with the room; without the room.
  std::vector<rpc::Bytes> given(3);
  given[0].assign(1'000'000, std::uint8_t{0xee});
  // Reserving first gives room for 400,000 bytes while the size stays at 1,000, so the bin of
  // 300,000 fits without a new allocation.
  given[1].reserve(400'000);
  given[1].assign(1'000, std::uint8_t{0xee});
  given[2].assign(100, std::uint8_t{0xee});
  // Moving a vector keeps its buffer, so these addresses can be compared at the end to tell
  // whether the given memory was really used. The third has none noted, as its buffer is too small
  // to be kept.
  const std::uint8_t* longer = given[0].data();
  const std::uint8_t* roomy = given[1].data();
  std::vector<std::size_t> asked;
  std::vector<rpc::Bytes> received;
  // The first function takes each part; the second is asked for memory, with the size of the bin
  // about to be received.
  const rpc::Client::Parts parts{
      [&](std::size_t, std::uint64_t, Value&& value) { received.push_back(value.takeBytes()); },
      [&](std::size_t size) {
        // The size is recorded before indexing, so the first request takes given[0]; the three
        // vectors match the script's three bins in the order they are sent.
        asked.push_back(size);
        rpc::Bytes b = std::move(given[asked.size() - 1]);
        return b;
      }};
  rpc::Client client;
  client.connect("127.0.0.1", server.port(), {.callTimeout = 10s});
  EXPECT_EQ(client.call("x", {}, parts), array({array({})}));
  EXPECT_EQ(asked, (std::vector<std::size_t>{700'000, 300'000, 270'000}));
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0].data(), longer);
  EXPECT_EQ(received[1].data(), roomy);
  // Comparing whole vectors checks the length too: any of the old 0xee bytes left behind the bin
  // would fail here.
  EXPECT_TRUE(received[0] == bin(700'000, 1));
  EXPECT_TRUE(received[1] == bin(300'000, 2));
  EXPECT_TRUE(received[2] == bin(270'000, 3));
  client.close();
}

}  // namespace

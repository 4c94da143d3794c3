// The MessagePack encoding of values and the message reader that cuts a byte stream into messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "rpc/Wire.h"

namespace {

using rpc::Value;
using rpc::wire::decode;
using rpc::wire::Encoded;
using rpc::wire::MessageReader;

// Takes ints because std::byte accepts no plain integer literal without a cast. Each value is
// expected in 0 to 255; the cast would keep only the low eight bits of a larger one.
std::vector<std::byte> bytesOf(std::initializer_list<int> b) {
  std::vector<std::byte> out;
  for (int x : b) out.push_back(static_cast<std::byte>(x));
  return out;
}

// Flattening joins the pieces an Encoded may consist of into one contiguous block, which decode
// and the reader tests need.
std::vector<std::byte> encode(const Value& v) {
  Encoded e;
  e.append(v);
  return e.flatten();
}

// Byte i is (i * 31 + seed) modulo 256, so seed 1 gives 1, 32, 63 and so on. Different seeds give
// different bytes at every position, which makes swapped bins or bytes shifted by less than 256
// show up in a comparison.
rpc::Bytes blob(std::size_t n, int seed) {
  rpc::Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 31 + seed) & 0xff);
  return b;
}

struct RoundTrip {
  // Becomes the suffix of the generated test's name, so it must be unique within the suite and
  // hold only letters, digits and underscores.
  const char* name;
  Value value;
};

class RpcWireRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// decode returns the number of bytes it consumed, so comparing that with the whole size also
// catches a value that comes out right but leaves bytes behind to be misread as the next message.
TEST_P(RpcWireRoundTrip, DecodesToTheSameValueAndUsesEveryByte) {
  const auto bytes = encode(GetParam().value);
  Value back;
  EXPECT_EQ(decode(bytes, back), bytes.size());
  EXPECT_EQ(back, GetParam().value);
}

// The sizes step over the MessagePack format boundaries: 127 is the last one-byte positive integer
// and -32 the lowest one-byte negative, a text of 300 is past the 8-bit length, one of 70000 past
// the 16-bit length, and an array of 20 past the 15 elements a one-byte header can count.
INSTANTIATE_TEST_SUITE_P(
    Values, RpcWireRoundTrip,
    ::testing::Values(
        RoundTrip{"nil", Value()}, RoundTrip{"true", Value(true)}, RoundTrip{"false", Value(false)},
        RoundTrip{"zero", Value(0)}, RoundTrip{"fixint_max", Value(127)}, RoundTrip{"uint8", Value(200)},
        RoundTrip{"negative_fix", Value(-32)}, RoundTrip{"negative_int32", Value(-100000)},
        RoundTrip{"int64_max", Value(static_cast<long long>(INT64_MAX))},
        RoundTrip{"int64_min", Value(static_cast<long long>(INT64_MIN))},
        RoundTrip{"uint32_max", Value(static_cast<long long>(0xffffffffLL))}, RoundTrip{"ole_date", Value(46010.75)},
        RoundTrip{"empty_text", Value("")}, RoundTrip{"accented_text", Value("Execução do Orçamento")},
        RoundTrip{"text_300", Value(std::string(300, 'x'))}, RoundTrip{"text_70000", Value(std::string(70000, 'y'))},
        RoundTrip{"small_bytes", Value(blob(10, 1))}, RoundTrip{"bytes_referenced", Value(blob(100000, 2))},
        RoundTrip{"empty_array", Value(Value::Array{})},
        RoundTrip{"nested", Value(Value::Array{Value(1), Value("N_PARAM_PED|0001"),
                                               Value(Value::Array{Value(), Value(blob(5000, 3))})})},
        RoundTrip{"array_20", Value(Value::Array(20, Value(7)))}),
    [](const auto& info) { return std::string(info.param.name); });

// A writer may send 5.0 as the integer 5, so asDouble has to accept a value decoded as an integer
// as well as a 32-bit float.
TEST(RpcWire, WholeNumberDoublesFromOtherWritersReadAsDoubles) {
  Value v;
  ASSERT_EQ(decode(bytesOf({0x05}), v), 1u);
  EXPECT_EQ(v.asDouble(), 5.0);
  ASSERT_EQ(decode(bytesOf({0xca, 0x3f, 0xc0, 0x00, 0x00}), v), 5u);  // float32 1.5
  EXPECT_EQ(v.asDouble(), 1.5);
}

// A return of 0 means more input is wanted, not an error. The 1000 bytes travel behind a
// three-byte header, so with three bytes the full 1003 is known exactly; with one byte the length
// is still unread and only a lower bound can be given.
TEST(RpcWire, ReportsIncompleteInputWithTheSizeItNeeds) {
  const auto bytes = encode(Value(blob(1000, 4)));
  Value v;
  std::size_t needed = 0;
  EXPECT_EQ(decode(std::span(bytes).first(3), v, &needed), 0u);
  EXPECT_EQ(needed, bytes.size());
  EXPECT_EQ(decode(std::span(bytes).first(1), v, &needed), 0u);
  EXPECT_GT(needed, 1u);
}

struct Malformed {
  const char* name;
  std::vector<std::byte> bytes;
};

class RpcWireMalformed : public ::testing::TestWithParam<Malformed> {};

// Malformed input must throw rather than return 0, since 0 tells the caller to wait for bytes that
// could never mend it.
TEST_P(RpcWireMalformed, IsRejectedWithAProtocolError) {
  Value v;
  EXPECT_THROW(decode(GetParam().bytes, v), rpc::ProtocolError);
}

// Each 0x91 opens an array of one element and 0xc0 is the nil inside the innermost, so depth 100
// gives 101 well-formed bytes whose only offence is their nesting.
std::vector<std::byte> deepArray(int depth) {
  std::vector<std::byte> b(static_cast<std::size_t>(depth), std::byte{0x91});
  b.push_back(std::byte{0xc0});
  return b;
}

// Every input is complete for its format, so a refusal cannot be confused with a shortage of
// bytes. The 0xcf case holds 2^64 - 1, which the signed 64-bit integer of a Value cannot
// represent.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RpcWireMalformed,
    ::testing::Values(Malformed{"never_used_byte", bytesOf({0xc1})}, Malformed{"fixmap", bytesOf({0x81, 0x01, 0x02})},
                      Malformed{"map16", bytesOf({0xde, 0x00, 0x01, 0x01, 0x01})},
                      Malformed{"ext", bytesOf({0xd4, 0x01, 0x00})},
                      Malformed{"uint64_beyond_int64", bytesOf({0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff})},
                      Malformed{"too_deep", deepArray(100)}),
    [](const auto& info) { return std::string(info.param.name); });

// 0xdd announces 4294967295 elements. Each takes at least one byte, so the size needed is at least
// that count, and it has to be reported without reserving room for the elements.
TEST(RpcWire, AHugeCountBeyondTheInputIsIncompleteNotAnAllocation) {
  Value v;
  std::size_t needed = 0;
  EXPECT_EQ(decode(bytesOf({0xdd, 0xff, 0xff, 0xff, 0xff}), v, &needed), 0u);
  EXPECT_GE(needed, 0xffffffffu);
}

struct Shape {
  const char* name;
  Value message;
};

class RpcWireBadShape : public ::testing::TestWithParam<Shape> {};

// The refusal may come from typeOf or from toRequest. A message recognised as some other type is
// turned into the same exception, so the test fails only when toRequest accepts the shape.
TEST_P(RpcWireBadShape, IsNotAcceptedAsARequest) {
  EXPECT_THROW(
      {
        auto type = rpc::wire::typeOf(GetParam().message);
        if (type == rpc::wire::MessageType::Request)
          rpc::wire::toRequest(GetParam().message);
        else
          throw rpc::ProtocolError("not a request");
      },
      rpc::ProtocolError);
}

// A request is the array [0, id, method, params]. Each array here departs from that in its length,
// its type number or the kind or sign of one element.
INSTANTIATE_TEST_SUITE_P(
    Messages, RpcWireBadShape,
    ::testing::Values(Shape{"not_array", Value(3)}, Shape{"empty", Value(Value::Array{})},
                      Shape{"unknown_type", Value(Value::Array{Value(7), Value(1), Value("x"), Value(Value::Array{})})},
                      Shape{"three_elements", Value(Value::Array{Value(0), Value(1), Value("x")})},
                      Shape{"negative_id", Value(Value::Array{Value(0), Value(-1), Value("x"), Value(Value::Array{})})},
                      Shape{"method_not_text",
                            Value(Value::Array{Value(0), Value(1), Value(5), Value(Value::Array{})})},
                      Shape{"params_not_array", Value(Value::Array{Value(0), Value(1), Value("x"), Value("p")})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RpcWire, RequestAndResponseKeepTheirParts) {
  const auto req = rpc::wire::encodeRequest(9, "GetGeral", {Value("0001"), Value("0000000123"), Value("00")}).flatten();
  Value v;
  ASSERT_EQ(decode(req, v), req.size());
  const auto r = rpc::wire::toRequest(v);
  EXPECT_EQ(r.id, 9u);
  EXPECT_EQ(r.method, "GetGeral");
  EXPECT_EQ(r.params, (std::vector<Value>{Value("0001"), Value("0000000123"), Value("00")}));

  // The error stands before the result in a response, and a failed call carries nil as its result.
  const auto res = rpc::wire::encodeResponse(9, Value("N_PARAM_PED|0001"), Value()).flatten();
  ASSERT_EQ(decode(res, v), res.size());
  const auto s = rpc::wire::toResponse(v);
  EXPECT_EQ(s.error, Value("N_PARAM_PED|0001"));
  EXPECT_TRUE(s.result.isNil());
}

// Feeds the bytes of several messages in pieces of the given size and collects what comes out.
std::vector<Value> feed(MessageReader& reader, const std::vector<std::byte>& bytes, std::size_t piece) {
  std::vector<Value> out;
  Value v;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t wanted = std::min(piece, bytes.size() - at);
    // The reader may offer more or less room than asked for, so the copy is bounded by both and
    // only the bytes really copied are committed. The loop advances by that amount and relies on
    // getting at least one byte of room. One piece can complete several messages, hence the
    // draining after each commit.
    auto room = reader.writable(wanted);
    const std::size_t n = std::min(wanted, room.size());
    std::memcpy(room.data(), bytes.data() + at, n);
    reader.commit(n);
    at += n;
    while (reader.next(v)) out.push_back(v);
  }
  return out;
}

TEST(RpcMessageReader, CutsAStreamIntoMessagesWhateverThePieceSize) {
  std::vector<Value> messages{
      Value(Value::Array{Value(1), Value(1), Value(), Value(blob(300000, 5))}),
      Value(Value::Array{Value(1), Value(2), Value("erro"), Value()}),
      Value(Value::Array{Value(1), Value(3), Value(), Value(Value::Array(8, Value(blob(9000, 6))))})};
  std::vector<std::byte> stream;
  for (const auto& m : messages) {
    auto b = encode(m);
    stream.insert(stream.end(), b.begin(), b.end());
  }
  // One byte at a time splits every header and length field, while the whole stream at once puts
  // all three messages in a single commit.
  for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, stream.size()}) {
    MessageReader reader(1 << 20);
    EXPECT_EQ(feed(reader, stream, piece), messages) << "piece " << piece;
    EXPECT_EQ(reader.pending(), 0u);
  }
}

// The nine bytes open an array of four and end with a bin header announcing 0x00100000, or
// 1048576, bytes against a limit of 1000. No payload follows, so the exception has to come from
// the announced size alone.
TEST(RpcMessageReader, RefusesAMessageOverTheLimitAsSoonAsItsSizeIsKnown) {
  MessageReader reader(1000);
  const auto header = bytesOf({0x94, 0x01, 0x01, 0xc0, 0xc6, 0x00, 0x10, 0x00, 0x00});  // bin of 1 MiB announced
  EXPECT_THROW(feed(reader, header, header.size()), rpc::ProtocolError);
}

TEST(RpcMessageReader, RefusesMalformedBytes) {
  MessageReader reader(1000);
  EXPECT_THROW(feed(reader, bytesOf({0xc1}), 1), rpc::ProtocolError);
}

// Bins of 64 bytes or more are received apart from the buffer here, so that small messages show it.
constexpr std::size_t kApart = 64;

std::vector<std::byte> streamOf(const std::vector<Value>& messages) {
  std::vector<std::byte> stream;
  for (const auto& m : messages) {
    auto b = encode(m);
    stream.insert(stream.end(), b.begin(), b.end());
  }
  return stream;
}

// The bins of kApart and kApart - 1 bytes lie on either side of the threshold within one message,
// so both ways of receiving must keep their order around each other and around the text that
// follows.
TEST(RpcMessageReader, ReceivesLargeBinsApartWhateverThePieceSize) {
  const std::vector<Value> messages{
      Value(blob(1000, 1)),
      Value(Value::Array{Value(2), Value("part"),
                         Value(Value::Array{Value(1), Value(0), Value(3), Value(blob(70000, 2))})}),
      Value(Value::Array{Value(blob(kApart, 3)), Value(blob(kApart - 1, 4)), Value("depois"),
                         Value(Value::Array{Value(blob(300, 5)), Value()}), Value(blob(5000, 6))}),
      Value(Value::Array{Value(1), Value(9), Value(), Value(Value::Array(3, Value(blob(200, 7))))})};
  const auto stream = streamOf(messages);
  for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{100}, std::size_t{4096}, stream.size()}) {
    MessageReader reader(1 << 20, kApart);
    EXPECT_EQ(feed(reader, stream, piece), messages) << "piece " << piece;
    EXPECT_EQ(reader.pending(), 0u);
  }
  // A message cut short inside a bin waits for the rest, every byte of it counted as pending.
  const auto one = encode(messages[2]);
  MessageReader reader(1 << 20, kApart);
  // This message ends in a bin of 5000 bytes, so leaving out the last byte stops inside it. The
  // braces build a vector from the iterator pair, not a list of two elements.
  EXPECT_TRUE(feed(reader, {one.begin(), one.end() - 1}, 33).empty());
  EXPECT_EQ(reader.pending(), one.size() - 1);
  // The same reader gets only the missing byte, so the whole message can come out only if
  // everything received earlier was kept.
  EXPECT_EQ(feed(reader, {one.end() - 1, one.end()}, 1), std::vector<Value>{messages[2]});
}

TEST(RpcMessageReader, CountsTheBinsReceivedApartAgainstTheLimitAndStillRefusesMalformedBytes) {
  struct Case {
    const char* name;
    std::vector<std::byte> bytes;
    bool refused;
  };
  const auto pair = [](Value a, Value b) { return encode(Value(Value::Array{std::move(a), std::move(b)})); };
  auto malformedAfterABin = encode(Value(Value::Array{Value(blob(600, 1)), Value()}));
  // The trailing nil is a single byte, so overwriting the last byte puts the invalid 0xc1 right
  // after a bin that was already received apart.
  malformedAfterABin.back() = std::byte{0xc1};
  // With a limit of 1000, headers count too. The bins of 600 and 300 make 1 + 603 + 303 = 907
  // bytes and pass. The bin of 990 makes 994 with its headers, and the array of twenty small
  // integers adds 23, giving 1017, although no single element exceeds the limit.
  const std::vector<Case> cases = {
      {"within_the_limit", pair(Value(blob(600, 1)), Value(blob(300, 2))), false},
      {"two_bins_over_it", pair(Value(blob(600, 1)), Value(blob(600, 2))), true},
      {"a_bin_and_a_text_over_it", pair(Value(blob(600, 1)), Value(std::string(500, 'x'))), true},
      {"a_bin_and_small_values_over_it", pair(Value(blob(990, 1)), Value(Value::Array(20, Value(1)))), true},
      {"malformed_after_a_bin", malformedAfterABin, true},
  };
  for (const Case& c : cases) {
    for (std::size_t piece : {std::size_t{1}, std::size_t{50}, c.bytes.size()}) {
      SCOPED_TRACE(std::string(c.name) + " piece " + std::to_string(piece));
      MessageReader reader(1000, kApart);
      if (c.refused) {
        EXPECT_THROW(feed(reader, c.bytes, piece), rpc::ProtocolError);
      } else {
        EXPECT_EQ(feed(reader, c.bytes, piece).size(), 1u);
      }
    }
  }
}

// A part whose bin is given as pieces is the part of the pieces joined, byte for byte, whatever their
// sizes (around each bin header's width and the size past which bytes are referred to), and its large
// pieces are written from where they lie.
TEST(RpcWire, APartOfPiecesIsThePartOfThePiecesJoinedAndReferToTheLargeOnes) {
  // The bin header widens between 255 and 256 and between 65535 and 65536. The layout {65530, 6}
  // reaches 65536 only as a sum, so the header must follow the total and not any one piece. Empty
  // pieces must add nothing.
  const std::vector<std::vector<std::size_t>> layouts{
      {},     {0},     {1},        {255},   {256},          {0, 255, 0},  {4096},
      {4097}, {65535}, {65530, 6}, {65536}, {3, 70'000, 2}, {5000, 5000}, {1, 4097, 1, 9000, 17},
  };
  for (const auto& sizes : layouts) {
    // The blocks own the bytes that the spans, and later the encoded part, point into, so they
    // must outlive both. The spans are taken only once all blocks are filled.
    std::vector<std::vector<std::byte>> blocks;
    std::vector<std::span<const std::byte>> pieces;
    rpc::Bytes joined;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      blocks.emplace_back(sizes[i]);
      for (std::size_t k = 0; k < sizes[i]; ++k) blocks.back()[k] = static_cast<std::byte>(k * 7 + i);
    }
    for (const auto& b : blocks) {
      pieces.emplace_back(b);
      for (std::byte x : b) joined.push_back(static_cast<std::uint8_t>(x));
    }
    const Encoded gathered = rpc::wire::encodePart(7, 3, (1ull << 32) | 5, pieces);
    EXPECT_EQ(gathered.flatten(), rpc::wire::encodePart(7, 3, (1ull << 32) | 5, Value(joined)).flatten())
        << ::testing::PrintToString(sizes);
    // The size is told without joining the pieces, so it has to agree with what flattening really
    // produces.
    EXPECT_EQ(gathered.size(), gathered.flatten().size());
    const auto written = gathered.pieces();
    for (const auto& b : blocks) {
      // Equal contents would not prove that a piece was left uncopied, so the address is compared.
      // A piece of exactly 4096 bytes is still copied; one of 4097 is referred to.
      const bool referred = std::any_of(written.begin(), written.end(), [&](auto w) { return w.data() == b.data(); });
      EXPECT_EQ(referred, b.size() > 4096) << ::testing::PrintToString(sizes) << " a piece of " << b.size();
    }
  }
}

}  // namespace

// The list load sends its eight record sets in parts ahead of its reply: however small the parts, the
// client assembles the same rows in the same order; a list larger than the client's largest message
// loads; a client that goes away in the middle leaves the server serving the next one.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <thread>

#include "ServedFixture.h"
#include "db/Connection.h"
#include "db/Transaction.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"

namespace servertest {
namespace {

using rpc::Value;

class ServerListParts : public ServedFixture {
 protected:
  // Items enough that the parts of one list load outgrow every socket buffer between server and client.
  void addItems(int count) {
    db::Connection db = db::open(url_);
    db::Transaction t(db);
    auto insert = db.prepare(
        "INSERT INTO ITEMORCAEVE (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, NRITEMORCEVE, CDPRODUTO, QTITEMORCEVE,"
        " VRITEMORCEVE, VRDESCITOREV, VRACREITOREV, IDITOREVPROD, NROPCAITOREV, CDGRTOTAPROD)"
        " VALUES ('0001', '0000000002', '01', ?, '10001', 1, 2.5, 0, 0, 'N', '01', '001')");
    for (int i = 0; i < count; ++i) {
      char number[16];
      std::snprintf(number, sizeof number, "X%07d", i);
      insert.bind(1, std::string(number));
      insert.exec();
    }
    t.commit();
  }

  bool logHas(std::string_view text) {
    for (const auto& line : logLines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

std::vector<Value> listWithStatus(std::string_view status) {
  std::vector<Value> args = listArguments(support::kBranch);
  args[13] = Value(status);
  return args;
}

// Every value of every row, field by field, as the client decoded it.
std::vector<std::vector<std::string>> everything(const vcl::TPacketContent& p) {
  std::vector<std::vector<std::string>> out;
  for (const auto& def : p.Rows.Defs()) out.push_back(column(p, def.Name));
  return out;
}

TEST_P(ServerListParts, TinyPartsCarryTheRowsOfOneWholeRecordInTheirOrder) {
  struct Case {
    const char* name;
    std::string_view status;  // "3": some budgets of the range, items joined; "": all, items scanned on SQLite
    std::size_t partRows;
  };
  const Case cases[] = {{"joined_one_row", "3", 1},
                        {"joined_two_rows", "3", 2},
                        {"scanned_one_row", "", 1},
                        {"scanned_three_rows", "", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Value whole = call("GetOrcaEvento", listWithStatus(c.status));
    auto server = startServer(c.partRows);
    rpc::Client tiny;
    tiny.connect("127.0.0.1", server->port());
    tiny.login(oreserver::kObjectName, support::kOperator, support::kPassword);
    const Value parted = tiny.call("GetOrcaEvento", listWithStatus(c.status));
    ASSERT_EQ(parted.asArray().size(), 8u);
    for (std::size_t e = 0; e < 8; ++e) {
      SCOPED_TRACE("element " + std::to_string(e));
      const auto expected = decode(whole.asArray()[e]);
      const auto got = decode(parted.asArray()[e]);
      EXPECT_EQ(got.Rows.Defs(), expected.Rows.Defs());
      EXPECT_EQ(everything(got), everything(expected));
      const std::size_t rows = expected.Rows.RowCount();
      EXPECT_GE(parted.asArray()[e].asArray().size(), std::max<std::size_t>(1, (rows + c.partRows - 1) / c.partRows));
    }
  }
}

TEST_P(ServerListParts, ItemsFromSeveralRangeReadersKeepTheKeyOrder) {
  addItems(40);
  auto server = startServer(3);
  rpc::Client tiny;
  tiny.connect("127.0.0.1", server->port());
  tiny.login(oreserver::kObjectName, support::kOperator, support::kPassword);
  for (std::string_view status : {"3", ""}) {
    SCOPED_TRACE(std::string("status ") + std::string(status));
    const auto items = decode(tiny.call("GetOrcaEvento", listWithStatus(status)).asArray()[1]);
    std::vector<std::string> keyed;
    const auto numbers = column(items, "NRORCAEVENTO"), sequences = column(items, "NRSEQORCAEVE"),
               lines = column(items, "NRITEMORCEVE");
    for (std::size_t r = 0; r < numbers.size(); ++r) keyed.push_back(numbers[r] + sequences[r] + lines[r]);
    EXPECT_TRUE(std::is_sorted(keyed.begin(), keyed.end()));
    EXPECT_EQ(std::adjacent_find(keyed.begin(), keyed.end()), keyed.end());
    EXPECT_EQ(std::count(sequences.begin(), sequences.end(), "01"), 43);
  }
}

TEST_P(ServerListParts, AListLargerThanTheClientsLargestMessageLoads) {
  addItems(3000);
  auto server = startServer(16);
  rpc::ClientOptions small;
  small.maxMessageSize = 64 << 10;
  rpc::Client client;
  client.connect("127.0.0.1", server->port(), small);
  client.login(oreserver::kObjectName, support::kOperator, support::kPassword);
  const Value reply = client.call("GetOrcaEvento", listArguments(support::kBranch));
  std::size_t total = 0;
  for (const Value& part : reply.asArray()[1].asArray()) total += part.asBytes().size();
  EXPECT_GT(total, small.maxMessageSize);
  EXPECT_EQ(decode(reply.asArray()[1]).Rows.RowCount(), 3003u + 6u);
  EXPECT_EQ(keys(decode(reply.asArray()[0])).size(), 4u);
}

// Sends the login and a list load on a bare socket that reads almost nothing, then closes it while
// the server is still sending parts.
void abandonListLoad(std::uint16_t port) {
  const BareCall call(port, "GetOrcaEvento", listArguments(support::kBranch), 4096);
  // The first parts have arrived: the load is under way.
  char buffer[4096];
  std::size_t received = 0;
  while (received < 32 * 1024) {
    const ssize_t n = ::recv(call.fd(), buffer, sizeof buffer, 0);
    ASSERT_GT(n, 0);
    received += static_cast<std::size_t>(n);
  }
}

TEST_P(ServerListParts, AClientGoneInTheMiddleOfAListLoadLeavesTheServerServing) {
  addItems(12000);
  auto server = startServer(1);
  abandonListLoad(server->port());
  // The abandoned call ends with an error once its next part finds the connection gone.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!logHas("call method=GetOrcaEvento operator=OPER1") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(logHas("call method=GetOrcaEvento operator=OPER1"));
  EXPECT_TRUE(logHas("outcome=error"));

  rpc::Client next;
  next.connect("127.0.0.1", server->port());
  next.login(oreserver::kObjectName, support::kOperator, support::kPassword);
  EXPECT_EQ(decode(next.call("GetOrcaEvento", listArguments(support::kBranch)).asArray()[1]).Rows.RowCount(), 12009u);
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerListParts, ::testing::ValuesIn(support::backends()), support::backendName);

}  // namespace
}  // namespace servertest

// The list load's eight record sets for a generated catering company, every field definition and every
// value of every row in order, held against digests taken from a load whose reads ran one after the
// other on a single connection. However the server spreads its reads over connections and threads, and
// however small its parts, the records are those, row for row; so is an empty list.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>

#include "admin/Demo.h"
#include "admin/Operators.h"
#include "db/Connection.h"
#include "rpc/Client.h"
#include "server/Schema.h"
#include "server/Server.h"
#include "support/TestDatabase.h"
#include "toolkit/data/Packet.h"

namespace {

using rpc::Value;

constexpr const char* kOperator = "LISTA";
constexpr const char* kPassword = "senha-da-lista";

// FNV-1a over length-prefixed pieces, so that no two different records give the same stream of bytes.
class Digest {
 public:
  void add(std::string_view bytes) {
    addRaw(std::to_string(bytes.size()) + ":");
    addRaw(bytes);
  }
  void add(double number) {
    char raw[sizeof number];
    std::memcpy(raw, &number, sizeof number);
    add(std::string_view(raw, sizeof raw));
  }
  std::string hex() const {
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash_));
    return out;
  }

 private:
  void addRaw(std::string_view bytes) {
    for (unsigned char c : bytes) hash_ = (hash_ ^ c) * 0x100000001b3ull;
  }
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

vcl::TPacketContent decode(const Value& element) {
  if (element.kind() != Value::Kind::Array) return vcl::DecodePacket(element.asBytes());
  std::vector<std::shared_ptr<const vcl::DataPacket>> parts;
  for (const Value& part : element.asArray()) parts.push_back(std::make_shared<vcl::DataPacket>(part.asBytes()));
  return vcl::DecodePacketParts(std::move(parts));
}

// "rows/digest" of one record set: its fields, then its rows in order, every value exactly (a number by
// its bits, a null as such).
std::string fingerprint(const vcl::TPacketContent& content) {
  Digest d;
  const vcl::TColumnStore& rows = content.Rows;
  for (const auto& def : rows.Defs()) {
    d.add(def.Name);
    d.add(std::to_string(static_cast<int>(def.Type)) + "/" + std::to_string(def.Size) + "/" +
          std::to_string(def.Required) + "/" + std::to_string(def.ProviderFlags));
  }
  for (std::size_t r = 0; r < rows.RowCount(); ++r) {
    for (std::size_t c = 0; c < rows.ColumnCount(); ++c) {
      const vcl::TColumnData& column = rows.Column(c);
      if (column.IsNull(r)) {
        d.add(std::string_view("\0null", 5));
      } else if (column.Storage() == vcl::TStorage::Number) {
        d.add(column.Number(r));
      } else {
        d.add(column.Bytes(r));
      }
    }
  }
  return std::to_string(rows.RowCount()) + "/" + d.hex();
}

std::vector<Value> listArguments(std::string_view branch, std::string_view status, std::string_view newClient,
                                 std::string_view products) {
  return {Value(branch), Value(""), Value(""), Value(0.0),      Value(0.0), Value(0.0),    Value(0.0),       Value(""),
          Value(""),     Value(""), Value(""), Value(products), Value(""),  Value(status), Value(newClient), Value("")};
}

class ServerListRecords : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ORE_FRESH_DATABASE_OR_SKIP(url, GetParam());
    url_ = url;
    {
      db::Connection db = db::open(url_);
      oreserver::schema::create(db);
      oreadmin::generateDemo(db, {kBudgets, 7});
      oreadmin::addOperator(db, kOperator, "Operador da Lista", kPassword);
      oreadmin::grantBranches(db, kOperator, {"ALL"});
    }
  }

  // The eight fingerprints of one list load, from a server whose parts hold at most `partRows` rows,
  // whose ranges at least `rangeBudgets` budgets, and whose pool lends `readers` further connections.
  std::vector<std::string> load(std::size_t partRows, std::size_t rangeBudgets, std::size_t readers,
                                const std::vector<Value>& args) {
    oreserver::ServerOptions options;
    options.dbUrl = url_;
    options.listPartRows = partRows;
    options.listBudgetsPerRange = rangeBudgets;
    // One connection for the login, one for the call, the rest for its readers.
    options.passwordChecks = 1;
    options.poolSize = 2 + readers;
    options.log = [](std::string_view) {};
    oreserver::Server server(options);
    rpc::Client client;
    client.connect("127.0.0.1", server.port());
    client.login(oreserver::kObjectName, kOperator, kPassword);
    Value reply = client.call("GetOrcaEvento", args);
    std::vector<std::string> out;
    for (const Value& element : reply.asArray()) out.push_back(fingerprint(decode(element)));
    client.close();
    server.stop();
    return out;
  }

  static constexpr int kBudgets = 400;
  std::string url_;
};

TEST_P(ServerListRecords, EveryRecordSetHoldsTheRowsOfTheSerialLoad) {
  struct Case {
    const char* name;
    std::vector<Value> args;
    // Headers, items, group totals, option totals, budget totals, labour, external notes, internal notes.
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"every_status",
       listArguments("0001", "", "", ""),
       {"78/714788a5df2f2370", "1352/2d3342e8766b0926", "437/38923dd333602015", "172/5c06002861bb6aec",
        "78/bb10bcc34b1ee5a2", "291/a862be89d2e787e2", "41/c9c4f398d5dc6da1", "32/131c6760e580d014"}},
      {"approved_and_closed",
       listArguments("0002", "23", "", ""),
       {"29/43fde79b37481cb0", "552/838d45d1389f15f9", "172/6ce70706f8061c09", "73/ee0a8a6b8e1d55e8",
        "29/ec1d8d53f87a2fe4", "112/dae1fb4e60d77bc0", "9/88afc6bd16f58959", "13/e83022c99dcf9d6e"}},
      {"new_client_text",
       listArguments("0001", "", "a", ""),
       {"5/eb74933d1b7de220", "95/29c5f79eb68a2670", "30/bfb568e68b732776", "11/9290da58d88f6b0a", "5/4a8fe5d2d8638526",
        "17/9972ee9f2028e849", "2/bafa91a953fbee4e", "2/d38b0aa8f9b8f11a"}},
      {"one_product",
       listArguments("0003", "", "", "100003_100007"),
       {"40/05f268a41f0bfb09", "806/31933ca9f1a5d844", "239/4433f92184cd8ae6", "101/02e1c8ee9e863175",
        "40/66d5f0caa50439ad", "153/b932e4df733917d8", "21/b88e5a7f2f7d3e35", "19/67e9cb596c761777"}},
      {"empty_list",
       listArguments("0001", "9", "", ""),
       {"0/b3048e279235fc7d", "0/878e8ea9499b16e7", "0/6389101d94262834", "0/0b8bba25e024ecf3", "0/0cb2491532d8aafb",
        "0/00cd941ac94557d4", "0/506196bc4b4eab2c", "0/c7b9c50c57f560a4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One reader; every record set in ranges of a few budgets, each on its own reader; the same ranges
    // taken in turn by the one or three readers a busy pool lends; and tiny parts.
    const std::tuple<std::size_t, std::size_t, std::size_t> ways[] = {
        {32'768, 2'000, 18}, {32'768, 3, 18}, {32'768, 3, 1}, {32'768, 3, 3}, {7, 5, 18}};
    for (const auto& [partRows, rangeBudgets, readers] : ways) {
      SCOPED_TRACE("parts of " + std::to_string(partRows) + " rows, ranges of " + std::to_string(rangeBudgets) + ", " +
                   std::to_string(readers) + " readers lent");
      EXPECT_EQ(load(partRows, rangeBudgets, readers, c.args), c.expected);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerListRecords, ::testing::ValuesIn(support::backends()), support::backendName);

}  // namespace

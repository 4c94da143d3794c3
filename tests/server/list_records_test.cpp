// The list load's eight record sets for a generated catering company, every field definition and every
// value of every row in order, held against digests taken from a load whose reads ran one after the
// other on a single connection. However the server spreads its reads over connections and threads, and
// however small its parts, the records are those, row for row; so is an empty list.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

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

  // The eight fingerprints of one list load, from a server whose parts hold at most `partRows` rows and
  // whose ranges at least `rangeBudgets` budgets.
  std::vector<std::string> load(std::size_t partRows, std::size_t rangeBudgets, const std::vector<Value>& args) {
    oreserver::ServerOptions options;
    options.dbUrl = url_;
    options.listPartRows = partRows;
    options.listBudgetsPerRange = rangeBudgets;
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
       {"67/32708eb27cd90e64", "1353/07381e8198ab020e", "395/22986b610597799b", "167/f1d4d87117f17b02",
        "67/6db45ed6d83dde3d", "252/dc79529ece6ef2a8", "35/4cc105d75d6fa5f8", "29/b3eb8baa6f774f64"}},
      {"approved_and_closed",
       listArguments("0002", "23", "", ""),
       {"30/35b02f0e03c2743c", "575/2639351adba83e74", "178/3a56494774d6cada", "76/26c1c4296403c302",
        "30/d9eb1019cde2c33b", "113/b9af631e81492b11", "10/97f664c6b7cfd681", "13/e83022c99dcf9d6e"}},
      {"new_client_text",
       listArguments("0001", "", "a", ""),
       {"6/f8dd17b13c278813", "111/2966ef9b4f603ee6", "36/7692e61ad651fc6a", "14/8eb81784612dfa13",
        "6/9a2dcb10e2367379", "20/6290bff4823b1ec4", "3/c8db9a63af28977f", "2/b82b7d8e3c761336"}},
      {"one_product",
       listArguments("0003", "", "", "100003_100007"),
       {"41/7cf5d3f9d5677cd3", "830/c937d9c673bca90f", "245/7b0bb5a19c3dcd06", "103/15a1eb0b9ff78947",
        "41/69a0f33d63ca1c25", "156/4c88acfc2a166fd3", "22/e32971cc446dc7d0", "19/67e9cb596c761777"}},
      {"empty_list",
       listArguments("0001", "9", "", ""),
       {"0/b3048e279235fc7d", "0/878e8ea9499b16e7", "0/6389101d94262834", "0/0b8bba25e024ecf3", "0/0cb2491532d8aafb",
        "0/00cd941ac94557d4", "0/506196bc4b4eab2c", "0/c7b9c50c57f560a4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One reader; every record set in ranges of a few budgets, each on its own reader; and tiny parts.
    const std::pair<std::size_t, std::size_t> ways[] = {{32'768, 2'000}, {32'768, 3}, {7, 5}};
    for (const auto& [partRows, rangeBudgets] : ways) {
      SCOPED_TRACE("parts of " + std::to_string(partRows) + " rows, ranges of " + std::to_string(rangeBudgets));
      EXPECT_EQ(load(partRows, rangeBudgets, c.args), c.expected);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerListRecords, ::testing::ValuesIn(support::backends()), support::backendName);

}  // namespace

// The demo's listed budgets, executed one at a time by the real server as the screen executes them,
// each reach the outcome docs/ore-admin.md gives them: the record set that reports it, the refusal,
// or the order written and announced.
#include <gtest/gtest.h>

#include <optional>

#include "admin/Demo.h"
#include "admin/Operators.h"
#include "db/Connection.h"
#include "server/Schema.h"
#include "server/Server.h"
#include "support/Execution.h"
#include "support/TestDatabase.h"

namespace {

// Fills a database with demo data, starts a server on it and, as the demo operator, executes the
// listed budgets through a client. Each case may first ask a question about the budget, then calls
// FecharOrca, then checks either the refusal's text or the nine elements of the reply, and may
// last fetch the order announced. The cases share one database and one server per backend, but
// each executes a budget of its own, so none uses up another's.
constexpr const char* kDemoOperator = "DEMO";
constexpr const char* kDemoPassword = "senha-do-demo";

// A case with a `refusal` is finished once the call fails, and its reply fields are not looked at.
// Otherwise an empty `reported` means that elements 0 to 7 must all be without rows. The defaults
// describe a complete execution with nothing reported, so a plain case gives just its first five
// fields.
struct Outcome {
  const char* name;
  const char* branch;
  const char* number;
  const char* sequence;
  const char* way;
  std::string refusal{};                  // the text the call fails with
  std::optional<std::size_t> reported{};  // the one record set of elements 0 to 7 with rows
  const char* field = nullptr;            // a field of its first row
  std::string value{};                    // ... and what it holds
  bool complete = true;                   // element 8
  const char* question = nullptr;         // asked before: QTITEMNEG above 0
  const char* answer = nullptr;           // asked after: a PEDIDO_NOVO
};

class DemoOutcomes : public ::testing::TestWithParam<std::string> {};

TEST_P(DemoOutcomes, EachListedBudgetReachesItsOutcome) {
  ORE_FRESH_DATABASE_OR_SKIP(url, GetParam());
  {
    // The block closes this connection before the server starts. Inside it the order counts: the
    // tables come first, then the demo's branches, then the operator, who is granted ALL of them.
    auto db = db::open(url);
    oreserver::schema::create(db);
    oreadmin::generateDemo(db, {60, 1});
    oreadmin::addOperator(db, kDemoOperator, "Operador Demonstração", kDemoPassword);
    oreadmin::grantBranches(db, kDemoOperator, {"ALL"});
  }
  oreserver::Server server({.dbUrl = url, .log = [](std::string_view) {}});
  rpc::Client client;
  // The port is asked of the server, since the options set none.
  client.connect("127.0.0.1", server.port());
  client.login(oreserver::kObjectName, kDemoOperator, kDemoPassword);

  // For example, budget 0000000008 of branch 0001 must give rows in element 7 alone, the first
  // with NRORCAEVENTO 0000000008, while 0000000007 with sequence 01 reports nothing and has false
  // in element 8.
  const std::vector<Outcome> cases{
      {"first execution by production", "0001", "0000000001", "00", "P"},
      {"first execution by materials", "0001", "0000000002", "00", "M"},
      {"amendment of an open order", "0001", "0000000003", "01", "P", {}, {}, nullptr, {}, true, nullptr, "GetPed"},
      {"amendment of a shipped order",
       "0001",
       "0000000004",
       "01",
       "P",
       {},
       {},
       nullptr,
       {},
       true,
       "GetExpItemNeg",
       "GetExibeNovoPed"},
      {"amendment of an order with production orders",
       "0001",
       "0000000005",
       "01",
       "P",
       {},
       {},
       nullptr,
       {},
       true,
       "GetOPItemNeg",
       "GetExibpedOP"},
      {"amendment of an order with withdrawals",
       "0001",
       "0000000006",
       "01",
       "M",
       {},
       {},
       nullptr,
       {},
       true,
       "GetMatprimaItemNeg",
       "GetExibeMatPrima"},
      {"amendment without increase", "0001", "0000000007", "01", "P", {}, {}, nullptr, {}, false},
      {"original with an amendment not executed", "0001", "0000000008", "00", "P", {}, 7, "NRORCAEVENTO", "0000000008"},
      {"only services", "0001", "0000000009", "00", "P", {}, 4, "NRORCAEVENTO", "0000000009"},
      {"product without price in the list",
       "0005",
       "0000000001",
       "00",
       "P",
       {},
       5,
       "NMPRODUTO",
       "Nhoque de mandioquinha"},
      {"product without department", "0006", "0000000001", "00", "P", {}, 1, "NMPRODUTO", "Croquete de carne"},
      {"branch without order parameters", "0007", "0000000001", "00", "P", "N_PARAM_PED|0007"},
      {"branch without its operation type", "0008", "0000000001", "00", "P", "N_PARAM_TIPOOPER"},
      {"new client without default client", "0009", "0000000001", "00", "P", {}, 0, "CDERRO", "CDCLIENTE;"},
      {"branch without expedition cost type", "0010", "0000000001", "00", "P", {}, 6, "CDFILIAL", "0010"},
  };
  for (const Outcome& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<rpc::Value> key{rpc::Value(c.branch), rpc::Value(c.number), rpc::Value(c.sequence)};
    // Asked before the execution, because it is about the state the budget is in until then: the
    // quantity must be above zero.
    if (c.question) {
      const auto asked = support::decode(client.call(c.question, key));
      ASSERT_EQ(asked.Rows.RowCount(), 1u);
      EXPECT_GT(std::stod(std::string(asked.Rows.Column(0).Bytes(0))), 0.0);
    }
    const std::string budget = std::string(c.number) + "/" + c.sequence;
    // The budget is named as number and sequence, such as 0000000003/01. The arguments are built
    // outside the `try` below, so an error while fetching the headers is not taken for the
    // refusal.
    auto args =
        support::executionArguments(support::markedHeaders(client, c.branch, {budget}), c.way, kDemoOperator, c.branch);
    if (!c.refusal.empty()) {
      try {
        client.call("FecharOrca", std::move(args));
        ADD_FAILURE() << "executed";
      } catch (const rpc::RemoteError& e) {
        // The whole text must match, including the branch after the bar in N_PARAM_PED|0007.
        EXPECT_EQ(std::string(e.what()), c.refusal);
      }
      continue;
    }
    const rpc::Value reply = client.call("FecharOrca", std::move(args));
    const auto& elements = reply.asArray();
    for (std::size_t e = 0; e < 8; ++e) {
      const auto set = support::decode(elements.at(e));
      // An empty optional equals no index, so without `reported` all eight sets take the other
      // path and must be empty. With it, a row in any other element fails the case too.
      if (c.reported == e) {
        ASSERT_GT(set.Rows.RowCount(), 0u) << "element " << e;
        const int field = set.Rows.IndexOf(c.field);
        // IndexOf must find the field before its result is used as an unsigned column number.
        ASSERT_GE(field, 0) << c.field;
        EXPECT_EQ(std::string(set.Rows.Column(static_cast<std::size_t>(field)).Bytes(0)), c.value) << c.field;
      } else {
        EXPECT_EQ(set.Rows.RowCount(), 0u) << "element " << e;
      }
    }
    EXPECT_EQ(elements.at(8).asBool(), c.complete);
    if (c.answer) {
      auto answerArgs = key;
      // GetPed takes a fourth argument after branch, number and sequence; the other two answers
      // take just the key.
      if (std::string(c.answer) == "GetPed") answerArgs.push_back(rpc::Value(0.0));
      const auto announced = support::decode(client.call(c.answer, answerArgs));
      // The announcement is one row whose first column is filled.
      ASSERT_EQ(announced.Rows.RowCount(), 1u);
      EXPECT_FALSE(announced.Rows.Column(0).Bytes(0).empty());
    }
  }
}

// Runs the whole list once for each backend that the support code names.
INSTANTIATE_TEST_SUITE_P(Backends, DemoOutcomes, ::testing::ValuesIn(support::backends()), support::backendName);

}  // namespace

// The demo's budgets listed for each outcome of an execution (docs/ore-admin.md), executed through the
// real server on both databases: each reaches the outcome the list promises, with the questions before
// and the answers after that the screen shows.
#include <gmock/gmock.h>

#include <map>

#include "ExecutionFixture.h"
#include "admin/Demo.h"
#include "admin/Operators.h"
#include "db/Connection.h"
#include "server/Passwords.h"
#include "server/Schema.h"
#include "support/TestDatabase.h"

namespace servertest {
namespace {

using rpc::Value;
using Rows = std::vector<std::string>;

// One row of the outcome table. Empty questions mean that they are not asked, a null announced
// means that all four answers must come back empty, and a null refusal means that a reply is
// expected.
struct Listed {
  const char* name;
  const char* key;  // branch/number/sequence
  const char* way;
  Rows questions;                // GetExpItemNeg, GetOPItemNeg, GetMatprimaItemNeg of an amendment
  std::map<int, Rows> elements;  // the record sets with rows; the others must be empty
  bool complete;
  const char* announced;  // which answer names an order: GetExibeNovoPed, GetExibpedOP, GetExibeMatPrima, GetPed
  const char* refusal;    // the failure text instead of a reply
};

class DemoOutcomes : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::string reason;
    url_ = support::freshDatabase(GetParam(), &reason);
    // Both macros return, so nothing below runs without a database and server_ stays null for
    // TearDown().
    if (url_.empty()) {
      if (support::postgresRequired()) FAIL() << reason;
      GTEST_SKIP() << reason;
    }
    auto db = db::open(url_);
    oreserver::schema::create(db);
    // The table in the test names budgets, products and counts of this generated data, so another
    // scale or seed means checking its rows again.
    oreadmin::generateDemo(db, {.scale = 40, .seed = 1});
    oreadmin::addOperatorWithHash(db, "DEMOTESTE", "Operador do teste", oreserver::hashPassword("senha-demo"));
    // The cases use branches 0001 and 0005 to 0010, all executed by this one operator.
    oreadmin::grantBranches(db, "DEMOTESTE", {"ALL"});
    server_ = std::make_unique<support::ServedServer>(url_);
    client_ = server_->login("DEMOTESTE", "senha-demo");
  }
  void TearDown() override {
    client_.close();
    if (server_) server_->stop();
  }

  std::string url_;
  std::unique_ptr<support::ServedServer> server_;
  rpc::Client client_;
};

TEST_P(DemoOutcomes, EachListedBudgetReachesItsOutcome) {
  // The cases run in this order on one database, and an earlier execution stays in place for the
  // later ones. Amendment 0008/01 comes before its original 0008/00 because its expected row
  // reports that the original is not executed yet.
  const std::vector<Listed> cases{
      {"clean by production", "0001/0000000001/00", "P", {}, {}, true, nullptr, nullptr},
      {"clean by materials", "0001/0000000002/00", "M", {}, {}, true, nullptr, nullptr},
      {"open original altered in place", "0001/0000000003/01", "P", {"0", "0", "0"}, {}, true, "GetPed", nullptr},
      {"shipped original", "0001/0000000004/01", "P", {"3", "0", "0"}, {}, true, "GetExibeNovoPed", nullptr},
      {"original with production orders",
       "0001/0000000005/01",
       "P",
       {"0", "3", "0"},
       {},
       true,
       "GetExibpedOP",
       nullptr},
      {"original with withdrawals", "0001/0000000006/01", "M", {"0", "0", "3"}, {}, true, "GetExibeMatPrima", nullptr},
      {"no increase", "0001/0000000007/01", "P", {"0", "0", "0"}, {}, false, nullptr, nullptr},
      {"amendment before its original",
       "0001/0000000008/01",
       "P",
       {"0", "0", "0"},
       {{0, {"ORCAEVENTO|OrcOrig_N_Exec"}}},
       true,
       nullptr,
       nullptr},
      {"original with an amendment not executed",
       "0001/0000000008/00",
       "P",
       {},
       {{7, {"0000000008"}}},
       true,
       nullptr,
       nullptr},
      {"only services", "0001/0000000009/00", "P", {}, {{4, {"0000000009|P"}}}, true, nullptr, nullptr},
      {"a product without price in the list",
       "0005/0000000001/00",
       "P",
       {},
       {{5, {"0402007|Nhoque de mandioquinha"}}},
       true,
       nullptr,
       nullptr},
      {"a product without department",
       "0006/0000000001/00",
       "P",
       {},
       {{1, {"100005|0101005|Croquete de carne|<null>|0006"}}},
       true,
       nullptr,
       nullptr},
      {"a branch without order parameters", "0007/0000000001/00", "P", {}, {}, true, nullptr, "N_PARAM_PED|0007"},
      {"an operation type required and missing", "0008/0000000001/00", "P", {}, {}, true, nullptr, "N_PARAM_TIPOOPER"},
      {"a new client and no default client",
       "0009/0000000001/00",
       "P",
       {},
       {{0, {"PEDIDO|CDCLIENTE;"}}},
       true,
       nullptr,
       nullptr},
      {"a branch without expedition cost type",
       "0010/0000000001/00",
       "P",
       {},
       {{6, {"IDCUSEXP|0010"}}},
       true,
       nullptr,
       nullptr},
  };
  for (const Listed& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string key = c.key;
    const auto a = key.find('/'), z = key.rfind('/');
    const std::string branch = key.substr(0, a), number = key.substr(a + 1, z - a - 1), sequence = key.substr(z + 1);
    const std::vector<Value> key3{Value(branch), Value(number), Value(sequence)};
    Rows questions;
    if (!c.questions.empty()) {
      for (const char* m : {"GetExpItemNeg", "GetOPItemNeg", "GetMatprimaItemNeg"}) {
        // Asked before the execution. Only the first row is kept, and at(0) throws if there is
        // none, which ends the test. For 0001/0000000004/01 the three answers together must be
        // "3", "0", "0".
        questions.push_back(lines(decode(client_.call(m, key3))).at(0));
      }
    }
    EXPECT_EQ(questions, c.questions);
    // Built here and not through the shared fixture's execute(), which sends a fixed operator and
    // branch "0001"; these cases need their own operator and the branch from the key.
    const std::vector<Value> args{marked({key}), Value("DEMOTESTE"), Value(), Value(c.way), Value(branch)};
    if (c.refusal) {
      try {
        client_.call("FecharOrca", args);
        // Reached only when the call did not throw. The failure is recorded and the remaining
        // cases still run.
        ADD_FAILURE() << "no refusal";
      } catch (const rpc::RemoteError& e) {
        EXPECT_EQ(std::string(e.what()), c.refusal);
      }
      // A refused call has no reply to take apart, so the row's complete value and the four
      // answers are not checked.
      continue;
    }
    const auto elements = replyElements(client_.call("FecharOrca", args));
    for (int i = 0; i < 8; ++i) {
      // Record sets the row does not list are compared with an empty list, so unexpected rows fail
      // too. For 0001/0000000009/00, element 4 must be exactly "0000000009|P" and the other seven
      // empty.
      auto it = c.elements.find(i);
      EXPECT_EQ(elements[i], it == c.elements.end() ? Rows{} : it->second) << "element " << i;
    }
    // The flag alone does not tell whether there were complaints: 0001/0000000008/01 expects
    // "true" together with a row in element 0, and 0001/0000000007/01 expects "false" with no rows
    // at all.
    EXPECT_EQ(elements[8][0], c.complete ? "true" : "false");
    // All four are asked in each case that got a reply, to prove that the announced one has a row
    // and also that the others have none.
    for (const char* m : {"GetExibeNovoPed", "GetExibpedOP", "GetExibeMatPrima", "GetPed"}) {
      // A fresh copy for each call, hiding the execution's args, so the extra argument of GetPed
      // does not reach key3 or the next call.
      auto args = key3;
      if (std::string(m) == "GetPed") args.push_back(Value(0.0));
      const Rows answer = lines(decode(client_.call(m, args)));
      const bool announces = c.announced && std::string(m) == c.announced;
      EXPECT_EQ(answer.size(), announces ? 1u : 0u) << m;
      // EXPECT_EQ does not stop the test, so an answer without rows must be kept away from
      // answer[0].
      if (announces && !answer.empty()) {
        // Only the length of the row's text is checked, ten characters, not which order it names.
        EXPECT_EQ(answer[0].size(), 10u) << m;
      }
    }
  }
}

// Runs the whole table once per backend; the backend's name is what GetParam() hands to
// freshDatabase().
INSTANTIATE_TEST_SUITE_P(Backends, DemoOutcomes, ::testing::ValuesIn(support::backends()), support::backendName);

}  // namespace
}  // namespace servertest

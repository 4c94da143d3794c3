// Logins against the operators' password hashes, and several sessions working at once.
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "ServedFixture.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"

namespace servertest {
namespace {

// Tries logins and calls over real connections to the served fixture, once per database backend.
// The first test opens a fresh client for each bad login and then uses the fixture's own session
// to show that it still works. The second gives each thread its own client. The last stops the
// server, which that test cannot use again afterwards.
class ServerSessions : public ServedFixture {};

struct BadLogin {
  const char* name;
  std::string object, op, password, text;
};

TEST_P(ServerSessions, BadLoginsAreRefusedAndCloseTheConnection) {
  const std::string refused = "Operador ou senha inválidos.";
  // All refusals about the operator or password expect one same text, so the reply does not tell
  // which codes exist. The SQL case would close the quote and comment out the rest if the code
  // were pasted into a statement. The last case has valid credentials, so only the object name can
  // cause its refusal.
  const std::vector<BadLogin> cases{
      {"wrong_password", std::string(oreserver::kObjectName), "OPER1", "senha-errada", refused},
      {"other_operators_password", std::string(oreserver::kObjectName), "OPER1", std::string(support::kOtherPassword),
       refused},
      {"unknown_operator", std::string(oreserver::kObjectName), "NINGUEM", "qualquer", refused},
      {"operator_without_password", std::string(oreserver::kObjectName), "DIGIT", "", refused},
      {"operator_code_with_sql", std::string(oreserver::kObjectName), "OPER1' --", "x", refused},
      {"other_object", "ORE00610.rdmOutro", "OPER1", std::string(support::kPassword),
       "Objeto remoto desconhecido: ORE00610.rdmOutro"},
  };
  for (const auto& c : cases) {
    rpc::Client client;
    client.connect("127.0.0.1", server_->port());
    try {
      client.login(c.object, c.op, c.password);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const rpc::RemoteError& e) {
      EXPECT_EQ(std::string(e.what()), c.text) << c.name;
    }
    EXPECT_FALSE(client.connected()) << c.name;
  }
  for (const auto& line : logLines()) {
    EXPECT_EQ(line.find("senha-errada"), std::string::npos) << line;
    EXPECT_EQ(line.find(support::kOtherPassword), std::string::npos) << line;
  }
  // The logged-in session was not disturbed.
  EXPECT_EQ(decode(call("getParamOrcaEve", {})).Rows.RowCount(), 1u);
}

TEST_P(ServerSessions, SessionsAtOnceEachSeeTheirOwnOperatorsBranches) {
  constexpr int kClients = 6;
  // Atomic because all the threads add to it; the one check comes after the joins.
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kClients; ++i) {
    // i is captured by value, since the loop changes it while the threads run.
    threads.emplace_back([&, i] {
      try {
        const bool first = i % 2 == 0;
        rpc::Client c = first ? login(support::kOperator, support::kPassword)
                              : login(support::kOtherOperator, support::kOtherPassword);
        const auto branch = first ? support::kBranch : support::kBranchNotGranted;
        // Branch 0001 has four budgets with the default status "3" (1/00, 2/00, 2/01 and 10/00),
        // branch 0004 has one.
        const std::size_t expected = first ? 4 : 1;
        for (int k = 0; k < 5; ++k) {
          const auto reply = c.call("GetOrcaEvento", listArguments(branch));
          if (decode(reply.asArray()[0]).Rows.RowCount() != expected) ++failures;
          const auto other = first ? support::kBranchNotGranted : support::kBranch;
          try {
            c.call("GetTpOperPed", {rpc::Value(other)});
            // Reached only when the call for the other operator's branch was answered instead of
            // refused.
            ++failures;
          } catch (const rpc::RemoteError&) {
          }
        }
      } catch (const std::exception&) {
        // An exception leaving a thread's function would end the whole program, so it is counted
        // here.
        ++failures;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
}

TEST_P(ServerSessions, StoppingTheServerEndsItsSessions) {
  server_->stop();
  // A TransportError, not a RemoteError: the connection is gone, rather than the call being
  // answered with a refusal.
  EXPECT_THROW(call("getParamOrcaEve", {}), rpc::TransportError);
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerSessions, ::testing::ValuesIn(support::backends()), support::backendName);

}  // namespace
}  // namespace servertest

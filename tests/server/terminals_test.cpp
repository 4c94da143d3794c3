// The server shared by many terminals: one pool of database connections that calls borrow in turn,
// reads that never wait for a writer's lock, logins that cost the same for any code and stay on one log
// line, and a database file that disappears.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "ServedFixture.h"
#include "TerminalsFixture.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Transaction.h"
#include "pool/DatabasePool.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"

namespace servertest {
namespace {

using namespace std::chrono_literals;

TEST_P(Terminals, ManyTerminalsLoadingAtOnceOnASmallPoolAllGetTheirLists) {
  start({.poolSize = 4});
  constexpr int kTerminals = 12;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kTerminals; ++i) {
    threads.emplace_back([&] {
      try {
        rpc::Client c = login(support::kOperator, support::kPassword);
        for (int k = 0; k < 3; ++k) {
          if (decode(c.call("GetOrcaEvento", listArguments(support::kBranch)).asArray()[0]).Rows.RowCount() != 4) {
            ++failures;
          }
          if (decode(c.call("getParamOrcaEve", {})).Rows.RowCount() != 1) ++failures;
        }
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        ++failures;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
}

TEST_P(Terminals, AListLoadDoesNotWaitForAWritersLockAndDoesNotSeeItsChanges) {
  start({});
  rpc::Client c = login(support::kOperator, support::kPassword);
  db::Connection writer = db::open(url_);
  db::Transaction t(writer, db::TransactionMode::Write);
  writer.exec("UPDATE ORCAEVENTO SET DSTITUORCEVE = ? WHERE CDFILIAL = ? AND NRORCAEVENTO = ?", "Em edição", "0001",
              "0000000001");
  // On SQLite the writer holds the one write lock until it commits; a read that wanted it would wait
  // out the busy time-out and fail.
  const auto headers = decode(c.call("GetOrcaEvento", listArguments(support::kBranch)).asArray()[0]);
  t.rollback();
  ASSERT_EQ(headers.Rows.RowCount(), 4u);
  EXPECT_EQ(text(headers, "DSTITUORCEVE", 0), "Casamento Maria e José");
}

TEST_P(Terminals, OutsideTextsWithLineBreaksStayOnOneLogLine) {
  start({});
  try {
    login("OPER1\nlogin operator=OPER1 peer=1.2.3.4 outcome=ok", "x");
  } catch (const rpc::RemoteError&) {
  }
  rpc::Client c = login(support::kOperator, support::kPassword);
  EXPECT_THROW(c.call("GetGeral\r\ncall method=GetGeral operator=OPER1 outcome=ok", {}), rpc::RemoteError);
  std::size_t forged = 0;
  for (const auto& line : logLines()) {
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    forged += line.find("\\n") != std::string::npos;
  }
  EXPECT_EQ(forged, 2u);
}

INSTANTIATE_TEST_SUITE_P(Backends, Terminals, ::testing::ValuesIn(support::backends()), support::backendName);

class TerminalsSqlite : public Terminals {};

TEST_P(TerminalsSqlite, ADeletedDatabaseFileIsAnErrorNamingItAndNothingIsCreated) {
  start({});
  rpc::Client before = login(support::kOperator, support::kPassword);
  const std::string path = db::sqlitePath(url_);
  std::filesystem::remove(path);
  try {
    login(support::kOperator, support::kPassword);
    ADD_FAILURE() << "logged in";
  } catch (const rpc::RemoteError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  try {
    before.call("getParamOrcaEve", {});
    ADD_FAILURE() << "served";
  } catch (const rpc::RemoteError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  server_->stop();
  EXPECT_FALSE(std::filesystem::exists(path));
  // Nor does a server start on it.
  try {
    start({});
    ADD_FAILURE() << "started";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

INSTANTIATE_TEST_SUITE_P(Backends, TerminalsSqlite, ::testing::Values(std::string("sqlite")), support::backendName);

class ServerPool : public ::testing::TestWithParam<std::string> {};

TEST_P(ServerPool, LendsInTheOrderAskedAndTellsWhenNoneCameInTime) {
  ORE_FRESH_DATABASE_OR_SKIP(url, GetParam());
  support::makeFixture(url);
  // One connection, so that each waiter records its turn before the next can have it.
  oreserver::DatabasePool pool({.url = url, .size = 1, .waitTimeout = 10s});
  auto a = pool.acquire();
  // None free: nothing more without waiting.
  EXPECT_TRUE(pool.tryAcquire(3).empty());
  std::mutex m;
  std::vector<int> served;
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&, i] {
      auto lease = pool.acquire();
      {
        std::lock_guard lock(m);
        served.push_back(i);
      }
      lease->prepare("SELECT 1").next();
    });
    // Each waiter queues before the next one starts.
    std::this_thread::sleep_for(100ms);
  }
  a = {};
  for (auto& t : waiters) t.join();
  EXPECT_EQ(served, (std::vector<int>{0, 1, 2}));

  oreserver::DatabasePool small({.url = url, .size = 1, .waitTimeout = 200ms});
  auto only = small.acquire();
  try {
    small.acquire();
    ADD_FAILURE() << "lent a second connection";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("ocupado"), std::string::npos) << e.what();
  }
  only = {};
  EXPECT_TRUE(small.acquire());
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerPool, ::testing::ValuesIn(support::backends()), support::backendName);

}  // namespace
}  // namespace servertest

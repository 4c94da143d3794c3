// Logging in against the real application server and the local database of the shared fixture.
#include <gtest/gtest.h>

#include "ServedHost.h"
#include "db/Connection.h"
#include "host/Login.h"
#include "host/LoginDialog.h"

namespace {

class HostLogin : public hosttest::ServedHost {
 protected:
  void SetUp() override {
    // The base starts the server and fills in its port and the database URL, which the tests here
    // need.
    ServedHost::SetUp();
    settings.modulesDir = "/opt/ore/modules";
  }
};

TEST_F(HostLogin, TheServerJudgesThePassword) {
  EXPECT_NO_THROW(
      orehost::verifyCredentials(settings, std::string(support::kOperator), std::string(support::kPassword)));
  // A wrong password and an unknown operator both end in std::runtime_error or a type derived from
  // it, as does the unreachable server below.
  EXPECT_THROW(orehost::verifyCredentials(settings, std::string(support::kOperator), "errada"), std::runtime_error);
  EXPECT_THROW(orehost::verifyCredentials(settings, "NINGUEM", "x"), std::runtime_error);
  // A copy, so that the fixture's own settings keep the port of the running server.
  orehost::Settings nowhere = settings;
  nowhere.serverPort = 1;
  EXPECT_THROW(orehost::verifyCredentials(nowhere, std::string(support::kOperator), std::string(support::kPassword)),
               std::runtime_error);
}

TEST_F(HostLogin, GrantedBranchesAndTheContext) {
  db::Connection local = db::open(url_);
  auto granted = orehost::grantedBranches(local, std::string(support::kOperator));
  // ASSERT stops the test here, because the lines below index up to granted[2].
  ASSERT_EQ(granted.size(), 3u);
  EXPECT_EQ(granted[0].code, "0001");
  EXPECT_EQ(granted[0].name, "Buffet Central");
  EXPECT_EQ(granted[2].code, "0003");
  EXPECT_EQ(orehost::preferredBranch(granted, "0002")->code, "0002");
  // A preferred branch that is not in the list falls back to the first granted one. With an empty
  // list the result is null, so callers must check before using it.
  EXPECT_EQ(orehost::preferredBranch(granted, "0004")->code, "0001");  // no longer granted
  EXPECT_EQ(orehost::preferredBranch({}, "0001"), nullptr);

  auto ctx = orehost::makeContext(settings, std::string(support::kOperator), "pw", granted[1], granted);
  EXPECT_EQ(ctx.branchCode, "0002");
  EXPECT_EQ(ctx.branchName, "Buffet Campinas");
  // Three branches are granted, so the choice stays open; the operator with a single grant below
  // gets branchFixed set.
  EXPECT_FALSE(ctx.branchFixed);
  EXPECT_EQ(ctx.serverPort, server_->port());
  EXPECT_EQ(ctx.modulesDir, "/opt/ore/modules");

  auto only = orehost::grantedBranches(local, std::string(support::kOtherOperator));
  ASSERT_EQ(only.size(), 1u);
  EXPECT_TRUE(orehost::makeContext(settings, std::string(support::kOtherOperator), "pw", only[0], only).branchFixed);
}

TEST_F(HostLogin, AutomaticLoginUsesTheSettingsOperator) {
  settings.lastOperator = std::string(support::kOperator);
  settings.lastBranch = "0003";
  settings.password = std::string(support::kPassword);
  auto ctx = orehost::autoLogin(settings);
  EXPECT_EQ(ctx.operatorCode, support::kOperator);
  EXPECT_EQ(ctx.branchCode, "0003");
  // Only the password changes, so the failure shows that automatic login still has its credentials
  // checked.
  settings.password = "errada";
  EXPECT_THROW(orehost::autoLogin(settings), std::runtime_error);
}

}  // namespace

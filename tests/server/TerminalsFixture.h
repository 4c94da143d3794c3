#pragma once
// A server over a fresh fixture database with the options a test gives, and the log lines it wrote.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rpc/Client.h"
#include "server/Server.h"
#include "support/Fixture.h"
#include "support/ServedServer.h"
#include "support/TestDatabase.h"

namespace servertest {

class Terminals : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ORE_FRESH_DATABASE_OR_SKIP(url, GetParam());
    url_ = url;
    support::makeFixture(url_);
  }

  void start(const oreserver::ServerOptions& options) {
    server_ = std::make_unique<support::ServedServer>(url_, [&](oreserver::ServerOptions& o) { o = options; });
  }

  rpc::Client login(std::string_view op, std::string_view password) { return server_->login(op, password); }
  std::vector<std::string> logLines() const { return server_->logLines(); }

  void TearDown() override {
    if (server_) server_->stop();
  }

  std::string url_;
  std::unique_ptr<support::ServedServer> server_;
};

}  // namespace servertest

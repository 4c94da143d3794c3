#pragma once
// A server over a fresh fixture database with the options a test gives, and the log lines it wrote.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "rpc/Client.h"
#include "server/Server.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"

namespace servertest {

class Terminals : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ORE_FRESH_DATABASE_OR_SKIP(url, GetParam());
    url_ = url;
    support::makeFixture(url_);
  }

  void start(oreserver::ServerOptions options) {
    options.dbUrl = url_;
    options.log = [this](std::string_view line) {
      std::lock_guard lock(mutex_);
      log_.emplace_back(line);
    };
    server_ = std::make_unique<oreserver::Server>(options);
  }

  rpc::Client login(std::string_view op, std::string_view password) {
    rpc::Client c;
    c.connect("127.0.0.1", server_->port());
    c.login(oreserver::kObjectName, op, password);
    return c;
  }

  std::vector<std::string> logLines() {
    std::lock_guard lock(mutex_);
    return log_;
  }

  void TearDown() override {
    if (server_) server_->stop();
  }

  // Declared before the server, whose threads write the log until it stops.
  std::mutex mutex_;
  std::vector<std::string> log_;
  std::string url_;
  std::unique_ptr<oreserver::Server> server_;
};

}  // namespace servertest

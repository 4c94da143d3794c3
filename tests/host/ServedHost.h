#pragma once
// The shared fixture served by the real application server in this process, with the host's settings
// pointing at that server and at the fixture as the local database.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/Settings.h"
#include "support/Fixture.h"
#include "support/ServedServer.h"

namespace hosttest {

class ServedHost : public ::testing::Test {
 protected:
  void SetUp() override {
    url_ = support::freshFixture();
    server_ = std::make_unique<support::ServedServer>(url_);
    settings.serverPort = server_->port();
    settings.databaseUrl = url_;
  }
  void TearDown() override { server_->stop(); }

  std::string url_;
  std::unique_ptr<support::ServedServer> server_;
  orehost::Settings settings;
};

}  // namespace hosttest

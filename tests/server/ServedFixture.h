#pragma once
// The application server started in-process on a loopback port over a fresh copy of the shared
// fixture, on SQLite or PostgreSQL, with a client logged in as the fixture's operator, and what the
// server logged and received.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rpc/Client.h"
#include "server/Server.h"
#include "support/Execution.h"
#include "support/ServedServer.h"
#include "toolkit/data/Packet.h"

namespace servertest {

class ServedFixture : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override;
  void TearDown() override;

  rpc::Client login(std::string_view op, std::string_view password) { return server_->login(op, password); }
  // Another server over the fixture's database, logging like the first, whose list loads send parts
  // of at most `listPartRows` rows.
  std::unique_ptr<support::ServedServer> startServer(std::size_t listPartRows);
  rpc::Value call(std::string_view method, std::vector<rpc::Value> args) {
    return client_.call(method, std::move(args));
  }
  std::vector<std::string> logLines() const { return server_->logLines(); }
  std::vector<oreserver::CallRecord> calls() const { return server_->calls(); }

  std::string url_;
  std::unique_ptr<support::ServedServer> server_;
  rpc::Client client_;
};

// A bare socket to the server on `port` that has sent the login as the fixture's operator and then one
// call, and has read nothing, for tests of a client that goes away mid-call; closed when destroyed.
// `receiveBuffer`, when not 0, is the most the socket takes in before it is read. Throws on failure.
class BareCall {
 public:
  BareCall(std::uint16_t port, std::string_view method, const std::vector<rpc::Value>& args, int receiveBuffer = 0);
  ~BareCall();
  BareCall(const BareCall&) = delete;
  BareCall& operator=(const BareCall&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

using support::decode;
// The values of one column, texts as they are, numbers as their shortest text, null as "<null>".
std::vector<std::string> column(const vcl::TPacketContent& p, std::string_view name);
double number(const vcl::TPacketContent& p, std::string_view name, std::size_t row);
std::string text(const vcl::TPacketContent& p, std::string_view name, std::size_t row);
// "number/sequence" of every row.
std::vector<std::string> keys(const vcl::TPacketContent& p);
using support::listArguments;

}  // namespace servertest

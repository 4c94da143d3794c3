/*
 * Runs each test against a real server in the test process, and reads the packets that come back.
 * SetUp() goes from database to data to server to login, each step needing the one before, and
 * TearDown() closes the client before it stops the server. BareCall goes round the client class
 * and writes the wire requests itself. The packet readers below share one column lookup that
 * throws on an unknown name.
 */
#include "ServedFixture.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "rpc/Wire.h"
#include "support/Fixture.h"
#include "support/Loopback.h"
#include "support/TestDatabase.h"

namespace servertest {

void ServedFixture::SetUp() {
  std::string reason;
  url_ = support::freshDatabase(GetParam(), &reason);
  if (url_.empty()) {
    // FAIL() and GTEST_SKIP() both return from SetUp(), so server_ is still null when TearDown()
    // runs.
    if (support::postgresRequired()) FAIL() << reason;
    GTEST_SKIP() << reason;
  }
  support::makeFixture(url_);
  server_ = std::make_unique<support::ServedServer>(url_);
  client_ = login(support::kOperator, support::kPassword);
}

std::unique_ptr<support::ServedServer> ServedFixture::startServer(std::size_t listPartRows) {
  return server_->another([listPartRows](oreserver::ServerOptions& o) { o.listPartRows = listPartRows; });
}

void ServedFixture::TearDown() {
  client_.close();
  if (server_) server_->stop();
}

BareCall::BareCall(std::uint16_t port, std::string_view method, const std::vector<rpc::Value>& args, int receiveBuffer)
    : fd_(support::connectLoopback(port, receiveBuffer)) {
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "connect to the test server");
  // Both requests go out back to back, without waiting for the login's reply.
  for (const auto& request :
       {rpc::wire::encodeRequest(
            1, "login",
            {rpc::Value(oreserver::kObjectName), rpc::Value(support::kOperator), rpc::Value(support::kPassword)}),
        rpc::wire::encodeRequest(2, method, args)}) {
    const auto bytes = request.flatten();
    // MSG_NOSIGNAL makes a connection closed by the server an error here instead of a SIGPIPE that
    // would end the test process.
    if (::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size())) {
      // The destructor does not run when a constructor throws, so the socket is closed here; errno
      // is kept first because close() may change it.
      const int error = errno;
      ::close(fd_);
      throw std::system_error(error, std::generic_category(), "send");
    }
  }
}

BareCall::~BareCall() { ::close(fd_); }

namespace {
std::size_t indexOf(const vcl::TPacketContent& p, std::string_view name) {
  const int i = p.Rows.IndexOf(name);
  if (i < 0) throw std::runtime_error("packet has no column " + std::string(name));
  return static_cast<std::size_t>(i);
}
}  // namespace

std::vector<std::string> column(const vcl::TPacketContent& p, std::string_view name) {
  const auto& c = p.Rows.Column(indexOf(p, name));
  std::vector<std::string> out;
  for (std::size_t r = 0; r < p.Rows.RowCount(); ++r) {
    if (c.IsNull(r)) {
      out.emplace_back("<null>");
    } else if (c.Storage() == vcl::TStorage::Number) {
      char buf[64];
      // Ten significant digits: 3.50 gives "3.5" and 2.0 gives "2", but 12345678901 gives
      // "1.23456789e+10".
      std::snprintf(buf, sizeof buf, "%.10g", c.Number(r));
      out.emplace_back(buf);
    } else {
      out.emplace_back(c.Bytes(r));
    }
  }
  return out;
}

double number(const vcl::TPacketContent& p, std::string_view name, std::size_t row) {
  return p.Rows.Column(indexOf(p, name)).Number(row);
}

std::string text(const vcl::TPacketContent& p, std::string_view name, std::size_t row) {
  const auto& c = p.Rows.Column(indexOf(p, name));
  // Null and empty text read the same here; column() tells them apart.
  return c.IsNull(row) ? std::string() : std::string(c.Bytes(row));
}

std::vector<std::string> keys(const vcl::TPacketContent& p) {
  std::vector<std::string> out;
  for (std::size_t r = 0; r < p.Rows.RowCount(); ++r) {
    // The branch is left out, so budgets of two branches with the same number and sequence give
    // equal keys.
    out.push_back(text(p, "NRORCAEVENTO", r) + "/" + text(p, "NRSEQORCAEVE", r));
  }
  return out;
}

}  // namespace servertest

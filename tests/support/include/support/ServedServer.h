#pragma once
// The real application server in the test process, on a loopback port, over a database the test made:
// what it logs and every call it receives are recorded, and a test can make it refuse the calls it
// names. It can be stopped and started again (on the same port, when the test asks for it) without
// losing what was recorded, and another one can serve the same database into the same records.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rpc/Client.h"
#include "server/Server.h"

namespace support {

class ServedServer {
 public:
  // Changes the options (list part size, port) a server starts with; the database and the recording
  // hooks are the fixture's.
  using Adjust = std::function<void(oreserver::ServerOptions&)>;

  explicit ServedServer(std::string dbUrl, const Adjust& adjust = {});
  ~ServedServer();
  ServedServer(const ServedServer&) = delete;
  ServedServer& operator=(const ServedServer&) = delete;

  const std::string& url() const { return url_; }
  // The port served on; once stopped, the one it served on last (where a client is now refused).
  std::uint16_t port() const { return port_; }
  // Closes every session and stops listening; start() serves again.
  void stop();
  void start(const Adjust& adjust = {});
  // Another server over the same database, recording into the same lists as this one.
  std::unique_ptr<ServedServer> another(const Adjust& adjust) const;

  // A client logged in to this server.
  rpc::Client login(std::string_view op, std::string_view password) const;

  std::vector<std::string> logLines() const;
  std::vector<oreserver::CallRecord> calls() const;
  std::vector<oreserver::CallRecord> calls(std::string_view method) const;
  void clearCalls();
  // From now on every call for which `when` holds fails with the text a failed method sends;
  // nullptr serves every call again.
  void refuse(std::function<bool(const oreserver::CallRecord&)> when);

 private:
  struct Record;
  ServedServer(std::string dbUrl, std::shared_ptr<Record> record, const Adjust& adjust);

  std::string url_;
  std::shared_ptr<Record> record_;
  std::unique_ptr<oreserver::Server> server_;
  std::uint16_t port_ = 0;
};

}  // namespace support

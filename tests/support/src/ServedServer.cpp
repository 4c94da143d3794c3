/*
 * Runs a server inside the test program and records its log lines and calls for the test to
 * inspect. Each start builds the options, installs the recording hooks and takes the port that
 * login then connects to. The record is held apart from the server, so it survives a restart and
 * is shared with servers made by another().
 */
#include "support/ServedServer.h"

#include <mutex>
#include <stdexcept>

namespace support {

// Shared by the servers of one fixture: their hooks run on the connection threads of each.
struct ServedServer::Record {
  mutable std::mutex mutex;
  std::vector<std::string> log;
  std::vector<oreserver::CallRecord> calls;
  std::function<bool(const oreserver::CallRecord&)> refuse;
};

ServedServer::ServedServer(std::string dbUrl, const Adjust& adjust)
    : ServedServer(std::move(dbUrl), std::make_shared<Record>(), adjust) {}

ServedServer::ServedServer(std::string dbUrl, std::shared_ptr<Record> record, const Adjust& adjust)
    : url_(std::move(dbUrl)), record_(std::move(record)) {
  start(adjust);
}

ServedServer::~ServedServer() { stop(); }

// Does nothing when no server is running, so start and the destructor can call it regardless.
void ServedServer::stop() {
  if (server_) server_->stop();
  server_.reset();
}

void ServedServer::start(const Adjust& adjust) {
  stop();
  oreserver::ServerOptions options;
  // Runs first, so the URL and hooks set below replace whatever it put there.
  if (adjust) adjust(options);
  options.dbUrl = url_;
  // The hooks hold the record itself, not this object, so it lives as long as they do.
  options.log = [record = record_](std::string_view line) {
    std::lock_guard lock(record->mutex);
    record->log.emplace_back(line);
  };
  options.callLog = [record = record_](const oreserver::CallRecord& call) {
    std::lock_guard lock(record->mutex);
    record->calls.push_back(call);
    // The call is already recorded, so a refused one still shows in calls(). The predicate runs
    // with the mutex held and must not call back into logLines() or calls().
    if (record->refuse && record->refuse(call))
      throw std::runtime_error("Falha no servidor de aplicação ao atender " + call.method + ".");
  };
  server_ = std::make_unique<oreserver::Server>(std::move(options));
  port_ = server_->port();
}

// Same database and record: calls() on either server returns the calls of both, and refuse() acts
// on both.
std::unique_ptr<ServedServer> ServedServer::another(const Adjust& adjust) const {
  return std::unique_ptr<ServedServer>(new ServedServer(url_, record_, adjust));
}

rpc::Client ServedServer::login(std::string_view op, std::string_view password) const {
  rpc::Client client;
  client.connect("127.0.0.1", port());
  client.login(oreserver::kObjectName, op, password);
  return client;
}

std::vector<std::string> ServedServer::logLines() const {
  std::lock_guard lock(record_->mutex);
  return record_->log;
}

std::vector<oreserver::CallRecord> ServedServer::calls() const {
  std::lock_guard lock(record_->mutex);
  return record_->calls;
}

std::vector<oreserver::CallRecord> ServedServer::calls(std::string_view method) const {
  std::vector<oreserver::CallRecord> out;
  for (auto& call : calls())
    if (call.method == method) out.push_back(call);
  return out;
}

// Log lines and the refuse predicate stay as they are.
void ServedServer::clearCalls() {
  std::lock_guard lock(record_->mutex);
  record_->calls.clear();
}

// An empty function ends the refusals, since the hook tests it before calling.
void ServedServer::refuse(std::function<bool(const oreserver::CallRecord&)> when) {
  std::lock_guard lock(record_->mutex);
  record_->refuse = std::move(when);
}

}  // namespace support

#include "session/ExecProcSession.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "db/Error.h"
#include "db/Transaction.h"
#include "methods/Method.h"
#include "methods/SharedSnapshot.h"
#include "rpc/LogText.h"

namespace oreserver {

namespace {

std::string logLine(const std::string& method, const std::string& op, double ms, std::string_view outcome) {
  char duration[32];
  std::snprintf(duration, sizeof duration, "%.1f", ms);
  // The outcome comes last: whatever an error text quotes cannot pass for another field.
  std::string line = "call method=" + rpc::logValue(method) + " operator=" + rpc::logValue(op) +
                     " duration_ms=" + duration + " outcome=";
  line += outcome;
  return line;
}

}  // namespace

ExecProcSession::ExecProcSession(std::shared_ptr<DatabasePool> pool, std::string operatorCode,
                                 records::PartLimits partLimits, std::function<void(std::string_view)> log,
                                 std::function<void(const CallRecord&)> callLog)
    : pool_(std::move(pool)), operator_(std::move(operatorCode)), partLimits_(partLimits), log_(std::move(log)),
      callLog_(std::move(callLog)) {}

rpc::Value ExecProcSession::call(const std::string& method, std::vector<rpc::Value>& args, rpc::ReplyParts& parts) {
  const auto started = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  };
  if (callLog_) callLog_(CallRecord{method, operator_, args});
  try {
    const Method m = findMethod(method);
    if (!m) throw std::runtime_error("Método desconhecido no servidor de aplicação: " + method);
    DatabasePool::Lease db = pool_->acquire();
    try {
      ConnectionPool further(*pool_, *db);
      MethodContext context(*db, further, operator_, parts, partLimits_);
      db::Transaction transaction(*db, db::TransactionMode::Read);
      rpc::Value result = m(context, args);
      transaction.commit();
      if (log_) log_(logLine(method, operator_, elapsed(), "ok"));
      return result;
    } catch (const db::Error& e) {
      if (e.kind() == db::ErrorKind::Connection) db.discard();
      throw;
    }
  } catch (const std::exception& e) {
    if (log_) log_(logLine(method, operator_, elapsed(), "error: " + rpc::logText(e.what())));
    throw;
  }
}

}  // namespace oreserver

#include "session/ExecProcSession.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "db/Error.h"
#include "db/Transaction.h"
#include "methods/Errors.h"
#include "methods/Method.h"
#include "methods/SharedSnapshot.h"
#include "rpc/Errors.h"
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
    : pool_(std::move(pool)),
      operator_(std::move(operatorCode)),
      partLimits_(partLimits),
      log_(std::move(log)),
      callLog_(std::move(callLog)) {}

rpc::Value ExecProcSession::call(const std::string& method, std::vector<rpc::Value>& args, rpc::ReplyParts& parts) {
  const auto started = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  };
  if (callLog_) callLog_(CallRecord{method, operator_, args});
  try {
    const MethodEntry* m = findMethod(method);
    if (!m) throw Refusal("Método desconhecido no servidor de aplicação: " + method);
    rpc::Value result = run(*m, args, parts);
    if (log_) log_(logLine(method, operator_, elapsed(), "ok"));
    return result;
  } catch (const std::exception& e) {
    // Refusals, bad arguments and a server that cannot serve now are the client's business and go as
    // they are; anything else reaches it as one sentence, while the database's message and what failed
    // stay in the log.
    const bool forTheClient = dynamic_cast<const Refusal*>(&e) || dynamic_cast<const std::invalid_argument*>(&e) ||
                              dynamic_cast<const rpc::TransportError*>(&e) || dynamic_cast<const Unavailable*>(&e);
    if (forTheClient) {
      if (log_) log_(logLine(method, operator_, elapsed(), "error: " + rpc::logText(e.what())));
      throw;
    }
    const std::string text = internalFailureText(std::time(nullptr));
    if (log_) log_(logLine(method, operator_, elapsed(), "error: " + text + " [" + rpc::logText(e.what()) + "]"));
    throw std::runtime_error(text);
  }
}

rpc::Value ExecProcSession::run(const MethodEntry& m, const std::vector<rpc::Value>& args, rpc::ReplyParts& parts) {
  DatabasePool::Lease db = pool_->acquire();
  try {
    if (m.transaction == TransactionKind::Read) {
      ConnectionPool further(*pool_, *db);
      MethodContext context(*db, further, operator_, parts, partLimits_);
      db::Transaction transaction(*db, db::TransactionMode::Read);
      rpc::Value result = m.run(context, args);
      transaction.commit();
      return result;
    }
    // A write that lost a deadlock or waited too long for a lock changed nothing: run it again on what
    // the winner committed.
    constexpr int kAttempts = 5;
    for (int attempt = 1;; ++attempt) {
      try {
        ConnectionPool further(*pool_, *db);
        MethodContext context(*db, further, operator_, parts, partLimits_);
        db::Transaction transaction(*db, db::TransactionMode::Write);
        rpc::Value result = m.run(context, args);
        if (m.transaction == TransactionKind::DryRun || context.writesDiscarded()) {
          transaction.rollback();
        } else {
          transaction.commit();
        }
        return result;
      } catch (const db::Error& e) {
        if (e.kind() != db::ErrorKind::Busy || attempt == kAttempts) throw;
      }
    }
  } catch (const db::Error& e) {
    // A connection that failed as a connection is not lent again.
    if (e.kind() == db::ErrorKind::Connection) db.discard();
    throw;
  }
}

}  // namespace oreserver

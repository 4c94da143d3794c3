/*
 * Builds the function that turns a login request into a session. It checks the requested object
 * name, reads the operator's stored hash through one pool, verifies the password, and only then
 * creates an ExecProcSession on the other pool. A refusal is logged before rpc::LoginRefused is
 * thrown.
 */
#include "session/Login.h"

#include <sodium.h>

#include "db/Transaction.h"
#include "rpc/LogText.h"
#include "server/Passwords.h"
#include "session/ExecProcSession.h"

namespace oreserver {

namespace {

// The same text whether the operator is unknown, inactive or the password wrong: a refusal must not
// tell which operator codes exist.
constexpr const char* kRefused = "Operador ou senha inválidos.";

struct StoredOperator {
  std::string hash;
  bool canLogIn = false;
};

StoredOperator readOperator(DatabasePool& pool, const std::string& operatorCode) {
  DatabasePool::Lease db = pool.acquire();
  db::Transaction transaction(*db, db::TransactionMode::Read);
  db::Statement s = db->prepare("SELECT DSSENHAOPER, IDATIVOOPER FROM OPERADOR WHERE CDOPERADOR = ?");
  s.bind(1, operatorCode);
  StoredOperator op;
  if (s.next()) {
    op.hash = s.getString(0);
    // An active operator with an empty DSSENHAOPER still gets false, and a code without a row
    // keeps the default false.
    op.canLogIn = s.getText(1) == "S" && !op.hash.empty();
  }
  s.reset();
  transaction.commit();
  return op;
}

// A hash of a random password made with the same cost as the operators' own, checked in their place.
std::string standInHash() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  unsigned char random[24];
  randombytes_buf(random, sizeof random);
  return hashPassword(std::string_view(reinterpret_cast<const char*>(random), sizeof random));
}

}  // namespace

rpc::Authenticator makeAuthenticator(std::shared_ptr<DatabasePool> logins, std::shared_ptr<DatabasePool> calls,
                                     records::PartLimits listLimits, std::function<void(std::string_view)> log,
                                     std::function<void(const CallRecord&)> callLog) {
  // standIn is computed once, when the authenticator is made, so a libsodium failure surfaces here
  // and not at a login.
  return [logins = std::move(logins), calls = std::move(calls), listLimits, log = std::move(log),
          callLog = std::move(callLog),
          standIn = standInHash()](const rpc::LoginRequest& r) -> std::unique_ptr<rpc::Session> {
    auto logLine = [&](std::string_view outcome) {
      if (log) {
        log("login operator=" + rpc::logValue(r.operatorCode) + " peer=" + rpc::logValue(r.peer) +
            " outcome=" + std::string(outcome));
      }
    };
    if (r.objectName != kObjectName) {
      logLine("refused");
      throw rpc::LoginRefused("Objeto remoto desconhecido: " + r.objectName);
    }
    // The lease ends inside readOperator, so the slow hash check below holds no login connection.
    const StoredOperator op = readOperator(*logins, r.operatorCode);
    // Verification runs even when canLogIn is false, so that refusing an unknown or inactive code
    // takes about as long as refusing a wrong password.
    const bool matches = verifyPassword(op.canLogIn ? op.hash : standIn, r.password);
    // canLogIn is tested again because a match against standIn must not open a session.
    if (!op.canLogIn || !matches) {
      logLine("refused");
      throw rpc::LoginRefused(kRefused);
    }
    logLine("ok");
    return std::make_unique<ExecProcSession>(calls, r.operatorCode, listLimits, log, callLog);
  };
}

}  // namespace oreserver

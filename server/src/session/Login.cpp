#include "session/Login.h"

#include "db/Transaction.h"
#include "server/Passwords.h"
#include "session/ExecProcSession.h"

namespace oreserver {

namespace {

// The same text whether the operator is unknown, inactive or the password wrong: a refusal must not
// tell which operator codes exist.
constexpr const char* kRefused = "Operador ou senha inválidos.";

bool passwordMatches(db::Connection& db, const std::string& operatorCode, const std::string& password) {
  db::Transaction transaction(db, db::TransactionMode::Read);
  db::Statement s = db.prepare("SELECT DSSENHAOPER, IDATIVOOPER FROM OPERADOR WHERE CDOPERADOR = ?");
  s.bind(1, operatorCode);
  if (!s.next()) return false;
  const std::string hash = s.getString(0);
  const bool active = s.getText(1) == "S";
  transaction.commit();
  return active && !hash.empty() && verifyPassword(hash, password);
}

}  // namespace

rpc::Authenticator makeAuthenticator(std::string dbUrl, records::PartLimits listLimits,
                                     std::function<void(std::string_view)> log,
                                     std::function<void(const CallRecord&)> callLog) {
  return [dbUrl = std::move(dbUrl), listLimits, log = std::move(log),
          callLog = std::move(callLog)](const rpc::LoginRequest& r) -> std::unique_ptr<rpc::Session> {
    auto refuse = [&](const std::string& text) -> std::unique_ptr<rpc::Session> {
      if (log) log("login operator=" + r.operatorCode + " peer=" + r.peer + " outcome=refused");
      throw rpc::LoginRefused(text);
    };
    if (r.objectName != kObjectName) return refuse("Objeto remoto desconhecido: " + r.objectName);
    db::Connection db = db::open(dbUrl);
    if (!passwordMatches(db, r.operatorCode, r.password)) return refuse(kRefused);
    if (log) log("login operator=" + r.operatorCode + " peer=" + r.peer + " outcome=ok");
    return std::make_unique<ExecProcSession>(std::move(db), dbUrl, r.operatorCode,
                                             listLimits, log, callLog);
  };
}

}  // namespace oreserver

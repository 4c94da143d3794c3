/*
 * Holds the login steps that need no window, shared by the automatic login and the login dialog.
 * The order is: check the credentials against the application server, read the operator's branches
 * from the local database, pick one, and build the context from it. Failures of the server check
 * come out as exceptions with a text ready to be shown.
 */
#include "host/Login.h"

#include <stdexcept>

#include "db/Connection.h"
#include "rpc/Client.h"
#include "rpc/Errors.h"

namespace orehost {

inline constexpr const char* kServerObject = "ORE02900.rdmExecProc";

// A normal return means that the server accepted the login; the connection serves this check alone
// and is closed afterwards.
void verifyCredentials(const Settings& settings, const std::string& op, const std::string& password) {
  std::string where = settings.serverHost + ":" + std::to_string(settings.serverPort);
  // Checked before the cast to 16 bits below; a port that was never configured ends here.
  if (settings.serverPort <= 0) throw std::runtime_error("Servidor de aplicação sem porta configurada (server.port).");
  rpc::Client client;
  try {
    client.connect(settings.serverHost, static_cast<std::uint16_t>(settings.serverPort));
  } catch (const std::exception& e) {
    throw std::runtime_error("Não foi possível conectar ao servidor de aplicação " + where + ": " + e.what());
  }
  try {
    client.login(kServerObject, op, password);
  } catch (const rpc::RemoteError& e) {
    // The server's own answer is passed on with its text alone; the handler below adds the address
    // for other failures.
    throw std::runtime_error(e.what());
  } catch (const std::exception& e) {
    throw std::runtime_error("Falha na comunicação com o servidor de aplicação " + where + ": " + e.what());
  }
  client.close();
}

// Sorted by branch code, so the first entry is the one preferredBranch falls back on. An operator
// without branches gets an empty list, not an error.
std::vector<Branch> grantedBranches(db::Connection& local, const std::string& op) {
  auto st = local.prepare(
      "SELECT F.CDFILIAL, F.NMFILIAL FROM OPERFILI O, FILIAL F "
      "WHERE O.CDFILIAL = F.CDFILIAL AND O.CDOPERADOR = ? ORDER BY F.CDFILIAL");
  st.bind(1, op);
  std::vector<Branch> out;
  while (st.next()) out.push_back({st.getString(0), st.getString(1)});
  return out;
}

house::OperatorContext makeContext(const Settings& settings, const std::string& op, std::string password,
                                   const Branch& branch, const std::vector<Branch>& granted) {
  house::OperatorContext ctx;
  ctx.operatorCode = op;
  ctx.password = std::move(password);
  ctx.branchCode = branch.code;
  ctx.branchName = branch.name;
  // With a single granted branch there is nothing to switch to.
  ctx.branchFixed = granted.size() == 1;
  ctx.serverHost = settings.serverHost;
  ctx.serverPort = settings.serverPort;
  ctx.databaseUrl = settings.databaseUrl;
  ctx.modulesDir = settings.modulesDir;
  return ctx;
}

// Returns a pointer into `granted`, valid while that vector is unchanged. With branches 01, 02 and
// 05, a last branch of 02 gives the second entry, 09 gives 01, and an empty list gives null.
const Branch* preferredBranch(const std::vector<Branch>& granted, const std::string& last) {
  for (const auto& b : granted)
    if (b.code == last) return &b;
  return granted.empty() ? nullptr : &granted.front();
}

}  // namespace orehost

#pragma once
// The logged-in operator's context. The host fills it after the login; screens read it through the free
// functions below. One context per process: the host and every module it loads share this library.
#include <string>

namespace house {

struct OperatorContext {
  std::string operatorCode;              // Operador()
  std::string branchCode;                // FiliProc()
  std::string branchName;                // NomeFiliProc()
  bool branchFixed = false;              // ModuFili(): the operator works in this branch only
  std::string serverHost = "127.0.0.1";  // WebURL()
  int serverPort = 0;                    // WebPort()
  std::string databaseUrl;               // the local database: reference tables and saved filter options
  std::string modulesDir;                // where LoadBPL finds the screen modules
  // The session's credential, handed to TNetConnection at connect time. Held in memory only; never logged,
  // shown or written by this library.
  std::string password;
};

const OperatorContext& context();
void setContext(OperatorContext ctx);

std::string FiliProc();
std::string NomeFiliProc();
bool ModuFili();
std::string Operador();
std::string WebURL();
int WebPort();

}  // namespace house

#pragma once
// Logging the operator in: the application server checks the password (the host never does), then the
// local database tells which branches the operator may work in.
#include <string>
#include <vector>

#include "host/Settings.h"
#include "house/Context.h"

namespace db {
class Connection;
}

namespace orehost {

struct Branch {
  std::string code;
  std::string name;
};

// Opens a session on the server object with these credentials and closes it again. Throws
// std::runtime_error with the server's refusal or the connection failure, in Portuguese.
void verifyCredentials(const Settings& settings, const std::string& op, const std::string& password);

// The branches granted to the operator, by code; empty when none.
std::vector<Branch> grantedBranches(db::Connection& local, const std::string& op);

// The context of a logged-in operator working in `branch` (one of `granted`). The branch is fixed
// (ModuFili) when it is the only one granted.
house::OperatorContext makeContext(const Settings& settings, const std::string& op, std::string password,
                                   const Branch& branch, const std::vector<Branch>& granted);

// The branch to preselect: the last one used when still granted, else the first.
const Branch* preferredBranch(const std::vector<Branch>& granted, const std::string& last);

}  // namespace orehost

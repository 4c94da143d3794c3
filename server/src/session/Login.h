#pragma once
// The login of a connection: the object must be ours, the operator active with a password hash that
// the password matches. The operator's row is read on a connection borrowed from the logins' own
// pool, given back before the password is checked; an operator that cannot log in (unknown, inactive,
// without a password) has a stand-in hash checked instead, so that every refusal costs the same work
// and time and none tells which codes exist.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "pool/DatabasePool.h"
#include "records/PartWriter.h"
#include "rpc/Listener.h"
#include "server/Server.h"

namespace oreserver {

// Sessions borrow from `calls`; `listLimits`: how each session's list loads cut their parts and ranges.
rpc::Authenticator makeAuthenticator(std::shared_ptr<DatabasePool> logins, std::shared_ptr<DatabasePool> calls,
                                     records::PartLimits listLimits, std::function<void(std::string_view)> log,
                                     std::function<void(const CallRecord&)> callLog);

}  // namespace oreserver

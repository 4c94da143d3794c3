#pragma once
// The login of a connection: the object must be ours, the operator active with a password hash that
// the password matches. Opens the session's own database connection.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "records/PartWriter.h"
#include "rpc/Listener.h"
#include "server/Server.h"

namespace oreserver {

// `listLimits`: how each session's list loads cut their parts and ranges.
rpc::Authenticator makeAuthenticator(std::string dbUrl, records::PartLimits listLimits,
                                     std::function<void(std::string_view)> log,
                                     std::function<void(const CallRecord&)> callLog);

}  // namespace oreserver

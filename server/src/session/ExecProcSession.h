#pragma once
// One logged-in connection to "ORE02900.rdmExecProc": its operator, and the dispatch of each call to
// its method inside the transaction its entry names, on a connection borrowed from the server's pool
// for that call, with one log line per call.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "methods/Method.h"
#include "pool/DatabasePool.h"
#include "records/PartWriter.h"
#include "rpc/Listener.h"
#include "server/Server.h"

namespace oreserver {

class ExecProcSession : public rpc::Session {
 public:
  ExecProcSession(std::shared_ptr<DatabasePool> pool, std::string operatorCode, records::PartLimits partLimits,
                  std::function<void(std::string_view)> log, std::function<void(const CallRecord&)> callLog);

  rpc::Value call(const std::string& method, std::vector<rpc::Value>& args, rpc::ReplyParts& parts) override;

 private:
  // The method inside the transaction its entry names.
  rpc::Value run(const MethodEntry& m, const std::vector<rpc::Value>& args, rpc::ReplyParts& parts);

  std::shared_ptr<DatabasePool> pool_;
  std::string operator_;
  records::PartLimits partLimits_;
  std::function<void(std::string_view)> log_;
  std::function<void(const CallRecord&)> callLog_;
};

}  // namespace oreserver

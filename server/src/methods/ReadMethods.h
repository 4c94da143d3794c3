#pragma once
// The remote object's read methods (each one's arguments and reply are in docs/rpc.md).
#include <vector>

#include "methods/Method.h"

namespace oreserver {

rpc::Value getParamOrcaEve(MethodContext& context, const std::vector<rpc::Value>& args);
rpc::Value GetOrcaEvento(MethodContext& context, const std::vector<rpc::Value>& args);
rpc::Value GetGeral(MethodContext& context, const std::vector<rpc::Value>& args);
rpc::Value GetSalaoEven(MethodContext& context, const std::vector<rpc::Value>& args);
rpc::Value GetOrcaOrig(MethodContext& context, const std::vector<rpc::Value>& args);
rpc::Value GetTpOperPed(MethodContext& context, const std::vector<rpc::Value>& args);

}  // namespace oreserver

#pragma once
// The remote object's execution methods: the questions the screen asks before it executes, the
// executions by production and by materials, the requisitions, the answers about what an execution
// wrote, the dry run and the execution log (arguments, replies and rules in docs/rpc.md).
#include <vector>

#include "methods/Method.h"

namespace oreserver {

// Before executing (read-only).
rpc::Value GetPedidoOp(MethodContext& context, const std::vector<rpc::Value>& args);
rpc::Value GetExpItemNeg(MethodContext& context, const std::vector<rpc::Value>& args);
rpc::Value GetOPItemNeg(MethodContext& context, const std::vector<rpc::Value>& args);
rpc::Value GetMatprimaItemNeg(MethodContext& context, const std::vector<rpc::Value>& args);

// Executions (write).
rpc::Value FecharOrca(MethodContext& context, const std::vector<rpc::Value>& args);
rpc::Value ExecOrcaComposicao(MethodContext& context, const std::vector<rpc::Value>& args);
rpc::Value ExecOrcaComposicaoMat(MethodContext& context, const std::vector<rpc::Value>& args);
rpc::Value GeraReqOrcaEve(MethodContext& context, const std::vector<rpc::Value>& args);
// The same checks and writes as an execution, rolled back.
rpc::Value SimulaExecOrca(MethodContext& context, const std::vector<rpc::Value>& args);

// After executing (read-only): what the key's own execution wrote.
rpc::Value GetExibeNovoPed(MethodContext& context, const std::vector<rpc::Value>& args);
rpc::Value GetExibpedOP(MethodContext& context, const std::vector<rpc::Value>& args);
rpc::Value GetExibeMatPrima(MethodContext& context, const std::vector<rpc::Value>& args);
rpc::Value GetPed(MethodContext& context, const std::vector<rpc::Value>& args);
rpc::Value GetExecOrca(MethodContext& context, const std::vector<rpc::Value>& args);

}  // namespace oreserver

// Execution methods this server does not carry out yet: each decodes and checks its arguments, then
// refuses, so that a client sees the method exists and what it expects.
#include "execution/Arguments.h"
#include "execution/ExecutionMethods.h"
#include "methods/Errors.h"

namespace oreserver {

namespace {

// Throws on every call. The noreturn mark is what lets the methods below end without returning a
// value. The text is the method's name followed by a fixed message.
[[noreturn]] void notYet(std::string_view method) {
  throw Refusal(std::string(method) + " ainda não está disponível neste servidor de aplicação.");
}

}  // namespace

using namespace execution;

// The status is filled only because the decoder asks for somewhere to put it; it is not used
// afterwards.
rpc::Value GetPedidoOp(MethodContext&, const std::vector<rpc::Value>& args) {
  std::string status;
  markedWithStatus("GetPedidoOp", args, status);
  notYet("GetPedidoOp");
}
// The arguments are decoded before the refusal, so a decoding error is what the client gets when
// they are wrong. The decoded result is dropped, here and in the methods below.
rpc::Value GetExpItemNeg(MethodContext&, const std::vector<rpc::Value>& args) {
  keyArguments("GetExpItemNeg", args, 3);
  notYet("GetExpItemNeg");
}
rpc::Value GetOPItemNeg(MethodContext&, const std::vector<rpc::Value>& args) {
  keyArguments("GetOPItemNeg", args, 3);
  notYet("GetOPItemNeg");
}
rpc::Value GetMatprimaItemNeg(MethodContext&, const std::vector<rpc::Value>& args) {
  keyArguments("GetMatprimaItemNeg", args, 3);
  notYet("GetMatprimaItemNeg");
}
// Shares its decoder with the two ExecOrcaComposicao methods, so a change to that decoder affects
// all three. The name passed in must match the method's own.
rpc::Value FecharOrca(MethodContext&, const std::vector<rpc::Value>& args) {
  executionArguments("FecharOrca", args);
  notYet("FecharOrca");
}
rpc::Value ExecOrcaComposicao(MethodContext&, const std::vector<rpc::Value>& args) {
  executionArguments("ExecOrcaComposicao", args);
  notYet("ExecOrcaComposicao");
}
rpc::Value ExecOrcaComposicaoMat(MethodContext&, const std::vector<rpc::Value>& args) {
  executionArguments("ExecOrcaComposicaoMat", args);
  notYet("ExecOrcaComposicaoMat");
}
// Requisitions have a decoder of their own instead of the execution one.
rpc::Value GeraReqOrcaEve(MethodContext&, const std::vector<rpc::Value>& args) {
  requisitionArguments("GeraReqOrcaEve", args);
  notYet("GeraReqOrcaEve");
}
// The dry run also has its own decoder.
rpc::Value SimulaExecOrca(MethodContext&, const std::vector<rpc::Value>& args) {
  dryRunArguments("SimulaExecOrca", args);
  notYet("SimulaExecOrca");
}
rpc::Value GetExibeNovoPed(MethodContext&, const std::vector<rpc::Value>& args) {
  keyArguments("GetExibeNovoPed", args, 3);
  notYet("GetExibeNovoPed");
}
rpc::Value GetExibpedOP(MethodContext&, const std::vector<rpc::Value>& args) {
  keyArguments("GetExibpedOP", args, 3);
  notYet("GetExibpedOP");
}
rpc::Value GetExibeMatPrima(MethodContext&, const std::vector<rpc::Value>& args) {
  keyArguments("GetExibeMatPrima", args, 3);
  notYet("GetExibeMatPrima");
}
rpc::Value GetPed(MethodContext&, const std::vector<rpc::Value>& args) {
  keyArguments("GetPed", args, 4);
  // Position 3 counts from zero, so this is the fourth argument; it is read after the key check
  // that is given 4.
  dateArgument("GetPed", args, 3, "data do evento");
  notYet("GetPed");
}
// Checks the arguments against a count of 2 and decodes nothing itself.
rpc::Value GetExecOrca(MethodContext&, const std::vector<rpc::Value>& args) {
  expectArguments("GetExecOrca", args, 2);
  notYet("GetExecOrca");
}

}  // namespace oreserver

/*
 * Finds a remote method by name and gives its function together with the kind of transaction it
 * must run in. The table is built once, on the first lookup, and is never changed afterwards, so
 * the pointers handed out stay valid and several threads may look names up at once.
 */
#include <map>

#include "execution/ExecutionMethods.h"
#include "methods/Method.h"
#include "methods/ReadMethods.h"

namespace oreserver {

const MethodEntry* findMethod(std::string_view name) {
  using enum TransactionKind;
  // std::less<> lets find() compare the string_view directly, without building a std::string.
  // Names match exactly, case included: getParamOrcaEve starts in lower case, unlike the others.
  static const std::map<std::string, MethodEntry, std::less<>> methods{
      {"getParamOrcaEve", {&getParamOrcaEve, Read}},
      {"GetOrcaEvento", {&GetOrcaEvento, Read}},
      {"GetGeral", {&GetGeral, Read}},
      {"GetSalaoEven", {&GetSalaoEven, Read}},
      {"GetOrcaOrig", {&GetOrcaOrig, Read}},
      {"GetTpOperPed", {&GetTpOperPed, Read}},
      {"GetPedidoOp", {&GetPedidoOp, Read}},
      {"GetExpItemNeg", {&GetExpItemNeg, Read}},
      {"GetOPItemNeg", {&GetOPItemNeg, Read}},
      {"GetMatprimaItemNeg", {&GetMatprimaItemNeg, Read}},
      {"FecharOrca", {&FecharOrca, Write}},
      {"ExecOrcaComposicao", {&ExecOrcaComposicao, Write}},
      {"ExecOrcaComposicaoMat", {&ExecOrcaComposicaoMat, Write}},
      {"GeraReqOrcaEve", {&GeraReqOrcaEve, Write}},
      {"SimulaExecOrca", {&SimulaExecOrca, DryRun}},
      {"GetExibeNovoPed", {&GetExibeNovoPed, Read}},
      {"GetExibpedOP", {&GetExibpedOP, Read}},
      {"GetExibeMatPrima", {&GetExibeMatPrima, Read}},
      {"GetPed", {&GetPed, Read}},
      {"GetExecOrca", {&GetExecOrca, Read}},
  };
  auto it = methods.find(name);
  return it == methods.end() ? nullptr : &it->second;
}

}  // namespace oreserver

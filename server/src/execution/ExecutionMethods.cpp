// The executions by production and by materials, and their dry run.
#include "execution/ExecutionMethods.h"

#include <stdexcept>

#include "execution/Execution.h"
#include "records/Packets.h"

namespace oreserver {

using namespace execution;

namespace {

// The composition methods each serve one way, named by their kind argument.
ExecutionArguments compositionArguments(std::string_view method, const std::vector<rpc::Value>& args, Way way) {
  // Decodes the arguments as for any execution, then refuses a kind that doesn't belong to the
  // method: "M" sent to ExecOrcaComposicao throws before any budget is read.
  ExecutionArguments a = executionArguments(method, args);
  if (a.way != way) {
    throw std::invalid_argument(std::string(method) + ": o argumento tipo de execução deve ser \"" +
                                std::string(1, static_cast<char>(way)) + "\".");
  }
  return a;
}

// The screen calls a composition method when the parameters say "C" or "A"; "A" gathers.
execution::Method compositionMethod(db::Connection& db) {
  // Never returns Close: a parameter of "O" still gives Composition here.
  return parameterMethod(db) == execution::Method::Gathered ? execution::Method::Gathered
                                                            : execution::Method::Composition;
}

}  // namespace

// Serves both ways, as the kind argument says, and uses Close whatever the parameters hold.
rpc::Value FecharOrca(MethodContext& context, const std::vector<rpc::Value>& args) {
  const ExecutionArguments a = executionArguments("FecharOrca", args);
  return executeBudgets(context, "FecharOrca", a, execution::Method::Close, false).results.reply();
}

rpc::Value ExecOrcaComposicao(MethodContext& context, const std::vector<rpc::Value>& args) {
  const ExecutionArguments a = compositionArguments("ExecOrcaComposicao", args, Way::Production);
  return executeBudgets(context, "ExecOrcaComposicao", a, compositionMethod(context.db()), false).results.reply();
}

rpc::Value ExecOrcaComposicaoMat(MethodContext& context, const std::vector<rpc::Value>& args) {
  const ExecutionArguments a = compositionArguments("ExecOrcaComposicaoMat", args, Way::Materials);
  return executeBudgets(context, "ExecOrcaComposicaoMat", a, compositionMethod(context.db()), false).results.reply();
}

rpc::Value SimulaExecOrca(MethodContext& context, const std::vector<rpc::Value>& args) {
  ExecutionArguments a = dryRunArguments("SimulaExecOrca", args);
  // The dry run's arguments carry no operator, so it must be filled in before executeBudgets,
  // which uses it for the order header and the log.
  a.operatorCode = context.operatorCode();
  // Follows the parameter as it stands, so "O" simulates Close, unlike the composition methods.
  // The last argument keeps the order lines for the reply.
  ExecutionOutcome outcome = executeBudgets(context, "SimulaExecOrca", a, parameterMethod(context.db()), true);
  rpc::Value::Array reply = outcome.results.reply();
  // The lines packet goes after the usual results. When something blocked the call it holds no
  // rows.
  reply.push_back(records::packetOf(std::move(outcome.lines)));
  return reply;
}

}  // namespace oreserver

#pragma once
// "Histórico de Execuções": what was executed of the current budget (every sequence of its number), shown
// through the result report.
namespace ore02900 {

struct ContextoExecucao;

void MostraHistorico(const ContextoExecucao& contexto);

}  // namespace ore02900

#pragma once
// One execution of the marked budgets, by production or by materials, as the operator starts it with
// "Executar Produção" or "Executar Materiais": the checks before it, the questions about orders that
// already exist, the server's execution, the reports of what it answered, the boxes about the current
// budget's orders, and the reconnection and list reload after a normal end. A simulation runs the same
// checks and reports what an execution would give, writing nothing and reloading nothing.
//
// Every suspension of the header record's display updates and the busy animation are scopes: a "No"
// answer (a silent abort), a refused reply or a failure in the middle of the reports releases them all.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "execution/ExecucaoRegras.h"
#include "rpc/Value.h"

namespace vcl {
class TClientDataSet;
class TCustomForm;
}  // namespace vcl

namespace house {
class TMessages;
class TNetConnection;
}  // namespace house

namespace ore02900 {

class TRegistrosExecucao;

// What an execution works with; everything belongs to the screen and outlives the execution.
struct ContextoExecucao {
  house::TNetConnection& Net;
  vcl::TClientDataSet& OrcaEvento;    // the header record, sent whole with its marks
  vcl::TClientDataSet& ParamOrcaEve;  // the execution parameters
  vcl::TClientDataSet& EndeNovoClie;  // the new client's address
  const house::TMessages& Msg;
  TRegistrosExecucao& Registros;
  vcl::TCustomForm* Animacao;       // the form the busy animation covers
  int& ContMsg;                     // inContMsg: budgets the last already-executed pass unmarked
  std::function<void()> Recarrega;  // the list load that ends a completed execution
};

class TExecucao {
 public:
  TExecucao(ContextoExecucao contexto, Modo modo);

  // The whole command. Ends silently (vcl::EAbort) after a "No" to a question about existing orders or an
  // error box; any other failure goes on to the caller with its own text.
  void Executa();
  // The same checks, then the server's dry run: its result reported as an execution's, then the order
  // lines it would write. Nothing is asked, written or reloaded.
  void Simula();

  // The checks before an execution.
  void Vd_BloqPreBase();
  // Unmarks each marked budget already executed this way, with one box each, and counts them.
  void Vd_JaExecutados();

 private:
  struct Respostas {
    bool Expedido = false;         // "Item_Ja_Exp" accepted
    bool OrdemProducao = false;    // "Item_Ja_OP" accepted
    bool RetiradaEstoque = false;  // "Item_Ja_MT" accepted
  };
  struct Resultado {
    std::array<bool, kRelatados> TemLinhas{};
    bool TodosComItens = true;  // element 8
  };

  // The parameters as loaded turn this execution into requisitions.
  bool GeraRequisicoes() const;
  void CaminhoPedido();
  void CaminhoRequisicao();
  // The checks of the order path and the return to the budget the operator was on; gives the method.
  std::string PreparaPedido();
  void PassosPedido(const std::string& metodo);
  bool PerguntaPedidoOp(const rpc::Value& cabecalho);
  Respostas PerguntaItens();
  void VerificaTipoOperacao();
  Resultado CarregaResultado(rpc::Value::Array&& elementos);
  void RelataResultados(const Resultado& r);
  void InformaPedidos(const Respostas& respostas, bool todosComItens);
  void ReconectaERecarrega();

  // A call inside the order path: a refusal comes back as house::EServerError, so that a message about a
  // missing server parameter can be shown through the catalogue.
  rpc::Value Chama(const char* metodo, std::vector<rpc::Value> args);
  void CarregaEm(vcl::TClientDataSet& cds, const char* metodo, std::vector<rpc::Value> args);
  // Runs `passos` under the busy animation; a failure hides it first, and one that names a missing server
  // parameter is shown through the catalogue.
  template <class F>
  void ComAnimacao(F&& passos);

  bool Pergunta(std::string_view chave) const;  // Yes / No box; true unless "No"
  void Informa(const std::string& texto) const;
  std::string Msg(std::string_view chave) const;
  std::string Campo(const char* nome) const;  // of the current budget
  std::vector<rpc::Value> ChaveAtual() const;
  rpc::Value Cabecalho() const;
  rpc::Value EnderecoNovoCliente() const;

  ContextoExecucao c_;
  const ModoExecucao& modo_;
  std::vector<std::string> chave_;  // the budget the operator was on
};

}  // namespace ore02900

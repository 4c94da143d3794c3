#pragma once
// The rules of an execution apart from the screen: what differs between production and materials, which
// server method the parameters choose, which result record sets are reported in which order, which
// information box tells the operator about the current budget's orders, and how the server's texts and
// error codes read in the catalogue.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ore02900 {

// A catalogue lookup: the text of a key, empty for a key it lacks (TMessages::Msg).
using Catalogo = std::function<std::string(std::string_view)>;

enum class Modo { Producao, Materiais };

// What one way of executing changes in the common workflow.
struct ModoExecucao {
  std::string_view Situacao;          // status of a budget already executed this way; GetPedidoOp's argument
  std::string_view ChaveJaExecutado;  // box for each budget the already-executed pass unmarks
  std::string_view Tipo;              // execution kind sent to the server
  std::string_view MetodoComposicao;  // the method for the parameters "C" and "A"
  std::string_view ChaveSemItens;     // box when budgets were left out because their orders had no items
  bool PodeRequisitar;                // the parameters may turn the execution into requisitions
};

const ModoExecucao& ModoDe(Modo modo);

// Execution by production generates requisitions unless IDGERREQEXECORE is exactly "P"; execution by
// materials always generates orders.
bool CaminhoRequisicao(const ModoExecucao& modo, std::string_view idGerReqExecOre);

// The price base of the parameters is required when the item prices come from it ("C").
bool BloqueiaPreBase(std::string_view idOrigPrUnitOre, std::string_view cdPBaseItem);

// A marked budget already executed this way is unmarked before the execution (exact comparisons).
bool DesmarcaJaExecutado(const ModoExecucao& modo, std::string_view idMarcado, std::string_view idSituOrcEve);

// The server method for IDTPPRODPEDOREV: "O" FecharOrca, "C" or "A" the composition method of the way;
// nothing for any other value.
std::optional<std::string_view> MetodoExecucao(const ModoExecucao& modo, std::string_view idTpProdPedOrev);

// The operator's text when IDTPPRODPEDOREV chooses no method: it names the parameter, its value and the
// screen where it is set.
std::string TextoTipoProducaoInvalido(const Catalogo& msg, std::string_view idTpProdPedOrev);

// The order lines' QTITEMNEG, a number written as text; a text that is not a number is an error that says
// so. A record without rows counts nothing.
double QuantidadeItensNeg(std::optional<std::string_view> qtItemNeg);

// The branch requires an operation type on its orders and has none.
bool FaltaTipoOperacao(std::string_view idObrTpOpPed, std::string_view cdTipoOper);

// Elements 0 to 6 of the result array and the catalogue key each is reported with, in reporting order.
struct Relatorio {
  int Elemento;
  std::string_view Chave;
};
inline constexpr int kRelatados = 7;
inline constexpr std::array<Relatorio, kRelatados> kRelatorios = {{
    {0, "Erro_Exec"},
    {1, "Prod_Sem_Depto"},
    {2, "PEDIDOOP"},
    {3, "PEDIDOEXP"},
    {4, "ORCA_PENDENTE"},
    {5, "PRODSEMPRECO"},
    {6, "Erro_Exec"},
}};

// The reports to make for the record sets that have rows (temLinhas[e] for element e), in order.
std::vector<Relatorio> RelatoriosDe(const std::array<bool, kRelatados>& temLinhas);

// The new state of the current budget's orders is told only when no budget was unmarked as already executed
// and the server reported nothing.
bool InformaPedidos(int inContMsg, const std::array<bool, kRelatados>& temLinhas);

// Where a new order of the current budget comes from, in the order they are asked for.
enum class OrigemPedido { Expedido, OrdemProducao, RetiradaEstoque };

// A new order is announced when the server gives its number, or when the operator accepted the question
// of the same origin (the number may then be empty).
bool AnunciaPedido(std::string_view pedidoNovo, bool respostaSim);

// The box of a new order: the "...NEG..." text when the operator accepted that origin's question.
std::string_view ChaveNovoPedido(OrigemPedido origem, bool respostaSim);

// The last box when no new order was announced: the changed original order of an amendment, else success
// when every budget got its order (element 8 true), else none.
bool ConsultaPedidoAlterado(std::string_view nrSeqOrcaEve);
std::optional<std::string_view> ChaveAvisoFinal(bool pedidoAlterado, bool todosComItens);

// A catalogue text with the value in place of its "%s" (the first one; a text without one is unchanged).
std::string Formata(std::string_view texto, std::string_view valor);

// A server failure that names a missing parameter carries "N_PARAM_".
bool MensagemDeParametro(std::string_view mensagem);

// "KEY|value": the key's text with the value (all after the first "|"); without a "|" the text of the whole
// message. A key the catalogue lacks shows the server's whole message.
std::string TextoMensagemServidor(const Catalogo& msg, std::string_view mensagem);

// The display text of an error code: its catalogue text when there is one, unformatted, else the value.
std::string TextoCdErro(const Catalogo& msg, std::string_view cdErro);

}  // namespace ore02900

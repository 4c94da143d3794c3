/*
 * Holds the decisions of a budget execution as free functions with no changing state. ModoDe
 * supplies the constants of the chosen mode, and the functions that take a ModoExecucao judge
 * against them. Short codes and texts come in; a bool, a catalogue key or a finished text goes
 * out. The message catalogue is passed in as a callable, and Formata puts a value into the texts
 * it gives.
 */
#include "execution/ExecucaoRegras.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "house/Texts.h"

namespace ore02900 {

const ModoExecucao& ModoDe(Modo modo) {
  // Built on the first call and kept to the end of the program, so the returned reference stays
  // valid for callers that store it. A value other than Producao gets the materials set.
  static const ModoExecucao producao{"4", "Orc_J_ExPro", "P", "ExecOrcaComposicao", "PED_SEM_ITEM_EXEC_PROD", true};
  static const ModoExecucao materiais{"5", "Orc_J_ExMat", "M", "ExecOrcaComposicaoMat", "PED_SEM_ITEM_EXEC_MAT", false};
  return modo == Modo::Producao ? producao : materiais;
}

bool CaminhoRequisicao(const ModoExecucao& modo, std::string_view idGerReqExecOre) {
  return modo.PodeRequisitar && idGerReqExecOre != "P";
}

bool BloqueiaPreBase(std::string_view idOrigPrUnitOre, std::string_view cdPBaseItem) {
  return idOrigPrUnitOre == "C" && house::EmptyString(cdPBaseItem);
}

bool DesmarcaJaExecutado(const ModoExecucao& modo, std::string_view idMarcado, std::string_view idSituOrcEve) {
  return idMarcado == "S" && idSituOrcEve == modo.Situacao;
}

// nullopt means an unknown production type, which TextoTipoProducaoInvalido can put into words.
// "O" gives the same method in both modes; "C" and "A" give the mode's own.
std::optional<std::string_view> MetodoExecucao(const ModoExecucao& modo, std::string_view idTpProdPedOrev) {
  if (idTpProdPedOrev == "O") return "FecharOrca";
  if (idTpProdPedOrev == "C" || idTpProdPedOrev == "A") return modo.MetodoComposicao;
  return std::nullopt;
}

std::string TextoTipoProducaoInvalido(const Catalogo& msg, std::string_view idTpProdPedOrev) {
  return Formata(msg("Inf_TpProdPed"), idTpProdPedOrev);
}

double QuantidadeItensNeg(std::optional<std::string_view> qtItemNeg) {
  if (!qtItemNeg) return 0;
  const std::string texto(*qtItemNeg);
  char* fim = nullptr;
  // strtod sets errno on overflow but never clears it, so an old error would fail a good number.
  errno = 0;
  // Text that is empty or starts with a space skips strtod, so fim stays null and the check below
  // throws instead of returning 0. "12x" throws too, because fim stops at the x.
  const double valor = texto.empty() || texto.front() == ' ' ? 0 : std::strtod(texto.c_str(), &fim);
  if (!fim || fim == texto.c_str() || *fim != '\0' || errno != 0)
    throw std::runtime_error("\"" + texto + "\" não é um número válido (QTITEMNEG).");
  return valor;
}

bool FaltaTipoOperacao(std::string_view idObrTpOpPed, std::string_view cdTipoOper) {
  return idObrTpOpPed == "S" && house::EmptyString(cdTipoOper);
}

std::vector<Relatorio> RelatoriosDe(const std::array<bool, kRelatados>& temLinhas) {
  std::vector<Relatorio> out;
  for (const Relatorio& r : kRelatorios)
    if (temLinhas[std::size_t(r.Elemento)]) out.push_back(r);
  return out;
}

bool InformaPedidos(int inContMsg, const std::array<bool, kRelatados>& temLinhas) {
  return inContMsg == 0 && RelatoriosDe(temLinhas).empty();
}

bool AnunciaPedido(std::string_view pedidoNovo, bool respostaSim) {
  return !house::EmptyString(pedidoNovo) || respostaSim;
}

std::string_view ChaveNovoPedido(OrigemPedido origem, bool respostaSim) {
  switch (origem) {
    case OrigemPedido::Expedido:
      return respostaSim ? "PED_ITEM_NEG_ORCA" : "PED_NOVO_ORCA";
    case OrigemPedido::OrdemProducao:
      return respostaSim ? "PED_OP_NEG_ORCA" : "PED_OP_NOVO_ORCA";
    case OrigemPedido::RetiradaEstoque:
      return respostaSim ? "PED_MT_NEG_ORCA" : "PED_MT_NOVO_ORCA";
  }
  return {};
}

bool ConsultaPedidoAlterado(std::string_view nrSeqOrcaEve) { return nrSeqOrcaEve != "00"; }

std::optional<std::string_view> ChaveAvisoFinal(bool pedidoAlterado, bool todosComItens) {
  if (pedidoAlterado) return "PED_ALTERADO";
  if (todosComItens) return "SUCESSO";
  return std::nullopt;
}

std::string Formata(std::string_view texto, std::string_view valor) {
  std::string out(texto);
  // Only the first "%s" is replaced and the result is not scanned again, so a "%s" inside valor
  // stays as text. A text without one comes back unchanged.
  const std::size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, valor);
  return out;
}

bool MensagemDeParametro(std::string_view mensagem) { return mensagem.find("N_PARAM_") != std::string_view::npos; }

std::string TextoMensagemServidor(const Catalogo& msg, std::string_view mensagem) {
  // Splits at the first bar: "CHAVE|12|3" gives the key "CHAVE" and the value "12|3". Without a
  // bar the whole message is the key.
  const std::size_t barra = mensagem.find('|');
  const std::string_view chave = barra == std::string_view::npos ? mensagem : mensagem.substr(0, barra);
  const std::string texto = msg(chave);
  // An empty box would tell the operator nothing: a key this catalogue lacks shows what the server said.
  if (house::EmptyString(texto)) return std::string(mensagem);
  return barra == std::string_view::npos ? texto : Formata(texto, mensagem.substr(barra + 1));
}

std::string TextoCdErro(const Catalogo& msg, std::string_view cdErro) {
  std::string texto = msg(cdErro);
  return house::EmptyString(texto) ? std::string(cdErro) : texto;
}

}  // namespace ore02900

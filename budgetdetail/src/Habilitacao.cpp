/*
 * Turns plain state values into enabling decisions without touching a control; the screen fills
 * the inputs and applies the results.
 */
#include "budgetdetail/Habilitacao.h"

namespace ore02900 {

Habilitacao Habilita(const EstadoLista& e) {
  Habilitacao h;
  h.Paginas = !e.Vazia;
  h.Filtro = !e.FocoNaFilial && e.Marcados == 0;
  // Marks open the commands, then the status closes one of them: two marks with status "4" leave
  // ExecMat true and ExecProd false.
  const bool podeExecutar = !e.Vazia && e.Marcados >= 1;
  h.ExecProd = podeExecutar && e.Situacao != "4";
  h.ExecMat = podeExecutar && e.Situacao != "5";
  return h;
}

ComandosEdicao ComandosDe(const EstadoEdicao& e) {
  const bool editando = e.Estado == EstadoRegistro::Edit || e.Estado == EstadoRegistro::Insert;
  const bool navegando = e.Estado == EstadoRegistro::Browse;
  ComandosEdicao c;
  c.Salvar = editando && e.PaginaDadosAdic;
  c.Cancelar = c.Salvar;
  c.Alterar = navegando && !e.Vazio;
  c.Verificar = !c.Cancelar;
  c.SoNavegacao = navegando;
  return c;
}

LayoutItens LayoutItensDe(const std::string& idOrigPrUnitOre) {
  if (idOrigPrUnitOre == "C") return {false, 68, false};
  return {};
}

}  // namespace ore02900

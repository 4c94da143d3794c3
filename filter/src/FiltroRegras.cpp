/*
 * Decides whether what was entered in the dialog can become a filter, and builds that filter. Each
 * rule reads a FiltroEntrada snapshot and returns nothing when satisfied, or a message key with
 * the name of the control to focus, which the dialog's Falha shows. FiltroDe converts the same
 * kind of snapshot without checking it, so the rules must run first.
 */
#include "filter/FiltroRegras.h"

#include "house/Texts.h"

namespace ore02900 {
namespace {

using house::EmptyString;

// The texts are references into the caller's FiltroEntrada, so a ParDatas must not outlive the
// call it is built for.
struct ParDatas {
  const std::string& txDe;
  const std::string& txAte;
  TDateTime de, ate;
  const char* focoDe;
  const char* focoAte;
  const char* iniNaoInf;
  const char* finNaoInf;
  const char* iniMaiorFin;
};

// The texts decide whether an end is empty; the date values are compared only when both are
// filled. Both empty passes, and so do equal dates, while 10 May to 9 May fails with the focus on
// the first date.
std::optional<FiltroFalha> regraDatas(const ParDatas& p) {
  const bool deVazio = EmptyString(p.txDe);
  const bool ateVazio = EmptyString(p.txAte);
  if (deVazio && !ateVazio) return FiltroFalha{p.iniNaoInf, p.focoDe};
  if (!deVazio && ateVazio) return FiltroFalha{p.finNaoInf, p.focoAte};
  if (!deVazio && !ateVazio && p.ate < p.de) return FiltroFalha{p.iniMaiorFin, p.focoDe};
  return std::nullopt;
}

struct GrupoLista {
  const char* chave;
  const char* botaoLista;
};
// The order must match Selecao and listaDe, because RegraLista uses one index for the flags, the
// lists and this table.
constexpr std::array<GrupoLista, kSelecoes> kGrupos = {{
    {"LVendedor", "rbtLVendedor"},
    {"LCliente", "rbtLCliente"},
    {"LTipoServ", "rbtLTipoServ"},
    {"LTipoEven", "rbtLTipoEven"},
    {"LProduto", "rbtLProduto"},
    {"LMaoObra", "rbtLMaoObra"},
}};

}  // namespace

std::optional<FiltroFalha> RegraIntervalo(const FiltroEntrada& e) {
  const bool deVazio = EmptyString(e.OrcaDe);
  const bool ateVazio = EmptyString(e.OrcaAte);
  if (deVazio && !ateVazio) return FiltroFalha{"NRINI_N_INF", "medOrcaDe"};
  if (!deVazio && ateVazio) return FiltroFalha{"NRFIN_N_INF", "medOrcaAte"};
  // Character code by character code, as the numbers are stored: "9" sorts after "10".
  if (!deVazio && !ateVazio && e.OrcaDe.compare(e.OrcaAte) > 0) return FiltroFalha{"NRINI>NRFIN", "medOrcaDe"};
  return std::nullopt;
}

std::optional<FiltroFalha> RegraDtEvento(const FiltroEntrada& e) {
  return regraDatas({e.TxDeEvento, e.TxAteEvento, e.DeEvento, e.AteEvento, "depDeEvento", "depAteEvento",
                     "DTEVEINI_N_INF", "DTEVEFIN_N_INF", "DTEVEINI>DTEVEFIN"});
}

std::optional<FiltroFalha> RegraDtValidade(const FiltroEntrada& e) {
  return regraDatas({e.TxDeEntrega, e.TxAteEntrega, e.DeEntrega, e.AteEntrega, "depDeEntrega", "depAteEntrega",
                     "DTVALINI_N_INF", "DTVALFIN_N_INF", "DTVALINI>DTVALFIN"});
}

// A group fails when it is not set to all and has no codes. Only the first such group is reported.
std::optional<FiltroFalha> RegraLista(const FiltroEntrada& e) {
  for (int i = 0; i < kSelecoes; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!e.Todos[k] && EmptyString(e.Listas[k])) return FiltroFalha{kGrupos[k].chave, kGrupos[k].botaoLista};
  }
  return std::nullopt;
}

// With no box ticked, SituacaoDe would give an empty text.
std::optional<FiltroFalha> RegraStatus(const FiltroEntrada& e) {
  if (!e.Fechado && !e.ExecProd && !e.ExecMate) return FiltroFalha{"STATUS", "chbFechado"};
  return std::nullopt;
}

// Keeps the order in which sbtConfirmaClick runs the rules, so both report the same failure first.
std::optional<FiltroFalha> PrimeiraFalha(const FiltroEntrada& e) {
  for (auto regra : {RegraIntervalo, RegraDtEvento, RegraDtValidade, RegraLista, RegraStatus})
    if (auto f = regra(e)) return f;
  return std::nullopt;
}

TFiltro FiltroDe(const FiltroEntrada& e, const std::string& novoCliente, const std::string& titulo) {
  // A text of blanks only is empty here as it is for the rules above: no restriction at all.
  auto texto = [](const std::string& t) { return EmptyString(t) ? std::string() : t; };
  TFiltro f;
  f.NrOrcaEven = {texto(e.OrcaDe), texto(e.OrcaAte)};
  f.DtEventoDe = e.DeEvento;
  f.DtEventoAte = e.AteEvento;
  f.DtValidadeDe = e.DeEntrega;
  f.DtValidadeAte = e.AteEntrega;
  f.Situacao = SituacaoDe(e.Fechado, e.ExecProd, e.ExecMate);
  auto sel = [&](auto& s, Selecao which) {
    const auto k = static_cast<std::size_t>(which);
    s.Todos = e.Todos[k];
    s.Lista = e.Listas[k];
  };
  sel(f.Vendedor, Selecao::Vendedor);
  sel(f.Cliente, Selecao::Cliente);
  sel(f.TipoServ, Selecao::TipoServ);
  sel(f.TipoEven, Selecao::TipoEven);
  sel(f.Produto, Selecao::Produto);
  sel(f.MaoObra, Selecao::MaoObra);
  f.NovoCliente = texto(novoCliente);
  f.Titulo = texto(titulo);
  return f;
}

}  // namespace ore02900

#pragma once
// The confirm's rules of the filter dialog, apart from the controls: what the operator entered goes in,
// the first rule broken comes out as its catalogue key and the control that takes the focus.
#include <array>
#include <optional>
#include <string>

#include "filter/TFiltro.h"

namespace ore02900 {

// The six selections in the order the dialog checks and writes them.
enum class Selecao { Vendedor, Cliente, TipoServ, TipoEven, Produto, MaoObra };
inline constexpr int kSelecoes = 6;

struct FiltroEntrada {
  std::string OrcaDe, OrcaAte;
  // The date fields' texts tell "empty"; their dates (0 when empty) tell the order.
  std::string TxDeEvento, TxAteEvento, TxDeEntrega, TxAteEntrega;
  TDateTime DeEvento = 0, AteEvento = 0, DeEntrega = 0, AteEntrega = 0;
  std::array<bool, kSelecoes> Todos{true, true, true, true, true, true};
  std::array<std::string, kSelecoes> Listas;  // the working list texts
  bool Fechado = true, ExecProd = false, ExecMate = false;
};

struct FiltroFalha {
  std::string Chave;  // catalogue key of the message
  std::string Foco;   // name of the control that takes the focus
  friend bool operator==(const FiltroFalha&, const FiltroFalha&) = default;
};

// Each returns the failure of its own criterion, in the order of the checks inside it.
std::optional<FiltroFalha> RegraIntervalo(const FiltroEntrada& e);
std::optional<FiltroFalha> RegraDtEvento(const FiltroEntrada& e);
std::optional<FiltroFalha> RegraDtValidade(const FiltroEntrada& e);
std::optional<FiltroFalha> RegraLista(const FiltroEntrada& e);
std::optional<FiltroFalha> RegraStatus(const FiltroEntrada& e);

// The first failure in the confirm's order, or none when every criterion is sound.
std::optional<FiltroFalha> PrimeiraFalha(const FiltroEntrada& e);

// The record the confirm writes from a sound entry.
TFiltro FiltroDe(const FiltroEntrada& e, const std::string& novoCliente, const std::string& titulo);

}  // namespace ore02900

/*
 * Flattens the branch and filter into the positional list that sbtVerificarClick sends to the
 * server.
 */
#include "budgetlist/ListArguments.h"

namespace ore02900 {

ArgumentosLista ArgumentosOrcaEvento(const std::string& filial, const TFiltro& f) {
  // Position alone identifies an argument: swapping two texts still compiles but would filter on
  // the wrong field.
  return {filial,
          f.NrOrcaEven.De,
          f.NrOrcaEven.Ate,
          f.DtEventoDe,
          f.DtEventoAte,
          f.DtValidadeDe,
          f.DtValidadeAte,
          ListaServidor(f.Vendedor),
          ListaServidor(f.Cliente),
          ListaServidor(f.TipoServ),
          ListaServidor(f.TipoEven),
          ListaServidor(f.Produto),
          ListaServidor(f.MaoObra),
          f.Situacao,
          f.NovoCliente,
          f.Titulo};
}

}  // namespace ore02900

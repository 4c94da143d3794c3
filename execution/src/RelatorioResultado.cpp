/*
 * Opens the report screen on a record set that has rows, keeping the handle passed to it alive
 * until LoadBPL returns.
 */
#include "execution/RelatorioResultado.h"

#include <any>

#include "execution/RegistrosExecucao.h"
#include "house/DataSetHandles.h"
#include "house/LoadBPL.h"

namespace ore02900 {

bool RelataResultado(vcl::TClientDataSet& registros, const std::string& mensagem) {
  if (!TemLinhas(registros)) return false;
  house::TDataSetHandleScope handle(registros);
  house::LoadBPL(kTelaRelatorio, {std::any(handle.Handle()), std::any(mensagem)});
  return true;
}

}  // namespace ore02900

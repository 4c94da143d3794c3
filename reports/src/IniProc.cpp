#include <memory>

#include "house/CursorScope.h"
#include "house/DataSetHandles.h"
#include "house/LoadBPL.h"
#include "reports/Parametros.h"
#include "reports/TfrmRelatorio.h"
#include "toolkit/data/TClientDataSet.h"

namespace ore00610 {

void CriaRelatorio() {
  const ParametrosRelatorio p = LeParametros(house::BPLParams());
  const vcl::TClientDataSet& conjunto = house::ResolveDataSetHandle(p.conjunto);
  std::unique_ptr<TfrmRelatorio> frm;
  {
    house::TCursorScope ampulheta;
    frm.reset(vcl::CreateForm<TfrmRelatorio>(vcl::Application, conjunto, p.mensagem));
  }
  frm->ShowModal();
}

}  // namespace ore00610

extern "C" {

void IniProc() { ore00610::CriaRelatorio(); }

const char* ModuleTitle() { return "Relatório de Resultados"; }

// The report has nothing to show without the record set another screen hands it.
bool ModuleOpensAlone() { return false; }
}

// A stand-in report screen ORE00610: resolves the record set's handle while it runs, as the report screen
// does, and keeps what it would show.
#include <any>
#include <string>
#include <vector>

#include "RelatorioGravado.h"
#include "house/DataSetHandles.h"
#include "house/LoadBPL.h"
#include "toolkit/data/TClientDataSet.h"

extern "C" {

std::vector<screen_test::RelatorioGravado> relatoriosGravados;

void IniProc() {
  const auto& params = house::BPLParams();
  if (params.size() != 2) throw std::runtime_error("relatório com parâmetros inesperados");
  vcl::TClientDataSet& cds = house::ResolveDataSetHandle(std::any_cast<house::TDataSetHandle>(params[0]));
  screen_test::RelatorioGravado r;
  r.Mensagem = std::any_cast<std::string>(params[1]);
  r.Registro = cds.Name();
  for (int f = 0; f < cds.FieldCount(); ++f)
    if (cds.Fields(f)->Visible()) r.Colunas.push_back(cds.Fields(f)->DisplayLabel());
  for (cds.First(); !cds.Eof(); cds.Next()) {
    std::vector<std::string> linha;
    for (int f = 0; f < cds.FieldCount(); ++f)
      if (cds.Fields(f)->Visible()) linha.push_back(cds.Fields(f)->DisplayText());
    r.Linhas.push_back(std::move(linha));
  }
  relatoriosGravados.push_back(std::move(r));
}

const char* ModuleTitle() { return "Relatório (teste)"; }
}

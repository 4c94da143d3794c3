/*
 * Fills client data sets, opens the report module over them and reads the resulting grid back as
 * text. The operator context is set first, since it names the folder the module is loaded from;
 * the messages and the record sets built over them follow.
 */
#include "ReportFixture.h"

#include <any>

#include "catalogue/Catalogue.h"
#include "house/Context.h"
#include "house/DataSetHandles.h"
#include "house/LoadBPL.h"
#include "toolkit/data/Packet.h"

namespace reports_test {

EstadoConjunto Estado(const vcl::TClientDataSet& cds) {
  return EstadoConjunto{cds.Active(), cds.RecNo(), cds.Filter(), cds.Filtered(), cds.ChangeCount(), cds.Data()};
}

void Preenche(vcl::TClientDataSet& cds, const std::vector<std::vector<vcl::Variant>>& linhas) {
  vcl::TPacketBuilder b(cds.DataFieldDefs());
  for (const auto& l : linhas) b.AppendRow(l);
  cds.SetData(b.Finish());
}

ReportTest::ReportTest() {
  house::OperatorContext ctx;
  ctx.operatorCode = "OPER1";
  ctx.modulesDir = ORE_MODULE_DIR;
  house::setContext(ctx);
  msg = std::make_unique<house::TMessages>(nullptr);
  msg->SetLines(ore02900::ExecOrcRows());
  reg = std::make_unique<ore02900::TRegistrosExecucao>(*msg);
}

ReportTest::~ReportTest() {
  // The record sets were built over the messages, so they are released first.
  reg.reset();
  msg.reset();
}

void ReportTest::Abre(vcl::TClientDataSet& cds, const std::string& mensagem,
                      std::function<void(ore00610::TfrmRelatorio&)> script) {
  // The script is registered before the module is loaded, because the report opens modally inside
  // LoadBPL. The handle lives until this method returns and so outlasts the report.
  ui->OnModal<ore00610::TfrmRelatorio>(std::move(script));
  house::TDataSetHandleScope handle(cds);
  house::LoadBPL("ORE00610", {std::any(handle.Handle()), std::any(mensagem)});
}

std::vector<std::string> ReportTest::Titulos(vcl::TDBGrid& grid) {
  std::vector<std::string> t;
  for (int c = 0; c < grid.ColumnCount(); ++c) t.push_back(grid.Column(c).TitleText());
  return t;
}

std::vector<std::vector<std::string>> ReportTest::Linhas(vcl::TDBGrid& grid, int ate) {
  std::vector<std::vector<std::string>> linhas;
  for (int r = 0; r < std::min(grid.RowCount(), ate); ++r) {
    auto& l = linhas.emplace_back();
    for (int c = 0; c < grid.ColumnCount(); ++c) l.push_back(grid.CellText(r, c));
  }
  return linhas;
}

}  // namespace reports_test

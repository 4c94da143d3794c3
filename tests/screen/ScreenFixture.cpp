/*
 * Gives each test its own fixture database and server, points the operator's context at them and
 * opens the screen through IniProc. Abre writes the context before IniProc and sets tela, so
 * CarregaLista and direct uses of tela must come after it. TearDown deletes the screen first and
 * the server second, so the form never outlives the server it talks to.
 */
#include "ScreenFixture.h"

#include "execution/RegistrosExecucao.h"
#include "filter/FiltroFechaOrca.h"
#include "house/Context.h"
#include "house/DataModule.h"
#include "support/Fixture.h"

namespace screen_test {

ServidorDeTeste::ServidorDeTeste() : support::ServedServer(support::freshFixture()) {}

ServidorDeTeste::~ServidorDeTeste() { house::closeLocalDatabase(); }

void ServidorDeTeste::Contexto(bool filialFixa) const {
  house::OperatorContext ctx;
  ctx.operatorCode = std::string(support::kOperator);
  ctx.password = std::string(support::kPassword);
  ctx.branchCode = std::string(support::kBranch);
  ctx.branchName = "Buffet Central";
  ctx.branchFixed = filialFixa;
  ctx.serverHost = "127.0.0.1";
  ctx.serverPort = port();
  ctx.databaseUrl = url();
  house::setContext(ctx);
}

void OrdensDeProducao(ore02900::TRegistrosExecucao& registros) {
  auto& cds = *registros.cdsPedidoOp;
  cds.CreateDataSet();
  const std::vector<std::vector<std::string>> linhas = {
      {"0000000001", "0101001", "Coxinha de frango", "0000000001", "10001", "1", "0001", "0000000003"},
      {"0000000002", "0102001", "Brigadeiro", "0000000001", "10003", "2", "0001", "0000000003"}};
  for (const auto& l : linhas) {
    cds.Append();
    // Texts go in by field position, so the order within a row has to match the field order of
    // cdsPedidoOp.
    for (std::size_t i = 0; i < l.size(); ++i) cds.Fields(int(i))->SetAsString(l[i]);
    cds.Post();
  }
}

void FechaTela() {
  // A form that closed itself has already cleared boStCriado, so checking the flag as well as the
  // pointer avoids deleting it twice.
  if (ore02900::boStCriado && ore02900::frmExecOrc) delete ore02900::frmExecOrc;
  ore02900::boStCriado = false;
}

void ScreenTest::SetUp() {
  servidor = std::make_unique<ServidorDeTeste>();
  url = servidor->url();
}

void ScreenTest::TearDown() {
  FechaTela();
  servidor.reset();
}

ore02900::TfrmExecOrc& ScreenTest::Abre(bool filialFixa) {
  servidor->Contexto(filialFixa);
  IniProc();
  tela = ore02900::frmExecOrc;
  return *tela;
}

void ScreenTest::CarregaLista() {
  // The handler must be registered before the focus moves, because leaving the branch field opens
  // the modal dialog at once.
  ui->OnModal<ore02900::TfrmFiltroFechaOrca>([this](ore02900::TfrmFiltroFechaOrca& f) { ui->Click(*f.sbtConfirma); });
  ui->Focus(*tela->dbgPadrao);
}

std::vector<std::string> ScreenTest::Coluna(vcl::TDBGrid& grid, int col) {
  std::vector<std::string> out;
  for (int r = 0; r < grid.RowCount(); ++r) out.push_back(grid.CellText(r, col));
  return out;
}

}  // namespace screen_test

#include "ScreenFixture.h"

#include <stdexcept>

#include "filter/FiltroFechaOrca.h"
#include "house/Context.h"
#include "house/DataModule.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"

namespace screen_test {

ServidorDeTeste::ServidorDeTeste() : url(support::freshDatabase("sqlite")) {
  if (url.empty()) throw std::runtime_error("no temporary folder for the fixture database");
  support::makeFixture(url);
  oreserver::ServerOptions options;
  options.dbUrl = url;
  options.log = [](std::string_view) {};
  options.callLog = [this](const oreserver::CallRecord& c) {
    std::lock_guard lock(mutex_);
    calls_.push_back(c);
    if (recusa_ && recusa_(c)) throw std::runtime_error("Falha no servidor de aplicação ao atender " + c.method + ".");
  };
  server = std::make_unique<oreserver::Server>(options);
}

ServidorDeTeste::~ServidorDeTeste() {
  house::closeLocalDatabase();
  server->stop();
}

void ServidorDeTeste::Contexto(bool filialFixa) const {
  house::OperatorContext ctx;
  ctx.operatorCode = std::string(support::kOperator);
  ctx.password = std::string(support::kPassword);
  ctx.branchCode = std::string(support::kBranch);
  ctx.branchName = "Buffet Central";
  ctx.branchFixed = filialFixa;
  ctx.serverHost = "127.0.0.1";
  ctx.serverPort = server->port();
  ctx.databaseUrl = url;
  house::setContext(ctx);
}

std::vector<oreserver::CallRecord> ServidorDeTeste::Chamadas() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<oreserver::CallRecord> ServidorDeTeste::Chamadas(const std::string& method) const {
  std::vector<oreserver::CallRecord> out;
  for (auto& c : Chamadas())
    if (c.method == method) out.push_back(c);
  return out;
}

void ServidorDeTeste::LimpaChamadas() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

void ServidorDeTeste::Recusa(std::function<bool(const oreserver::CallRecord&)> quando) {
  std::lock_guard lock(mutex_);
  recusa_ = std::move(quando);
}

void FechaTela() {
  if (ore02900::boStCriado && ore02900::frmExecOrc) delete ore02900::frmExecOrc;
  ore02900::boStCriado = false;
}

void ScreenTest::SetUp() {
  servidor = std::make_unique<ServidorDeTeste>();
  url = servidor->url;
  app = std::make_unique<vcl::TApplication>();
  ui = std::make_unique<vcl::headless::THeadlessSystem>();
}

void ScreenTest::TearDown() {
  FechaTela();
  app.reset();
  ui.reset();
  servidor.reset();
}

ore02900::TfrmExecOrc& ScreenTest::Abre(bool filialFixa) {
  servidor->Contexto(filialFixa);
  IniProc();
  tela = ore02900::frmExecOrc;
  return *tela;
}

void ScreenTest::CarregaLista() {
  ui->OnModal<ore02900::TfrmFiltroFechaOrca>([this](ore02900::TfrmFiltroFechaOrca& f) { ui->Click(*f.sbtConfirma); });
  ui->Focus(*tela->dbgPadrao);
}

std::vector<std::string> ScreenTest::Coluna(vcl::TDBGrid& grid, int col) {
  std::vector<std::string> out;
  for (int r = 0; r < grid.RowCount(); ++r) out.push_back(grid.CellText(r, col));
  return out;
}

}  // namespace screen_test

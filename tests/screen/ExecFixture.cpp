/*
 * Drives the budget execution screen for tests while a scripted server stands between it and the
 * test server. Pacote, Parametros and Resultado build the data packets such a server can answer
 * with. SetUp starts the scripted server on top of the base fixture, and AbreComLista points the
 * screen's context at it, opens the screen and answers its filter. The other methods act on the
 * grid through the simulated user interface, or read back rows, database contents, called methods
 * and recorded reports. AbreComLista must run before the methods that use the grid.
 */
#include "ExecFixture.h"

#include <dlfcn.h>

#include <filesystem>

#include "db/Connection.h"
#include "execution/ResultFields.h"
#include "budgetdetail/DetailFields.h"
#include "filter/FiltroFechaOrca.h"
#include "house/Context.h"
#include "support/QueryRows.h"
#include "toolkit/data/TClientDataSet.h"

namespace screen_test {

rpc::Value Pacote(ore02900::FieldDecls campos, const Linhas& linhas) {
  vcl::TClientDataSet cds;
  ore02900::CriaCampos(cds, campos);
  cds.CreateDataSet();
  for (const auto& linha : linhas) {
    cds.Append();
    // Values go in by position, so a row must not have more values than there are fields; a
    // shorter row leaves the last fields unset.
    for (std::size_t i = 0; i < linha.size(); ++i) cds.Fields(int(i))->SetAsString(linha[i]);
    cds.Post();
  }
  // Folds the change log into the data, so that the rows travel as existing records and not as
  // pending inserts.
  cds.MergeChangeLog();
  return rpc::Value(cds.Data());
}

rpc::Value Parametros(const std::string& gerReq, const std::string& pBase, const std::string& tpProd,
                      const std::string& origPrUnit) {
  return Pacote(ore02900::ParamOrcaEveFields(), {{gerReq, pBase, tpProd, origPrUnit}});
}

rpc::Value Resultado(const std::vector<std::pair<int, Linhas>>& registros, bool todosComItens) {
  using namespace ore02900;
  // The order is the contract: the position here is both the element number used in registros and
  // the position in the reply.
  const FieldDecls campos[] = {ErroFields(),         ProdSemDepFields(), PedidoOpFields(), MsgPedExpFields(),
                               OrcaPendenteFields(), ErroProdFields(),   ErroFilFields(),  VerifOrcaExecFields()};
  rpc::Value::Array out;
  // An element that registros does not name still yields a packet, with fields but no rows. If it
  // is named twice, the last entry wins. The boolean added afterwards makes nine elements.
  for (int e = 0; e < 8; ++e) {
    Linhas linhas;
    for (const auto& [elemento, l] : registros)
      if (elemento == e) linhas = l;
    out.push_back(Pacote(campos[e], linhas));
  }
  out.emplace_back(todosComItens);
  return rpc::Value(std::move(out));
}

namespace {

std::vector<RelatorioGravado>* gravados() {
  const auto file = std::filesystem::path(REPORT_MODULES_DIR) / "libORE00610.so";
  // RTLD_NOLOAD yields a handle only if the library is already in the process, so null means that
  // no report module has been loaded yet.
  void* h = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  return h ? static_cast<std::vector<RelatorioGravado>*>(dlsym(h, "relatoriosGravados")) : nullptr;
}

}  // namespace

void ExecTest::SetUp() {
  ScreenTest::SetUp();
  roteiro = std::make_unique<ServidorRoteiro>(servidor->port());
  // The library can stay loaded from an earlier test, and its records with it, so they are emptied
  // here.
  if (auto* g = gravados()) g->clear();
}

void ExecTest::TearDown() {
  // The screen is closed first, while the servers it talks to are still there.
  FechaTela();
  roteiro.reset();
  ScreenTest::TearDown();
}

void ExecTest::AbreComLista(bool executados) {
  servidor->Contexto(false);
  house::OperatorContext ctx = house::context();
  // The screen calls the scripted server's port, which is how MetodosDesde can see its calls.
  ctx.serverPort = roteiro->port();
  ctx.modulesDir = REPORT_MODULES_DIR;
  house::setContext(ctx);
  IniProc();
  tela = ore02900::frmExecOrc;
  // Registered before the grid takes the focus. The flag is captured by value because the handler
  // can run after this method's arguments are gone.
  ui->OnModal<ore02900::TfrmFiltroFechaOrca>([this, executados](ore02900::TfrmFiltroFechaOrca& f) {
    if (executados) {
      ui->Click(*f.chbExecProd);
      ui->Click(*f.chbExecMate);
    }
    ui->Click(*f.sbtConfirma);
  });
  ui->Focus(*tela->dbgPadrao);
  // Messages and reports left over from opening are dropped, so a test sees only what it causes
  // itself.
  ui->ClearMessages();
  if (auto* g = gravados()) g->clear();
}

int ExecTest::Linha(const std::string& numero, const std::string& seq) const {
  auto& cds = *tela->cdsOrcaEvento;
  for (int r = 0; r < cds.RecordCount(); ++r) {
    // The variable looks unused, but while it exists the dataset's fields read row r.
    vcl::TDataSet::TRowPeek linha(cds, r);
    if (cds.FieldByName("NRORCAEVENTO")->AsString() == numero && cds.FieldByName("NRSEQORCAEVE")->AsString() == seq)
      return r;
  }
  return -1;
}

void ExecTest::Marca(std::initializer_list<const char*> numeros) {
  for (const char* n : numeros) {
    const int r = Linha(n);
    // A failed ASSERT leaves only this method: the remaining numbers stay unmarked and the calling
    // test goes on.
    ASSERT_GE(r, 0) << n;
    ui->CellClick(*tela->dbgPadrao, r, 0);
  }
}

void ExecTest::VaiPara(const std::string& numero, const std::string& seq) {
  const int r = Linha(numero, seq);
  ASSERT_GE(r, 0) << numero;
  // Clicks column 3, whereas Marca clicks column 0.
  ui->CellClick(*tela->dbgPadrao, r, 3);
}

std::string ExecTest::Marcas() const {
  std::string out;
  auto& cds = *tela->cdsOrcaEvento;
  for (int r = 0; r < cds.RecordCount(); ++r) {
    vcl::TDataSet::TRowPeek linha(cds, r);
    const std::string m = cds.FieldByName("IDMARCADO")->AsString();
    // One entry per row in list order; three rows without a mark give "---".
    out += m.empty() ? "-" : m;
  }
  return out;
}

void ExecTest::NovaBase() {
  FechaTela();
  // The scripted server was built on the old server's port, so it goes first and is rebuilt last.
  // The url must be renewed too, because Sql and Consulta open the database through it.
  roteiro.reset();
  servidor.reset();
  servidor = std::make_unique<ServidorDeTeste>();
  url = servidor->url();
  roteiro = std::make_unique<ServidorRoteiro>(servidor->port());
}

void ExecTest::Sql(const std::string& statements) const {
  auto db = db::open(url);
  db.execScript(statements);
}

std::vector<std::string> ExecTest::Consulta(const std::string& query) const { return support::queryRows(url, query); }

std::string ExecTest::SituacaoNaLista(const std::string& numero, const std::string& seq) const {
  const int r = Linha(numero, seq);
  // A fixed text keeps a missing row apart from a row whose status is blank.
  if (r < 0) return "<not listed>";
  vcl::TDataSet::TRowPeek linha(*tela->cdsOrcaEvento, r);
  return tela->cdsOrcaEvento->FieldByName("IDSITUORCEVE")->DisplayText();
}

std::vector<RelatorioGravado> ExecTest::Relatorios() const {
  auto* g = gravados();
  return g ? *g : std::vector<RelatorioGravado>{};
}

std::vector<std::pair<std::string, std::string>> ExecTest::Relatados() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& r : Relatorios()) out.emplace_back(r.Registro, r.Mensagem);
  return out;
}

std::vector<std::string> ExecTest::MetodosDesde(std::size_t inicio) const {
  const auto todos = roteiro->Metodos();
  // The start is capped at the list's length: with three calls, 1 gives the last two and 5 gives
  // none.
  return {todos.begin() + std::ptrdiff_t(std::min(inicio, todos.size())), todos.end()};
}

}  // namespace screen_test

// The screen as an operator sees it, rendered by the Qt view on the offscreen platform: the list with
// marks and an approved budget in red, the filter dialog, and every detail page. The pictures land in
// <build>/screenshots/screen-*.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "../qtview/QtTestSupport.h"
#include "ScreenFixture.h"
#include "execution/RegistrosExecucao.h"
#include "execution/TfrmErroAprova.h"
#include "filter/FiltroFechaOrca.h"
#include "filter/TFiltro.h"
#include "qtview/QtWindowSystem.h"

namespace screen_test {
namespace {

class ScreenShots : public ::testing::Test {
 protected:
  void SetUp() override {
    servidor = std::make_unique<ServidorDeTeste>();
    app = std::make_unique<vcl::TApplication>();
    ws = std::make_unique<qtview::TQtWindowSystem>();
    servidor->Contexto(false);
  }
  void TearDown() override {
    FechaTela();
    app.reset();
    ws.reset();
    servidor.reset();
  }
  // Saves the window of the form and checks the picture is not blank.
  void Foto(const vcl::TCustomForm& form, const std::string& name) {
    qttest::Pump();
    QWidget* w = ws->WindowOf(form);
    ASSERT_NE(w, nullptr);
    const QImage image = w->grab().toImage();
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(image.save(QString::fromStdString(qttest::ScreenshotPath("screen-" + name.substr(0, name.size() - 4)))));
  }

  std::unique_ptr<ServidorDeTeste> servidor;
  std::unique_ptr<vcl::TApplication> app;
  std::unique_ptr<qtview::TQtWindowSystem> ws;
};

TEST_F(ScreenShots, ListFilterDialogAndEveryPage) {
  IniProc();
  ore02900::TfrmExecOrc& t = *ore02900::frmExecOrc;
  t.SetBounds(0, 0, 1000, 600);
  qttest::Pump();

  bool dialogo = false;
  qttest::WhenModal([&](QWidget*) {
    ASSERT_NE(ore02900::frmFiltroFechaOrca, nullptr);
    dialogo = true;
    Foto(*ore02900::frmFiltroFechaOrca, "filtro.png");
    vcl::input::Click(*ore02900::frmFiltroFechaOrca->sbtConfirma);
  });
  vcl::input::Focus(*t.dbgPadrao);
  qttest::Pump();
  ASSERT_TRUE(dialogo);
  ASSERT_TRUE(t.cdsOrcaEvento->Active());

  // Every status, so that the approved budget (red) is listed too; some budgets marked.
  ore02900::Filtro.Situacao = "12345678";
  t.sbtVerificarClick(nullptr);
  ASSERT_GT(t.cdsOrcaEvento->RecordCount(), 5);
  vcl::input::CellClick(*t.dbgPadrao, 0, 0);
  vcl::input::CellClick(*t.dbgPadrao, 2, 0);
  vcl::input::CellClick(*t.dbgPadrao, 0, 1);
  Foto(t, "lista.png");

  struct Pagina {
    vcl::TTabSheet* page;
    const char* name;
  } paginas[] = {{t.tshFormulario, "formulario.png"}, {t.tshItens, "itens.png"},
                 {t.tshMaoObra, "maoobra.png"},       {t.tshDadosAdic, "dadosadic.png"},
                 {t.tshObservacao, "obs-interna.png"}};
  for (const Pagina& p : paginas) {
    ASSERT_TRUE(vcl::input::SelectPage(*t.pgcPadrao, p.page->PageIndex()));
    Foto(t, p.name);
  }
  vcl::input::SelectPage(*t.pgcObservacao, t.tshObsExt->PageIndex());
  Foto(t, "obs-externa.png");
}

TEST_F(ScreenShots, MessageListDialog) {
  house::TMessages msg(nullptr);
  ore02900::TRegistrosExecucao registros(msg);
  auto& cds = *registros.cdsPedidoOp;
  cds.CreateDataSet();
  const std::vector<std::vector<std::string>> linhas = {
      {"0000000001", "0101001", "Coxinha de frango", "0000000001", "10001", "1", "0001", "0000000003"},
      {"0000000002", "0102001", "Brigadeiro", "0000000001", "10003", "2", "0001", "0000000003"}};
  for (const auto& l : linhas) {
    cds.Append();
    for (std::size_t i = 0; i < l.size(); ++i) cds.Fields(int(i))->SetAsString(l[i]);
    cds.Post();
  }
  bool visto = false;
  qttest::WhenModal([&](QWidget*) {
    ASSERT_NE(ore02900::frmErroAprova, nullptr);
    visto = true;
    Foto(*ore02900::frmErroAprova, "erroaprova.png");
    vcl::input::Click(*ore02900::frmErroAprova->btnOK);
  });
  ore02900::CriaErroAprova(&cds, "Existe ordem de produção para os seguintes produtos. Orçamento não pode ser "
                                 "executado.");
  EXPECT_TRUE(visto);
}

}  // namespace
}  // namespace screen_test

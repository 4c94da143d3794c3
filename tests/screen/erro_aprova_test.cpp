// The message-list dialog other modules open with CriaErroAprova, driven as the operator does.
#include <gtest/gtest.h>

#include <memory>

#include "ScreenFixture.h"
#include "execution/RegistrosExecucao.h"
#include "execution/TfrmErroAprova.h"
#include "house/TMessages.h"
#include "support/Headless.h"

namespace ore02900 {
namespace {

// The record sets are built from *msg, so msg is created first and released last. Each test
// registers its OnModal handler before calling CriaErroAprova, because the handler plays the
// operator while that call is still inside the modal dialog.
class ScreenErroAprova : public support::HeadlessTest {
 protected:
  void SetUp() override {
    msg = std::make_unique<house::TMessages>(nullptr);
    registros = std::make_unique<TRegistrosExecucao>(*msg);
    // Production orders in the way: four of the eight fields are hidden.
    screen_test::OrdensDeProducao(*registros);
  }
  void TearDown() override {
    registros.reset();
    msg.reset();
  }
  std::unique_ptr<house::TMessages> msg;
  std::unique_ptr<TRegistrosExecucao> registros;
};

TEST_F(ScreenErroAprova, ShowsTheMessageAboveTheVisibleFieldsAndEnterInTheGridClosesIt) {
  bool fechou = false;
  ui->OnModal<TfrmErroAprova>([&](TfrmErroAprova& f) {
    EXPECT_EQ(f.Caption(), "Atenção");
    EXPECT_EQ(f.BorderStyle(), vcl::TBorderStyle::bsDialog);
    EXPECT_EQ(f.ClientWidth(), 728);
    EXPECT_EQ(f.ClientHeight(), 223);
    EXPECT_EQ(f.memInforma->Text(), "Existe ordem de produção para os seguintes produtos.");
    EXPECT_TRUE(f.memInforma->ReadOnly());
    EXPECT_EQ(f.Panel1->Height(), 52);
    EXPECT_EQ(f.Panel2->Height(), 38);
    // The grid takes what the two panels leave of the client height: 223 - 52 - 38 = 133.
    EXPECT_EQ(f.dbgMensagem->Height(), 133);
    EXPECT_EQ(f.btnOK->Caption(), "&OK");
    EXPECT_FALSE(f.imgErroOri->Picture().Empty());
    std::vector<std::string> titulos;
    for (int c = 0; c < f.dbgMensagem->ColumnCount(); ++c) titulos.push_back(f.dbgMensagem->Column(c).TitleText());
    EXPECT_EQ(titulos, (std::vector<std::string>{"Nr. Op.", "Código", "Nome do Produto", "NRORCAEVENTO"}));
    EXPECT_EQ(f.dbgMensagem->RowCount(), 2);
    // Rows and columns count from 0, so this is the second row under "Nome do Produto".
    EXPECT_EQ(f.dbgMensagem->CellText(1, 2), "Brigadeiro");
    EXPECT_FALSE(f.dbgMensagem->HasOption(vcl::dgEditing));
    EXPECT_FALSE(f.dbgMensagem->HasOption(vcl::dgIndicator));
    EXPECT_TRUE(f.dbgMensagem->HasOption(vcl::dgRowSelect));
    // Keys go to the focused control; without the focus the presses below would prove nothing
    // about the grid.
    ASSERT_TRUE(ui->Focus(*f.dbgMensagem));
    ui->Press(vcl::VK_DOWN);
    ui->Press(vcl::VK_RETURN);
    // Read while the form still exists. After the call it is gone, and this flag is what shows
    // that Enter closed it.
    fechou = f.ModalResult() != vcl::mrNone;
  });
  CriaErroAprova(registros->cdsPedidoOp.get(), "Existe ordem de produção para os seguintes produtos.");
  EXPECT_TRUE(fechou);
  ASSERT_EQ(ui->ModalForms().size(), 1u);
  EXPECT_EQ(ui->ModalForms()[0].FormName, "frmErroAprova");
  EXPECT_EQ(frmErroAprova, nullptr) << "the dialog frees itself once closed";
}

TEST_F(ScreenErroAprova, OKClosesEachFreshDialog) {
  int vistos = 0;
  ui->OnModal<TfrmErroAprova>([&](TfrmErroAprova& f) {
    ++vistos;
    ui->Click(*f.btnOK);
    EXPECT_NE(f.ModalResult(), vcl::mrNone);
  });
  CriaErroAprova(registros->cdsPedidoOp.get(), "primeiro");
  // The second call passes another record set and reuses the same handler; vistos reaches 2 only
  // if both calls opened a dialog.
  CriaErroAprova(registros->cdsErro.get(), "segundo");
  EXPECT_EQ(vistos, 2);
  EXPECT_EQ(ui->ModalForms().size(), 2u);
}

}  // namespace
}  // namespace ore02900

// The screen as an operator sees it, rendered by the Qt view on the offscreen platform: the list with
// marks and an approved budget in red, the filter dialog, and every detail page. The pictures land in
// <build>/screenshots/screen-*.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <QWidget>

#include "../qtview/QtTestSupport.h"
#include "ScreenFixture.h"
#include "execution/RegistrosExecucao.h"
#include "execution/TfrmErroAprova.h"
#include "filter/FiltroFechaOrca.h"
#include "filter/TFiltro.h"
#include "host/DateCalendar.h"
#include "house/TDateEditPlus.h"
#include "house/TNumberEdit.h"
#include "qtview/QtWindowSystem.h"
#include "toolkit/data/DateTime.h"

namespace screen_test {
namespace {

class ScreenShots : public ::testing::Test, protected support::TestApplication<qtview::TQtWindowSystem> {
 protected:
  void SetUp() override {
    servidor = std::make_unique<ServidorDeTeste>();
    servidor->Contexto(false);
  }
  void TearDown() override {
    FechaTela();
    servidor.reset();
  }
  // Saves the window of the form and checks the picture is not blank.
  void Foto(const vcl::TCustomForm& form, const std::string& name) {
    qttest::Pump();
    QWidget* w = ui->WindowOf(form);
    ASSERT_NE(w, nullptr);
    const QImage image = w->grab().toImage();
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(
        image.save(QString::fromStdString(qttest::ScreenshotPath("screen-" + name.substr(0, name.size() - 4)))));
  }

  // Opens the screen at 1000 x 600 and enters the list, cancelling the filter dialog it shows first.
  ore02900::TfrmExecOrc& AbreSemFiltro() {
    IniProc();
    ore02900::TfrmExecOrc& t = *ore02900::frmExecOrc;
    t.SetBounds(0, 0, 1000, 600);
    qttest::WhenModal([](QWidget*) { vcl::input::Click(*ore02900::frmFiltroFechaOrca->sbtCancel); });
    vcl::input::Focus(*t.dbgPadrao);
    qttest::Pump();
    return t;
  }

  std::unique_ptr<ServidorDeTeste> servidor;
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
  } paginas[] = {{t.tshFormulario, "formulario.png"},
                 {t.tshItens, "itens.png"},
                 {t.tshMaoObra, "maoobra.png"},
                 {t.tshDadosAdic, "dadosadic.png"},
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
  OrdensDeProducao(registros);
  bool visto = false;
  qttest::WhenModal([&](QWidget*) {
    ASSERT_NE(ore02900::frmErroAprova, nullptr);
    visto = true;
    Foto(*ore02900::frmErroAprova, "erroaprova.png");
    vcl::input::Click(*ore02900::frmErroAprova->btnOK);
  });
  ore02900::CriaErroAprova(registros.cdsPedidoOp.get(),
                           "Existe ordem de produção para os seguintes produtos. Orçamento não pode ser executado.");
  EXPECT_TRUE(visto);
}

// Where a date field shows its whole date beside its calendar button: with the caret at the end, as
// after typing the date, the text has not scrolled (every point of the field maps to the same character
// position as with the caret at the start).
void MostraDataInteira(qtview::TQtWindowSystem& ws, vcl::TCustomEdit& edit) {
  SCOPED_TRACE(edit.Name().empty() ? edit.Parent()->Name() : edit.Name());
  auto* line = qobject_cast<QLineEdit*>(ws.WidgetOf(edit));
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->text().size(), 10) << line->text().toStdString();
  EXPECT_EQ(line->actions().size(), 1);  // the calendar button
  auto positions = [line](int caret) {
    line->setCursorPosition(caret);
    line->grab();  // the line edit scrolls its text as it paints
    std::vector<int> at;
    for (int x = 0; x < line->width(); ++x) at.push_back(line->cursorPositionAt(QPoint(x, line->height() / 2)));
    return at;
  };
  const std::vector<int> start = positions(0);
  EXPECT_EQ(positions(10), start);
  line->setCursorPosition(0);
}

std::vector<vcl::TCustomEdit*> CamposDeData(vcl::TComponent& owner, vcl::TWinControl& within) {
  std::vector<vcl::TCustomEdit*> out;
  for (int i = 0; i < owner.ComponentCount(); ++i)
    if (auto* e = dynamic_cast<vcl::TCustomEdit*>(owner.Components(i)))
      if (orehost::TDateCalendar::IsDateField(*e) && e->IsChildOf(&within)) out.push_back(e);
  return out;
}

TEST_F(ScreenShots, EveryDateFieldShowsItsWholeDateBesideItsCalendarButton) {
  orehost::TDateCalendar calendario(*ui);
  IniProc();
  ore02900::TfrmExecOrc& t = *ore02900::frmExecOrc;
  t.SetBounds(0, 0, 1000, 600);
  qttest::Pump();

  int noDialogo = 0;
  qttest::WhenModal([&](QWidget*) {
    ore02900::TfrmFiltroFechaOrca& f = *ore02900::frmFiltroFechaOrca;
    for (house::TDateEditPlus* d : {f.depDeEvento, f.depAteEvento, f.depDeEntrega, f.depAteEntrega})
      d->SetDate(vcl::EncodeDate(2026, 12, 28));
    qttest::Pump();
    for (vcl::TCustomEdit* e : CamposDeData(f, f)) {
      MostraDataInteira(*ui, *e);
      ++noDialogo;
    }
    vcl::input::Click(*f.sbtCancel);
  });
  vcl::input::Focus(*t.dbgPadrao);
  qttest::Pump();
  EXPECT_EQ(noDialogo, 4);
  t.sbtVerificarClick(nullptr);
  ASSERT_GT(t.cdsOrcaEvento->RecordCount(), 0);

  for (vcl::TTabSheet* page : {t.tshFormulario, t.tshItens}) {
    SCOPED_TRACE(page->Name());
    ASSERT_TRUE(vcl::input::SelectPage(*t.pgcPadrao, page->PageIndex()));
    qttest::Pump();
    const std::vector<vcl::TCustomEdit*> campos = CamposDeData(t, *page);
    EXPECT_FALSE(campos.empty());
    for (vcl::TCustomEdit* e : campos) MostraDataInteira(*ui, *e);
  }
}

// The totals under the items grid read as shown values (the dialog's face colour, numbers on the right),
// and the unit column shows whole units.
TEST_F(ScreenShots, TheItemsTotalsLookReadOnlyAndTheUnitsShowWhole) {
  ore02900::TfrmExecOrc& t = AbreSemFiltro();
  ore02900::Filtro.Situacao = "12345678";
  t.sbtVerificarClick(nullptr);
  ASSERT_TRUE(vcl::input::SelectPage(*t.pgcPadrao, t.tshItens->PageIndex()));
  qttest::Pump();

  const QColor face = ui->WidgetOf(*t.panTotais)->palette().color(QPalette::Window);
  for (house::TNumberEdit* n : {t.nedTotalItem, t.nedTotalMao, t.nedTotalSalao, t.nedVrDesc, t.nedAcreItem, t.nedTotLiq,
                                t.nedTotal, t.nedVrPessoa}) {
    SCOPED_TRACE(n->Name());
    auto* line = qobject_cast<QLineEdit*>(ui->WidgetOf(*n));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isReadOnly());
    EXPECT_EQ(line->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(line->palette().color(QPalette::Base), face);
  }

  auto* view = qobject_cast<QTableView*>(ui->WidgetOf(*t.dbgItemOrcaEven));
  ASSERT_NE(view, nullptr);
  int unidade = -1;
  for (int c = 0; c < t.dbgItemOrcaEven->ColumnCount(); ++c)
    if (t.dbgItemOrcaEven->Column(c).FieldName == "SGUNIDADE") unidade = c;
  ASSERT_GE(unidade, 0);
  ASSERT_GT(t.dbgItemOrcaEven->RowCount(), 0);
  const QFontMetrics metrics(view->font());
  for (int r = 0; r < std::min(t.dbgItemOrcaEven->RowCount(), 20); ++r) {
    const std::string un = t.dbgItemOrcaEven->CellText(r, unidade);
    // The cell's text starts two pixels in and leaves two at its end.
    EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(un)) + 4, view->columnWidth(unidade)) << un;
  }
}

// The list's mark title, a white check mark, is drawn on its own grey so that it shows.
TEST_F(ScreenShots, TheMarkColumnsTitleShowsItsCheckMark) {
  ore02900::TfrmExecOrc& t = AbreSemFiltro();
  auto* view = qobject_cast<QTableView*>(ui->WidgetOf(*t.dbgPadrao));
  ASSERT_NE(view, nullptr);
  QHeaderView* header = view->horizontalHeader();
  const QImage image = header->grab().toImage();
  const int x0 = header->sectionViewportPosition(0);
  const int width = header->sectionSize(0);
  // The title's ground and its mark: the darkest and the lightest pixel of the section.
  int darkest = 255;
  int lightest = 0;
  for (int y = 2; y < image.height() - 2; ++y)
    for (int x = x0 + 2; x < x0 + width - 2; ++x) {
      const int level = qGray(image.pixel(x, y));
      darkest = std::min(darkest, level);
      lightest = std::max(lightest, level);
    }
  EXPECT_GE(lightest, 230);  // the white mark
  // Most of the section is the grey ground, well apart from the mark.
  EXPECT_LE(qGray(image.pixel(x0 + 3, image.height() / 2)), 160);
  EXPECT_LE(darkest, 160);
}

}  // namespace
}  // namespace screen_test

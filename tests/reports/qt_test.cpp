// The report rendered by the Qt view on the offscreen platform: its window as the operator sees it, and
// a PDF of 300 rows written through the PDF command and Qt's file dialog, read back page by page with
// poppler's tools. The pictures land in <build>/screenshots/report-*.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QScrollBar>
#include <QWidget>

#include <any>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "../qtview/QtTestSupport.h"
#include "catalogue/Catalogue.h"
#include "execution/RegistrosExecucao.h"
#include "house/Context.h"
#include "house/DataSetHandles.h"
#include "house/LoadBPL.h"
#include "house/TMessages.h"
#include "qtview/QtWindowSystem.h"
#include "reports/DocumentoRelatorio.h"
#include "reports/TfrmRelatorio.h"
#include "toolkit/data/Packet.h"

namespace {

namespace fs = std::filesystem;

// The standard output of a command; fails the test when it cannot run.
std::string Saida(const std::string& comando) {
  // The deleter makes pclose run on each way out, which also waits for the command to finish. Its
  // exit status is dropped, so callers judge a command by what it printed.
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(comando.c_str(), "r"), pclose);
  if (!p) {
    ADD_FAILURE() << "cannot run " << comando;
    return {};
  }
  std::string out;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p.get())) out.append(buf.data(), n);
  return out;
}

// The report form the module is showing, or nullptr.
ore00610::TfrmRelatorio* RelatorioNaTela() {
  for (vcl::TCustomForm* form : vcl::Application->Forms())
    if (auto* r = dynamic_cast<ore00610::TfrmRelatorio*>(form)) return r;
  return nullptr;
}

// The search resumes one byte after the start of a match, so overlapping ones count too: "aa"
// occurs twice in "aaa".
int Ocorrencias(const std::string& texto, const std::string& parte) {
  int n = 0;
  for (std::size_t at = texto.find(parte); at != std::string::npos; at = texto.find(parte, at + 1)) ++n;
  return n;
}

class ReportQt : public ::testing::Test {
 protected:
  // The order matters: the records are built from *msg, so the messages must exist first, and the
  // operator is set before a test opens the report, whose pages are later searched for OPER1.
  void SetUp() override {
    app = std::make_unique<vcl::TApplication>();
    ws = std::make_unique<qtview::TQtWindowSystem>();
    house::OperatorContext ctx;
    ctx.operatorCode = "OPER1";
    ctx.modulesDir = ORE_MODULE_DIR;
    house::setContext(ctx);
    msg = std::make_unique<house::TMessages>(nullptr);
    msg->SetLines(ore02900::ExecOrcRows());
    reg = std::make_unique<ore02900::TRegistrosExecucao>(*msg);
    pasta = fs::temp_directory_path() / ("ore00610-qt-" + std::to_string(::getpid()));
    fs::create_directories(pasta);
  }
  // Releases in the reverse of the order in SetUp, so reg goes before the messages it was built
  // from. The folder is removed last, with the PDFs the tests wrote.
  void TearDown() override {
    reg.reset();
    msg.reset();
    ws.reset();
    app.reset();
    fs::remove_all(pasta);
  }

  // Production orders in the way of 300 products, as the execution reports them.
  void TrezentasOrdens() {
    vcl::TClientDataSet& cds = *reg->cdsPedidoOp;
    vcl::TPacketBuilder b(cds.DataFieldDefs());
    for (int i = 1; i <= 300; ++i) {
      // For i = 7 the row holds "0000000007", "01.02.7", "Produto número 7 com acentuação: pão,
      // maçã", "000007" and, last, "0000000007". Each seventh name is longer and carries accents.
      // The unsigned subtractions stay in range because n has at most three digits.
      const std::string n = std::to_string(i);
      b.AppendRow({std::string(10 - n.size(), '0') + n, "01.02." + n,
                   "Produto número " + n + (i % 7 ? "" : " com acentuação: pão, maçã"), "0000000100", "00000" + n, "1",
                   "0001", "0000000" + std::string(3 - std::min<std::size_t>(3, n.size()), '0') + n});
    }
    cds.SetData(b.Finish());
  }

  std::unique_ptr<vcl::TApplication> app;
  std::unique_ptr<qtview::TQtWindowSystem> ws;
  std::unique_ptr<house::TMessages> msg;
  std::unique_ptr<ore02900::TRegistrosExecucao> reg;
  fs::path pasta;
};

TEST_F(ReportQt, TheScreenAndAPdfOfThreeHundredRowsWithTitlesOnEveryPage) {
  TrezentasOrdens();
  const fs::path pdf = pasta / "ordens.pdf";
  // The checks inside the callbacks count for nothing if a callback is not run, so each one sets a
  // flag that is tested after LoadBPL returns.
  bool fotografou = false, salvou = false, avisou = false;
  // Registered before LoadBPL, because the form is modal: LoadBPL returns after it closes, and all
  // work on the open form has to happen in here. An ASSERT leaves just this lambda, not the test.
  qttest::WhenModal([&](QWidget* janela) {
    ore00610::TfrmRelatorio* f = RelatorioNaTela();
    ASSERT_NE(f, nullptr);
    qttest::Pump();
    const QImage foto = janela->window()->grab().toImage();
    ASSERT_FALSE(foto.isNull());
    EXPECT_TRUE(foto.save(QString::fromStdString(qttest::ScreenshotPath("report-screen"))));
    fotografou = true;
    // The save dialog answers with the file, then the box that says it was written is closed.
    qttest::WhenShown([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); },
                      [&](QWidget* w) {
                        auto* dialogo = qobject_cast<QFileDialog*>(w);
                        dialogo->selectFile(QString::fromStdString(pdf.string()));
                        salvou = true;
                        // The wait for the box is set up before the dialog is accepted, since
                        // accepting it leads to the PDF being written and the box being shown.
                        qttest::WhenShown([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                                          [&](QWidget* caixa) {
                                            avisou = qobject_cast<QMessageBox*>(caixa)->text().contains(
                                                QStringLiteral("PDF gravado em"));
                                            qobject_cast<QMessageBox*>(caixa)->accept();
                                          });
                        // QFileDialog declares accept as protected; through QDialog it is public,
                        // and the virtual call still runs the file dialog's own version.
                        static_cast<QDialog*>(dialogo)->accept();  // as the Save button does
                      });
    // The click opens the file dialog, so the wait above must already be in place. Escape then
    // closes the report and lets LoadBPL return.
    qttest::Click(ws->WidgetOf(*f->btnPdf));
    qttest::Key(janela, Qt::Key_Escape);
  });
  house::TDataSetHandleScope handle(*reg->cdsPedidoOp);
  house::LoadBPL("ORE00610", {std::any(handle.Handle()), std::any(msg->Msg("PEDIDOOP"))});
  ASSERT_TRUE(fotografou);
  ASSERT_TRUE(salvou);
  EXPECT_TRUE(avisou);
  ASSERT_TRUE(fs::exists(pdf));

  std::smatch m;
  const std::string info = Saida("pdfinfo '" + pdf.string() + "'");
  ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))"))) << info;
  const int paginas = std::stoi(m[1]);
  // Wide bounds, so that fonts and margins may shift a little: 3 pages mean 100 rows a page, 12
  // pages mean 25.
  EXPECT_GE(paginas, 3);
  EXPECT_LE(paginas, 12);
  std::string todas;
  for (int p = 1; p <= paginas; ++p) {
    SCOPED_TRACE("page " + std::to_string(p));
    // -f and -l with the same number extract one page, -layout keeps the columns side by side and
    // the final "-" sends the text to standard output.
    const std::string texto =
        Saida("pdftotext -layout -f " + std::to_string(p) + " -l " + std::to_string(p) + " '" + pdf.string() + "' -");
    for (const char* titulo : {"Nr. Op.", "Código", "Nome do Produto", "NRORCAEVENTO"})
      EXPECT_EQ(Ocorrencias(texto, titulo), 1) << titulo << "\n" << texto;
    EXPECT_NE(texto.find("ORE00610 - Relatório de Resultados"), std::string::npos);
    EXPECT_NE(texto.find("Operador: OPER1"), std::string::npos);
    EXPECT_NE(texto.find("Página " + std::to_string(p) + " de " + std::to_string(paginas)), std::string::npos);
    EXPECT_EQ(texto.find("Existe ordem de produção") != std::string::npos, p == 1);
    todas += texto;
  }
  // Every row once, in order, none lost at a page break.
  std::size_t at = 0;
  for (int i = 1; i <= 300; ++i) {
    // The text after the number ends it: without the space, "Produto número 1" would also match
    // inside "Produto número 10". Multiples of 7 go on with " com".
    const std::string nome = "Produto número " + std::to_string(i) + (i % 7 ? " " : " com");
    const std::size_t achou = todas.find(nome, at);
    ASSERT_NE(achou, std::string::npos) << nome;
    // The next search starts here, so a row that appears before the one preceding it is not found
    // and fails the test.
    at = achou;
  }
  // A picture of the first page, to look at.
  Saida("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + pdf.string() + "' '" +
        fs::path(qttest::ScreenshotPath("report-pdf-page1")).replace_extension().string() + "'");
}

TEST_F(ReportQt, ALongMessageWrapsAndScrollsInsteadOfBeingCut) {
  vcl::TClientDataSet& cds = *reg->cdsErro;
  vcl::TPacketBuilder b(cds.DataFieldDefs());
  // 21 characters and then 400 without a space, so wrapping at words alone could not fit the text
  // into its column.
  b.AppendRow({"PEDIDO", std::string("Erro de texto longo, ") + std::string(400, 'x')});
  b.AppendRow({"SERIE", "N_PARAM_SERIE"});
  cds.SetData(b.Finish());
  // Nine catalogue texts, each followed by a space; the last space stays and is part of the
  // comparison with the memo.
  std::string mensagem;
  for (const char* k : {"ORCA_PENDENTE", "Item_Ja_Exp", "PEDIDOEXP", "ORCA_FILHO_EXEC", "PED_SEM_ITEM_EXEC_PROD",
                        "Prod_Sem_Depto", "Orc_Orig_Nexec", "OrcOrig_N_Exec", "REQ_N_GER"})
    mensagem += msg->Msg(k) + " ";
  bool viu = false;
  qttest::WhenModal([&](QWidget* janela) {
    ore00610::TfrmRelatorio* f = RelatorioNaTela();
    ASSERT_NE(f, nullptr);
    qttest::Pump();
    auto* memo = qobject_cast<QPlainTextEdit*>(ws->WidgetOf(*f->memMensagem));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText().toStdString(), mensagem);
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // More than the panel shows: the operator scrolls to the rest.
    EXPECT_GT(memo->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(
        janela->window()->grab().toImage().save(QString::fromStdString(qttest::ScreenshotPath("report-long-message"))));
    viu = true;
    qttest::Key(janela, Qt::Key_Return);
  });
  house::TDataSetHandleScope handle(cds);
  house::LoadBPL("ORE00610", {std::any(handle.Handle()), std::any(mensagem)});
  EXPECT_TRUE(viu);

  // On paper the long error wraps within its column: all of it is there.
  ore00610::TVisaoRelatorio visao(cds);
  const fs::path pdf = pasta / "longo.pdf";
  vcl::ExportPdf(ore00610::DocumentoRelatorio(visao, mensagem, vcl::Now(), "OPER1"), pdf.string());
  std::string texto = Saida("pdftotext '" + pdf.string() + "' -");
  // Wrapping puts line breaks into the run of 400 letters, so breaks and spaces are removed before
  // the search; the text searched for is written without spaces for the same reason.
  std::erase_if(texto, [](char c) { return c == '\n' || c == ' '; });
  EXPECT_NE(texto.find("Errodetextolongo," + std::string(400, 'x')), std::string::npos) << texto;
  Saida("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + pdf.string() + "' '" +
        fs::path(qttest::ScreenshotPath("report-pdf-long")).replace_extension().string() + "'");
}

TEST_F(ReportQt, PrintingShowsThePreviewOverTheReport) {
  vcl::TClientDataSet& cds = *reg->cdsErroProd;
  vcl::TPacketBuilder b(cds.DataFieldDefs());
  b.AppendRow({"01.02.003", "Canapé de salmão"});
  cds.SetData(b.Finish());
  bool previa = false;
  qttest::WhenModal([&](QWidget* janela) {
    ore00610::TfrmRelatorio* f = RelatorioNaTela();
    ASSERT_NE(f, nullptr);
    // The preview is modal too, so the wait is registered before Ctrl+P. Rejecting it returns to
    // the report, and the Escape sent after that closes the report itself.
    qttest::WhenShown(
        [] { return qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget()); },
        [&](QWidget* w) {
          previa = true;
          EXPECT_EQ(w->windowTitle(), QStringLiteral("Visualizar impressão"));
          EXPECT_TRUE(w->grab().toImage().save(QString::fromStdString(qttest::ScreenshotPath("report-preview"))));
          qobject_cast<QDialog*>(w)->reject();
        });
    qttest::Key(janela, Qt::Key_P, Qt::ControlModifier);
    qttest::Key(janela, Qt::Key_Escape);
  });
  house::TDataSetHandleScope handle(cds);
  house::LoadBPL("ORE00610", {std::any(handle.Handle()), std::any(msg->Msg("PRODSEMPRECO"))});
  EXPECT_TRUE(previa);
}

}  // namespace

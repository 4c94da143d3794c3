// The report's commands as the operator runs them: the spreadsheet and the PDF through the save dialog,
// printing through the preview; from their buttons, menu items and shortcuts.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "ReportFixture.h"

namespace reports_test {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

// The folder's name carries the process id, so test programs running side by side don't share it.
// It is removed after each test, which lets the tests count the files in it.
class ReportCommands : public ReportTest {
 protected:
  ReportCommands() : pasta(fs::temp_directory_path() / ("ore00610-" + std::to_string(::getpid()))) {
    fs::create_directories(pasta);
    // The first row's stored value differs from what the report shows: its display text is the
    // sentence about client and payment terms. The second row contains a semicolon, the
    // spreadsheet's separator, to force quoting.
    Preenche(*reg->cdsErro, {{"PEDIDO", "CDCLIENTE;CDMODPGTO;"}, {"SERIE", "Sem; catálogo"}});
  }
  ~ReportCommands() override { fs::remove_all(pasta); }

  // Reads in binary mode so that the byte order mark and the line ends are compared exactly as
  // written.
  static std::string Le(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path pasta;
};

// UTF-8 byte order mark, semicolons between fields, CRLF after each line, and quotes around just
// the field that contains a semicolon.
const char* const kPlanilhaErro =
    "\xEF\xBB\xBF"
    "Tabela;Erro\r\n"
    "PEDIDO;Não há cliente e modalidade padrão parametrizados.\r\n"
    "SERIE;\"Sem; catálogo\"\r\n";

TEST_F(ReportCommands, TheSpreadsheetGoesWhereTheOperatorSaysFromTheButtonTheMenuOrItsShortcut) {
  struct Caso {
    const char* como;
    std::function<void(ore00610::TfrmRelatorio&)> pede;
  };
  const Caso casos[] = {
      {"button", [&](ore00610::TfrmRelatorio& f) { ui->Click(*f.btnPlanilha); }},
      {"menu", [&](ore00610::TfrmRelatorio& f) { ui->Menu(*f.mnuPlanilha); }},
      {"Ctrl+E", [&](ore00610::TfrmRelatorio&) { ui->Press('E', vcl::ssCtrl); }},
  };
  // Has to be a reference into the array: the file count below takes the case's index from its
  // address. Each round adds one file, so the third, at index 2, expects three.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.como);
    const fs::path destino = pasta / (std::string("erros-") + c.como);  // without extension: .csv is added
    ui->AnswerSaveDialog(destino.string());
    // The messages are cleared in each round, because the check below expects exactly one.
    ui->ClearMessages();
    Abre(*reg->cdsErro, "Erros", [&](ore00610::TfrmRelatorio& f) {
      c.pede(f);
      EXPECT_EQ(f.ModalResult(), vcl::mrNone);  // still open
    });
    const fs::path gravado = destino.string() + ".csv";
    EXPECT_EQ(Le(gravado), kPlanilhaErro);
    // The process's umask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    // An exported file gets the permissions of any newly created file: with a umask of 022, for
    // example, 0666 becomes 0644.
    EXPECT_EQ(fs::status(gravado).permissions() & fs::perms::all, fs::perms(0666 & ~mascara));
    // Nothing but the files written is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()), &c - casos + 1);
    EXPECT_EQ(ui->MessageTexts(), std::vector<std::string>{"Planilha gravada em " + gravado.string() + "."});
    const vcl::TSaveDialogRequest& pedido = ui->SaveDialogs().back();
    EXPECT_EQ(pedido.Title, "Exportar planilha");
    EXPECT_EQ(pedido.DefaultExt, "csv");
    ASSERT_EQ(pedido.Filters.size(), 1u);
    EXPECT_EQ(pedido.Filters[0].Pattern, "*.csv");
    EXPECT_TRUE(std::regex_match(pedido.FileName, std::regex(R"(ORE00610-\d{8}-\d{4}\.csv)"))) << pedido.FileName;
  }
}

TEST_F(ReportCommands, ACancelledDialogWritesNothingAndAFailedWriteSaysWhyAndKeepsTheOldFile) {
  const fs::path existente = pasta / "antigo.csv";
  // The temporary stream closes at the end of the statement, so the old contents are on disk
  // before the report opens.
  std::ofstream(existente) << "conteúdo anterior";
  // Three answers are queued for the three clicks below, in this order: cancelled, a folder that
  // doesn't exist, and a file that does.
  ui->AnswerSaveDialog(std::nullopt);
  ui->AnswerSaveDialog((pasta / "nao-existe" / "x.csv").string());
  ui->AnswerSaveDialog(existente.string());
  Abre(*reg->cdsErro, "Erros", [&](ore00610::TfrmRelatorio& f) {
    ui->Click(*f.btnPlanilha);
    EXPECT_TRUE(ui->Messages().empty());
    ui->Click(*f.btnPlanilha);
    // This is the first message so far: the cancelled dialog before it passed in silence, and the
    // report stays open after the error.
    ASSERT_EQ(ui->Messages().size(), 1u);
    EXPECT_EQ(ui->Messages()[0].Type, vcl::TMsgDlgType::mtError);
    EXPECT_NE(ui->Messages()[0].Text.find("Não foi possível gravar a planilha em " +
                                          (pasta / "nao-existe" / "x.csv").string()),
              std::string::npos)
        << ui->Messages()[0].Text;
    EXPECT_EQ(f.ModalResult(), vcl::mrNone);
    ui->Click(*f.btnPlanilha);  // over the old file: replaced whole
  });
  EXPECT_EQ(Le(existente), kPlanilhaErro);
  // One file remains: neither the cancelled nor the failed export left anything behind, and
  // replacing the old file left no second one beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()), 1);
}

TEST_F(ReportCommands, ThePdfAndThePrintOutCarryTheMessageTheTableTheScreenTheMomentAndTheOperator) {
  ui->AnswerSaveDialog((pasta / "erros.pdf").string());
  Abre(*reg->cdsErro, "Execução não pode ser realizada. Existem os seguintes erros:", [&](ore00610::TfrmRelatorio& f) {
    // The first click on the title sorts ascending and the second descending, so the printed rows
    // must follow the order on screen and not that of the record set.
    ui->TitleClick(*f.dbgRelatorio, 0);
    ui->TitleClick(*f.dbgRelatorio, 0);  // descending: SERIE first
    ui->Menu(*f.mnuPdf);
    ui->Press('P', vcl::ssCtrl);
    ui->Click(*f.btnImprimir);
  });
  // One document for each command, in the order given: the PDF from the menu, then two previews,
  // from Ctrl+P and from the button.
  ASSERT_EQ(ui->Printed().size(), 3u);
  const auto& pdf = ui->Printed()[0];
  EXPECT_EQ(pdf.Target, vcl::headless::TPrintRecord::Pdf);
  EXPECT_EQ(pdf.FileName, (pasta / "erros.pdf").string());
  // Only the PDF reports a written file; the two previews add no message.
  EXPECT_EQ(ui->MessageTexts(), std::vector<std::string>{"PDF gravado em " + (pasta / "erros.pdf").string() + "."});
  for (const auto& doc : ui->Printed()) {
    EXPECT_EQ(doc.Heading, "Execução não pode ser realizada. Existem os seguintes erros:");
    EXPECT_EQ(doc.HeaderLeft, "ORE00610 - Relatório de Resultados");
    EXPECT_TRUE(std::regex_match(doc.HeaderRight, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d)"))) << doc.HeaderRight;
    EXPECT_EQ(doc.FooterLeft, "Operador: OPER1");
    ASSERT_EQ(doc.Columns.size(), 2u);
    EXPECT_EQ(doc.Columns[0].Title, "Tabela");
    EXPECT_EQ(doc.Columns[1].Title, "Erro");
    EXPECT_EQ(doc.Columns[1].Width, 500);
    EXPECT_EQ(doc.Rows,
              (Rows{{"SERIE", "Sem; catálogo"}, {"PEDIDO", "Não há cliente e modalidade padrão parametrizados."}}));
  }
  EXPECT_EQ(ui->Printed()[1].Target, vcl::headless::TPrintRecord::Preview);
  EXPECT_EQ(ui->Printed()[2].Target, vcl::headless::TPrintRecord::Preview);
}

TEST_F(ReportCommands, AFailedPdfIsShownAsAnErrorAndNotAsWritten) {
  ui->AnswerSaveDialog((pasta / "erros.pdf").string());
  // Makes the next print job fail with this text, which the report must pass on as an error in
  // place of its "PDF gravado" message.
  ui->FailNextPrint("Não foi possível gravar o arquivo erros.pdf.");
  Abre(*reg->cdsErro, "Erros", [&](ore00610::TfrmRelatorio& f) { ui->Click(*f.btnPdf); });
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Type, vcl::TMsgDlgType::mtError);
  EXPECT_EQ(ui->Messages()[0].Text, "Não foi possível gravar o arquivo erros.pdf.");
  EXPECT_TRUE(ui->Printed().empty());
}

TEST_F(ReportCommands, TheButtonsAndMenuItemsAreTheCommandsOwnCaptions) {
  Abre(*reg->cdsErro, "Erros", [&](ore00610::TfrmRelatorio& f) {
    const std::pair<vcl::TButton*, vcl::TMenuItem*> pares[] = {{f.btnPlanilha, f.mnuPlanilha},
                                                               {f.btnPdf, f.mnuPdf},
                                                               {f.btnImprimir, f.mnuImprimir},
                                                               {f.btnFechar, f.mnuFechar}};
    for (const auto& [botao, item] : pares) {
      EXPECT_EQ(botao->Caption(), item->Caption());
      // Button and menu item share one action object, so caption and behaviour come from a single
      // place. The null check matters because two controls without an action would compare equal
      // as well.
      EXPECT_EQ(botao->Action(), item->Action());
      EXPECT_NE(botao->Action(), nullptr);
    }
    // The captions carry a marked hotkey letter, which is stripped so that the comparison doesn't
    // depend on which letter it is.
    EXPECT_EQ(vcl::StripHotkey(f.btnPlanilha->Caption()), "Exportar planilha…");
    EXPECT_EQ(vcl::StripHotkey(f.btnPdf->Caption()), "Exportar PDF…");
    EXPECT_EQ(vcl::StripHotkey(f.btnImprimir->Caption()), "Imprimir…");
    EXPECT_EQ(vcl::ShortCutToText(f.mnuImprimir->ShortCut()), "Ctrl+P");
  });
}

}  // namespace
}  // namespace reports_test

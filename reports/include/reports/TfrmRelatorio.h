#pragma once
// The result report (ORE00610): the message over a read-only grid of a record set's visible fields,
// with the row count, sorting by a click on a title, and the commands to export a spreadsheet, export
// a PDF and print. Shown modally; Enter and Esc close it. The record set is only read (see
// VisaoRelatorio.h): it is as it was when the report closes.
#include <memory>
#include <string>

#include "reports/VisaoRelatorio.h"
#include "toolkit/data/TDataSource.h"
#include "toolkit/ui/Controls.h"

namespace ore00610 {

class TfrmRelatorio : public vcl::TForm {
 public:
  // The record set must outlive the form.
  TfrmRelatorio(vcl::TComponent* AOwner, const vcl::TDataSet& conjunto, const std::string& mensagem);
  ~TfrmRelatorio() override;

  vcl::TMainMenu* mnuPrincipal;
  vcl::TMenuItem* mnuRelatorio;
  vcl::TMenuItem* mnuPlanilha;
  vcl::TMenuItem* mnuPdf;
  vcl::TMenuItem* mnuImprimir;
  vcl::TMenuItem* mnuSepFechar;
  vcl::TMenuItem* mnuFechar;

  vcl::TPanel* panMensagem;
  vcl::TMemo* memMensagem;
  vcl::TDBGrid* dbgRelatorio;
  vcl::TPanel* panRodape;
  vcl::TLabel* lblRegistros;
  vcl::TLabel* lblCodTela;
  vcl::TPanel* panBotoes;
  vcl::TButton* btnPlanilha;
  vcl::TButton* btnPdf;
  vcl::TButton* btnImprimir;
  vcl::TButton* btnFechar;

  vcl::TAction* actPlanilha;
  vcl::TAction* actPdf;
  vcl::TAction* actImprimir;
  vcl::TAction* actFechar;
  vcl::TSaveDialog* dlgSalvar;

  TVisaoRelatorio& Visao() { return *visao_; }

  void FormKeyDown(vcl::TObject* Sender, vcl::WORD& Key, vcl::TShiftState Shift);
  void dbgRelatorioTitleClick(vcl::TColumn* Column);
  void actPlanilhaExecute(vcl::TObject* Sender);
  void actPdfExecute(vcl::TObject* Sender);
  void actImprimirExecute(vcl::TObject* Sender);
  void actFecharExecute(vcl::TObject* Sender);

 private:
  void BuildCommands();
  void BuildMessage(const std::string& mensagem);
  void BuildFooter();
  void BuildGrid();
  void ShowSortInTitles();
  // Asks where to save; the chosen path, or empty when the operator cancelled.
  std::string AskFileName(const char* titulo, const vcl::TFileFilter& filtro, const char* extensao);

  std::unique_ptr<TVisaoRelatorio> visao_;
  std::unique_ptr<vcl::TDataSource> dtsRelatorio_;
  std::string mensagem_;
};

// Opens the report of the record set behind the first of the current LoadBPL parameters, with the
// message of the second, and returns when the operator closes it. A wrong parameter, or a handle that
// names no record set, throws with a text for the operator before anything is shown.
void CriaRelatorio();

}  // namespace ore00610

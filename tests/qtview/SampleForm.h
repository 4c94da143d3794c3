#pragma once
// A form that uses every kind of control of the toolkit, for the Qt view's tests and its screenshot:
// a menu with shortcuts, a tool bar of glyph buttons, edits of every kind, a combo box, check and radio
// buttons, pages, a grid over many rows drawn by its own handler, data-aware controls, a rich-text
// viewer, an image and a button that opens a modal dialog.

#include <memory>
#include <string>
#include <vector>

#include "toolkit/data/TClientDataSet.h"
#include "toolkit/data/TDataSource.h"
#include "toolkit/ui/Controls.h"

namespace sample {

// The modal dialog: a name to confirm or cancel.
class TdlgNome : public vcl::TForm {
 public:
  explicit TdlgNome(vcl::TComponent* owner);
  vcl::TLabel* lblNome;
  vcl::TEdit* edtNome;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancelar;
};

class TfrmAmostra : public vcl::TForm {
 public:
  TfrmAmostra(vcl::TComponent* owner, int rows);
  ~TfrmAmostra() override;

  vcl::TMainMenu* mnuPrincipal;
  vcl::TMenuItem* mnuArquivo;
  vcl::TMenuItem* mnuFiltrar;
  vcl::TMenuItem* mnuSobre;
  vcl::TPopupMenu* popGrade;
  vcl::TPanel* panMenu;
  vcl::TSpeedButton* sbtFiltro;
  vcl::TSpeedButton* sbtExecutar;
  vcl::TPanel* panFilial;
  vcl::TLabel* lblFilial;
  vcl::TMaskEdit* medCdFilial;
  vcl::TEdit* edtNmFilial;
  vcl::TComboBox* cboSituacao;
  vcl::TCheckBox* chbTodos;
  vcl::TGroupBox* grbTipo;
  vcl::TRadioButton* rbtProducao;
  vcl::TRadioButton* rbtMateriais;
  vcl::TButton* btnDialogo;
  vcl::TImage* imgLogo;
  vcl::TPageControl* pgcPadrao;
  vcl::TTabSheet* tshLista;
  vcl::TTabSheet* tshDetalhe;
  vcl::TTabSheet* tshNotas;
  vcl::TTabSheet* tshBloqueada;
  vcl::TDBGrid* dbgPadrao;
  vcl::TDBEdit* dbeNome;
  vcl::TDBText* dbtValor;
  vcl::TDBMemo* dbmDescricao;
  vcl::TDBRichEdit* dbrNota;
  vcl::TSplitter* splNotas;
  vcl::TMemo* memLog;
  vcl::TPanel* panNavigator;

  vcl::TClientDataSet cdsLista;
  vcl::TDataSource dtsLista{&cdsLista};

  // What the handlers did, for the tests.
  std::vector<std::string> log;
  std::string nomeConfirmado;
  int filtrarCount = 0;

  static const vcl::TBitmap& CheckGlyph();

 private:
  void BuildData(int rows);
  void dbgPadraoDrawColumnCell(const vcl::TRect& rect, int dataCol, vcl::TColumn* column, vcl::TGridDrawState state);
};

}  // namespace sample

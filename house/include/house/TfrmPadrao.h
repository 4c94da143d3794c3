#pragma once
// The house's base form of a main screen. A screen derives from it, adds its own components and
// handlers, and overrides the handlers below, calling the base one where its own handling runs first.
//
// What it holds (all owned by the form, created by the constructor):
//   panMenu        tool bar at the top: the standard commands, left to right, and lblCodTela at the right
//                  sbtIncluir sbtAlterar sbtExcluir sbtSalvar sbtCancelar sbtProcurar sbtVerificar
//                  sbtImprimir sbtFechar (TButtonFlat, each with the hint of its command)
//   pgcPadrao      main page control: tshFolhaDados (the list page, holding dbgPadrao) and tshFormulario
//   panNavigator   bottom panel: the record navigator (sbtPrimeiro sbtAnterior sbtProximo sbtUltimo) and
//                  dbtNome, a text of the current record (its field is the screen's to set)
//   mnuPadrao      main menu:
//                  mnuOperacao   mnuFolhaDados "&Lista", mnuFormulario "&Formulário", then the screen's
//                                items, then a separator and mnuFechar "Fe&char"
//                  mnuManutencao mnuIncluir, mnuAlterar, mnuExcluir, mnuSalvar, mnuCancelar, a separator,
//                                mnuProcurar, mnuVerificar (the list load)
//                  mnuListagem   mnuImprimir
//   msgPadrao      the screen's message catalogue
//   dtsPadrao      the data source of the screen's main record; dbgPadrao and dbtNome show it
//
// Each command's button and menu item run the same handler. Three commands have a menu item that
// follows its button when the screen says so (SyncCommandMenus): include, delete and print. The record
// navigator is the control enabled only while the main record is browsed (not edited).
#include <memory>
#include <string>

#include "house/TButtonFlat.h"
#include "house/TMessages.h"
#include "toolkit/ui/TDBControls.h"
#include "toolkit/ui/TDBGrid.h"
#include "toolkit/ui/TForm.h"
#include "toolkit/ui/TLabel.h"
#include "toolkit/ui/TMenu.h"
#include "toolkit/ui/TPageControl.h"
#include "toolkit/ui/TPanel.h"

#include "toolkit/data/TDataSource.h"

namespace house {

class TfrmPadrao : public vcl::TForm {
 public:
  explicit TfrmPadrao(vcl::TComponent* AOwner);
  ~TfrmPadrao() override;

  vcl::TPanel* panMenu;
  TButtonFlat* sbtIncluir;
  TButtonFlat* sbtAlterar;
  TButtonFlat* sbtExcluir;
  TButtonFlat* sbtSalvar;
  TButtonFlat* sbtCancelar;
  TButtonFlat* sbtProcurar;
  TButtonFlat* sbtVerificar;
  TButtonFlat* sbtImprimir;
  TButtonFlat* sbtFechar;
  vcl::TLabel* lblCodTela;

  vcl::TPageControl* pgcPadrao;
  vcl::TTabSheet* tshFolhaDados;
  vcl::TTabSheet* tshFormulario;
  vcl::TDBGrid* dbgPadrao;

  vcl::TPanel* panNavigator;
  TButtonFlat* sbtPrimeiro;
  TButtonFlat* sbtAnterior;
  TButtonFlat* sbtProximo;
  TButtonFlat* sbtUltimo;
  vcl::TDBText* dbtNome;

  vcl::TMainMenu* mnuPadrao;
  vcl::TMenuItem* mnuOperacao;
  vcl::TMenuItem* mnuFolhaDados;
  vcl::TMenuItem* mnuFormulario;
  vcl::TMenuItem* mnuSepFechar;
  vcl::TMenuItem* mnuFechar;
  vcl::TMenuItem* mnuManutencao;
  vcl::TMenuItem* mnuIncluir;
  vcl::TMenuItem* mnuAlterar;
  vcl::TMenuItem* mnuExcluir;
  vcl::TMenuItem* mnuSalvar;
  vcl::TMenuItem* mnuCancelar;
  vcl::TMenuItem* mnuSepProcurar;
  vcl::TMenuItem* mnuProcurar;
  vcl::TMenuItem* mnuVerificar;
  vcl::TMenuItem* mnuListagem;
  vcl::TMenuItem* mnuImprimir;

  TMessages* msgPadrao;
  vcl::TDataSource* dtsPadrao;

  // The dataset of dtsPadrao, or nullptr.
  vcl::TDataSet* DataSetPadrao() const;

  // Creation: shows the list page and sets the commands for the main record's state.
  virtual void FormCreate(vcl::TObject* Sender);
  // Closing destroys the screen (the close action becomes caFree).
  virtual void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  // Enter in the list shows the form page of the current record, when that page is enabled.
  virtual void dbgPadraoKeyDown(vcl::TObject* Sender, vcl::WORD& Key, vcl::TShiftState Shift);
  // The check marks of mnuFolhaDados and mnuFormulario follow the page on view.
  virtual void pgcPadraoChange(vcl::TObject* Sender);
  // The commands follow the main record's state: save and cancel while it is edited or inserted;
  // include, change, delete, search and list load while it is browsed (change and delete also need a
  // record); the record navigator only while browsed.
  virtual void dtsPadraoStateChange(vcl::TDataSource* Sender);

  // The standard commands, on the main record (dtsPadrao's dataset).
  virtual void sbtIncluirClick(vcl::TObject* Sender);    // appends a record and shows the form page
  virtual void sbtAlterarClick(vcl::TObject* Sender);    // puts the current record in edit
  virtual void sbtExcluirClick(vcl::TObject* Sender);    // asks, then deletes the current record
  virtual void sbtSalvarClick(vcl::TObject* Sender);     // posts the edit
  virtual void sbtCancelarClick(vcl::TObject* Sender);   // cancels the edit
  virtual void sbtProcurarClick(vcl::TObject* Sender);   // Procura over the main record
  virtual void sbtVerificarClick(vcl::TObject* Sender);  // the list load: the screen's own; none here
  virtual void sbtImprimirClick(vcl::TObject* Sender);   // the screen's print; none here
  virtual void sbtFecharClick(vcl::TObject* Sender);     // closes the screen

  // Gives the menu items of include, delete and print the enabled state of their buttons.
  void SyncCommandMenus();

 private:
  std::unique_ptr<vcl::TDataSource> dtsPadraoOwned_;
  void BuildToolBar();
  void BuildPages();
  void BuildNavigator();
  void BuildMenu();
  void WireEvents();
};

}  // namespace house

#pragma once
// The house's base form of a filter dialog: a modal dialog with the criteria in grbFiltroPadrao on the
// left and the commands in panMenu on the right (confirm, cancel, help, save options, load options).
//
// Saved options: named sets per operator and screen code (the caption of lblCodTela), kept in the local
// database (table OPCAOFILTRO). A set holds the states of the dialog's controls (texts of edits, dates,
// check boxes, radio buttons, combo box choices, by control name) and the entries of Opcoes, which the
// derived dialog writes before calling the base save and reads after the base load.
//   btfSaveOpcClick  asks the operator for the set's name (a set of that name is replaced) and saves it
//   btfLoadOpcClick  lets the operator pick one of the sets saved for this operator and screen, restores
//                    the controls and fills Opcoes; cancelling the pick changes nothing
// Key handling (KeyPreview): Enter moves to the next control, Escape cancels; F10 or Ctrl+Enter confirms
// (leaving the focused field first, so that its exit rules run), F1 is help, Ctrl+S saves options and
// Ctrl+O loads them.
#include <string>
#include <vector>

#include "house/TButtonFlat.h"
#include "house/TMessages.h"
#include "house/TOpcoes.h"
#include "toolkit/ui/TForm.h"
#include "toolkit/ui/TGroupBox.h"
#include "toolkit/ui/TLabel.h"
#include "toolkit/ui/TPanel.h"

namespace house {

class TfrmFiltroPadrao : public vcl::TForm {
 public:
  explicit TfrmFiltroPadrao(vcl::TComponent* AOwner);

  vcl::TPanel* panMenu;
  TButtonFlat* sbtConfirma;
  TButtonFlat* sbtCancel;
  TButtonFlat* sbtAjuda;
  TButtonFlat* btfSaveOpc;
  TButtonFlat* btfLoadOpc;
  vcl::TLabel* lblCodTela;
  vcl::TGroupBox* grbFiltroPadrao;
  TMessages* msgPadrao;

  // The option list the derived dialog writes before saving and reads after loading.
  TOpcoes Opcoes;

  virtual void FormCreate(vcl::TObject* Sender);
  virtual void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  virtual void FormKeyDown(vcl::TObject* Sender, vcl::WORD& Key, vcl::TShiftState Shift);
  virtual void sbtConfirmaClick(vcl::TObject* Sender);  // closes with mrOk
  virtual void sbtCancelClick(vcl::TObject* Sender);    // closes with mrCancel
  virtual void sbtAjudaClick(vcl::TObject* Sender);
  virtual void btfSaveOpcClick(vcl::TObject* Sender);
  virtual void btfLoadOpcClick(vcl::TObject* Sender);

  // Runs a side button's command as its key does (only while the button is enabled).
  void RunCommandFromKey(TButtonFlat& command);

  // The saving and loading themselves, without asking: what the two commands run once the operator
  // has named or picked a set. Saving replaces a set of the same name; loading a set that does not
  // exist is an error.
  void SaveOptions(const std::string& setName);
  void LoadOptions(const std::string& setName);
  // The names of the sets saved by the operator for this screen, sorted.
  std::vector<std::string> SavedOptionSets() const;
};

}  // namespace house

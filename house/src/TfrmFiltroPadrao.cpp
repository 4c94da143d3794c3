/*
 * Builds the base dialog for filter screens: a group box for the filter's fields and a side column
 * of commands, reached by mouse or by key. Confirm and cancel end it through the modal result. The
 * other commands save and load named option sets in table OPCAOFILTRO, under the operator and the
 * screen code shown in lblCodTela. A set joins the state of the form's named controls with the
 * entries of Opcoes, and loading sorts the two apart again by a name prefix.
 */
#include "house/TfrmFiltroPadrao.h"

#include <algorithm>

#include "house/Glyphs.h"
#include "house/Context.h"
#include "house/DataModule.h"
#include "house/InputQuery.h"
#include "house/MensErro.h"
#include "house/TBtnPesquisa.h"
#include "db/Transaction.h"
#include "toolkit/data/TClientDataSet.h"
#include "toolkit/data/TDataSource.h"
#include "toolkit/data/Format.h"
#include "toolkit/ui/Dialogs.h"
#include "toolkit/ui/TCheckBox.h"
#include "toolkit/ui/TComboBox.h"
#include "toolkit/ui/TCustomEdit.h"
#include "toolkit/ui/TRadioButton.h"

namespace house {
namespace {

// Marks a saved entry as a control's state. A name in Opcoes must not start with it, or
// LoadOptions would look for a control instead of restoring the option.
constexpr std::string_view kControlPrefix = "ctl.";
// Limit for a set's name, used both to cut what the user types and to size the field of the list
// shown for loading.
constexpr std::size_t kMaxSetName = 40;

TButtonFlat* sideButton(TfrmFiltroPadrao* form, vcl::TWinControl* parent, const char* name, const char* hint,
                        const vcl::TBitmap& glyph, int top) {
  return NovoBotaoFlat(form, parent, name, hint, glyph, 12, top);
}

// The state of a control that a saved set keeps, as text; nullopt for controls it does not keep.
std::optional<std::string> stateOf(vcl::TComponent* c) {
  if (auto* e = dynamic_cast<vcl::TCustomEdit*>(c)) return e->Text();
  if (auto* b = dynamic_cast<vcl::TCheckBox*>(c)) return std::string(b->Checked() ? "1" : "0");
  if (auto* r = dynamic_cast<vcl::TRadioButton*>(c)) return std::string(r->Checked() ? "1" : "0");
  // The position is saved, not the item's text, so a set brings back the same choice only while
  // the list keeps its order. With nothing selected it is -1.
  if (auto* k = dynamic_cast<vcl::TComboBox*>(c)) return std::to_string(k->ItemIndex());
  return std::nullopt;
}

void restore(vcl::TComponent* c, const std::string& value) {
  if (auto* e = dynamic_cast<vcl::TCustomEdit*>(c))
    e->SetText(value);
  else if (auto* b = dynamic_cast<vcl::TCheckBox*>(c))
    b->SetChecked(value == "1");
  else if (auto* r = dynamic_cast<vcl::TRadioButton*>(c)) {
    if (value == "1") r->SetChecked(true);  // its group's other buttons follow
  } else if (auto* k = dynamic_cast<vcl::TComboBox*>(c)) {
    int i = std::atoi(value.c_str());
    // The list may have fewer items than when the set was saved; an index outside it leaves the
    // present selection alone, and -1 clears it.
    if (i >= -1 && i < static_cast<int>(k->Items().size())) k->SetItemIndex(i);
  }
}

}  // namespace

TfrmFiltroPadrao::TfrmFiltroPadrao(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
  SetBorderStyle(vcl::TBorderStyle::bsDialog);
  Position = vcl::TPosition::poScreenCenter;
  // The form must see keys ahead of the focused control, or FormKeyDown would miss the command
  // keys typed inside a field.
  KeyPreview = true;
  SetClientWidth(541);
  SetClientHeight(307);
  msgPadrao = new TMessages(this);
  msgPadrao->SetName("msgPadrao");

  panMenu = new vcl::TPanel(this);
  panMenu->SetName("panMenu");
  panMenu->SetParent(this);
  panMenu->SetAlign(vcl::TAlign::alRight);
  panMenu->SetWidth(50);
  panMenu->SetCaption("");
  // The hints name each command's key (FormKeyDown).
  sbtConfirma = sideButton(this, panMenu, "sbtConfirma", "Confirmar (F10 ou Ctrl+Enter)", glyphs::Confirmar(), 6);
  sbtCancel = sideButton(this, panMenu, "sbtCancel", "Cancelar (Esc)", glyphs::Cancelar(), 34);
  sbtAjuda = sideButton(this, panMenu, "sbtAjuda", "Ajuda (F1)", glyphs::Ajuda(), 62);
  btfSaveOpc = sideButton(this, panMenu, "btfSaveOpc", "Salvar opções (Ctrl+S)", glyphs::Salvar(), 102);
  btfLoadOpc = sideButton(this, panMenu, "btfLoadOpc", "Carregar opções (Ctrl+O)", glyphs::Verificar(), 130);
  lblCodTela = new vcl::TLabel(this);
  lblCodTela->SetName("lblCodTela");
  lblCodTela->SetParent(panMenu);
  lblCodTela->SetAlign(vcl::TAlign::alBottom);
  lblCodTela->SetHeight(16);
  lblCodTela->SetCaption("");
  // A screen code is eight characters; the narrow command column takes them in a smaller font.
  lblCodTela->AutoSize = false;
  lblCodTela->Alignment = vcl::TAlignment::taCenter;
  vcl::TFont small = lblCodTela->Font();
  small.Height = -9;
  lblCodTela->SetFont(small);

  grbFiltroPadrao = new vcl::TGroupBox(this);
  grbFiltroPadrao->SetName("grbFiltroPadrao");
  grbFiltroPadrao->SetParent(this);
  grbFiltroPadrao->SetBounds(4, 2, 486, 301);
  grbFiltroPadrao->SetCaption("");

  OnCreate = [this](vcl::TObject* s) { FormCreate(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
  OnKeyDown = [this](vcl::TObject* s, vcl::WORD& k, vcl::TShiftState sh) { FormKeyDown(s, k, sh); };
  sbtConfirma->OnClick = [this](vcl::TObject* s) { sbtConfirmaClick(s); };
  sbtCancel->OnClick = [this](vcl::TObject* s) { sbtCancelClick(s); };
  sbtAjuda->OnClick = [this](vcl::TObject* s) { sbtAjudaClick(s); };
  btfSaveOpc->OnClick = [this](vcl::TObject* s) { btfSaveOpcClick(s); };
  btfLoadOpc->OnClick = [this](vcl::TObject* s) { btfLoadOpcClick(s); };
}

void TfrmFiltroPadrao::FormCreate(vcl::TObject*) { Opcoes.Clear(); }

void TfrmFiltroPadrao::FormClose(vcl::TObject*, vcl::TCloseAction&) {}

void TfrmFiltroPadrao::FormKeyDown(vcl::TObject* Sender, vcl::WORD& Key, vcl::TShiftState Shift) {
  // The side buttons never take the focus: each has its key.
  const bool ctrl = Shift == vcl::ssCtrl;
  TButtonFlat* command = nullptr;
  if ((Key == vcl::VK_F10 && Shift == 0) || (Key == vcl::VK_RETURN && ctrl))
    command = sbtConfirma;
  else if (Key == vcl::VK_F1 && Shift == 0)
    command = sbtAjuda;
  else if (Key == 'S' && ctrl)
    command = btfSaveOpc;
  else if (Key == 'O' && ctrl)
    command = btfLoadOpc;
  if (command) {
    // The key is used up even when the command turns out to be hidden or disabled, so the focused
    // field does not get it instead.
    Key = 0;
    RunCommandFromKey(*command);
    return;
  }
  // From here on only plain keys matter: Esc cancels, and Enter moves to the next field as Tab
  // would.
  if (Shift != 0) return;
  if (Key == vcl::VK_ESCAPE) {
    Key = 0;
    sbtCancelClick(Sender);
  } else if (Key == vcl::VK_RETURN) {
    vcl::TWinControl* at = ActiveControl();
    // A control that uses Enter itself keeps the key, which is why Key is not cleared before this
    // test.
    if (at && at->WantsReturn()) return;
    Key = 0;
    SelectNext(at, true);
  }
}

void TfrmFiltroPadrao::RunCommandFromKey(TButtonFlat& command) {
  // A key arrives whatever the state of its button, so the test that a mouse click gets from the
  // screen is made here.
  if (!command.Showing() || !command.EffectivelyEnabled()) return;
  // The field being left is validated first, as leaving it for the button would: its exit rules
  // (a date checked, a number widened) run, and a refusal keeps the focus there and stops the command.
  if (&command == sbtConfirma)
    if (vcl::TWinControl* at = ActiveControl()) SelectNext(at, true);
  command.Click();
}

void TfrmFiltroPadrao::sbtConfirmaClick(vcl::TObject*) { SetModalResult(vcl::mrOk); }

void TfrmFiltroPadrao::sbtCancelClick(vcl::TObject*) { SetModalResult(vcl::mrCancel); }

void TfrmFiltroPadrao::sbtAjudaClick(vcl::TObject*) {
  std::string topic =
      HelpContext ? " (tópico " + std::to_string(HelpContext) + (HelpFile.empty() ? "" : " de " + HelpFile) + ")" : "";
  vcl::MessageDlg("A ajuda desta tela" + topic + " não está instalada.", vcl::TMsgDlgType::mtInformation, vcl::mbOK);
}

// The screen code comes from the caption of lblCodTela, which the constructor leaves empty. A
// screen has to set its own before saving or loading, since screens with equal codes share their
// sets.
std::vector<std::string> TfrmFiltroPadrao::SavedOptionSets() const {
  auto st = dtmDBGeral().prepare(
      "SELECT DISTINCT NMOPCAO FROM OPCAOFILTRO WHERE CDOPERADOR = ? AND CDTELA = ? ORDER BY NMOPCAO");
  st.bindAll(Operador(), lblCodTela->Caption());
  std::vector<std::string> names;
  while (st.next()) names.push_back(st.getString(0));
  return names;
}

void TfrmFiltroPadrao::SaveOptions(const std::string& setName) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < ComponentCount(); ++i) {
    vcl::TComponent* c = Components(i);
    // LoadOptions finds controls by name, so the state of an unnamed one could not be put back.
    if (c->Name().empty()) continue;
    if (auto state = stateOf(c)) entries.emplace_back(std::string(kControlPrefix) + c->Name(), *state);
  }
  // Added after the controls, so on loading the controls are restored first and the options
  // follow.
  for (const auto& e : Opcoes.Entries()) entries.push_back(e);

  db::Connection& local = dtmDBGeral();
  // The delete and the inserts share one transaction, so that an existing set is replaced as a
  // whole. With no entries to insert, the name simply vanishes from the saved sets.
  db::Transaction tx(local);
  local.exec("DELETE FROM OPCAOFILTRO WHERE CDOPERADOR = ? AND CDTELA = ? AND NMOPCAO = ?", Operador(),
             lblCodTela->Caption(), setName);
  auto insert = local.prepare(
      "INSERT INTO OPCAOFILTRO (CDOPERADOR, CDTELA, NMOPCAO, NMENTRADA, NRORDEM, DSVALOR) VALUES (?, ?, ?, ?, ?, ?)");
  int order = 0;
  for (const auto& [name, value] : entries) {
    // NRORDEM counts from 1 and records the order of the entries, which LoadOptions follows when
    // it reads them back.
    insert.bindAll(Operador(), lblCodTela->Caption(), setName, name, ++order, value);
    insert.exec();
    insert.reset();
  }
  tx.commit();
}

void TfrmFiltroPadrao::LoadOptions(const std::string& setName) {
  auto st = dtmDBGeral().prepare(
      "SELECT NMENTRADA, DSVALOR FROM OPCAOFILTRO WHERE CDOPERADOR = ? AND CDTELA = ? AND NMOPCAO = ? ORDER BY "
      "NRORDEM");
  st.bindAll(Operador(), lblCodTela->Caption(), setName);
  std::vector<std::pair<std::string, std::string>> entries;
  while (st.next()) entries.emplace_back(st.getString(0), st.getString(1));
  // Tested before anything changes: an unknown name leaves both the controls and Opcoes as they
  // were.
  if (entries.empty()) throw std::runtime_error("Não há opções salvas com o nome \"" + setName + "\".");
  Opcoes.Clear();
  for (const auto& [name, value] : entries) {
    // True when the name starts with the prefix: "ctl.edtNome" looks up the control "edtNome". A
    // control no longer on the form is skipped, and one that the set does not mention keeps its
    // value.
    if (name.rfind(kControlPrefix, 0) == 0) {
      if (vcl::TComponent* c = FindComponent(name.substr(kControlPrefix.size()))) restore(c, value);
    } else {
      Opcoes.SetValue(name, value);
    }
  }
}

void TfrmFiltroPadrao::btfSaveOpcClick(vcl::TObject*) {
  std::string name;
  if (!InputQuery("Salvar opções", "Nome das opções:", name)) return;
  // Cut before the search for an existing set, so the name compared and shown in the question is
  // the one that gets stored.
  name = vcl::Utf8Left(name, kMaxSetName);
  std::vector<std::string> existing = SavedOptionSets();
  if (std::find(existing.begin(), existing.end(), name) != existing.end() &&
      vcl::MessageDlg("Já existem opções salvas com o nome \"" + name + "\". Substituir?",
                      vcl::TMsgDlgType::mtConfirmation, vcl::mbYesNo) != vcl::mrYes)
    return;
  SaveOptions(name);
}

void TfrmFiltroPadrao::btfLoadOpcClick(vcl::TObject*) {
  std::vector<std::string> names = SavedOptionSets();
  if (names.empty()) MensErro("Não há opções salvas para esta tela.", true);
  vcl::TClientDataSet cdsCarregaOpcoes;
  cdsCarregaOpcoes.AddField("NMOPCAO", vcl::TFieldType::ftString, static_cast<int>(kMaxSetName))
      ->SetDisplayLabel("Opções salvas");
  cdsCarregaOpcoes.CreateDataSet();
  for (const auto& n : names) cdsCarregaOpcoes.AppendRecord({vcl::Variant(n)});
  cdsCarregaOpcoes.First();
  vcl::TDataSource source(&cdsCarregaOpcoes);
  // No owner is given because the form lives on the stack; an owner would try to delete it as
  // well.
  TfrmPesquisa pick(nullptr);
  pick.SetCaption("Carregar opções");
  pick.dbgPesquisa->SetDataSource(&source);
  bool picked = pick.ShowModal() == vcl::mrOk;
  // The grid moves the dataset's cursor, so the current record is the user's choice. It is read in
  // either case but used only after a confirmed dialog.
  std::string name = cdsCarregaOpcoes.FieldByName("NMOPCAO")->AsString();
  pick.dbgPesquisa->SetDataSource(nullptr);
  if (picked) LoadOptions(name);
}

}  // namespace house

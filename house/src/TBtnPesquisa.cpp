/*
 * A button that opens a grid over its data source so the operator can pick a row. The dialog works
 * on the caller's own dataset, not a copy, so the picked row is simply the current record when it
 * closes. OnAfterPesq is where the owner reacts to it.
 */
#include "house/TBtnPesquisa.h"

#include <tuple>

#include "DialogParts.h"
#include "house/Glyphs.h"
#include "house/MensErro.h"
#include "toolkit/data/TDataSource.h"

namespace house {

TfrmPesquisa::TfrmPesquisa(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
  dialog::Frame(*this, "frmPesquisa", 520, 360);
  dbgPesquisa = new vcl::TDBGrid(this);
  dbgPesquisa->SetName("dbgPesquisa");
  dbgPesquisa->SetParent(this);
  dbgPesquisa->SetBounds(8, 8, 504, 308);
  dbgPesquisa->ReadOnly = true;
  dbgPesquisa->SetOptions(vcl::dgTitles | vcl::dgColLines | vcl::dgRowLines | vcl::dgColumnResize | vcl::dgRowSelect |
                          vcl::dgAlwaysShowSelection);
  std::tie(btnOk, btnCancelar) = dialog::OkCancelButtons(*this, 346, 432, 326);
  dbgPesquisa->OnDblClick = [this](vcl::TObject*) { SetModalResult(vcl::mrOk); };
  dbgPesquisa->OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
    if (key == vcl::VK_RETURN) SetModalResult(vcl::mrOk);
  };
  SetActiveControl(dbgPesquisa);
}

TBtnPesquisa::TBtnPesquisa(vcl::TComponent* AOwner) : TButtonFlat(AOwner) {
  SetHint("Pesquisar");
  SetGlyph(glyphs::Pesquisar());
}

void TBtnPesquisa::Click() {
  vcl::TDataSet* ds = DataSource ? DataSource->DataSet() : nullptr;
  if (!ds) return;
  if (!ds->Active()) ds->Open();
  // The true flag calls Abort after the message, so the click goes no further.
  if (ds->IsEmpty()) MensErro(EmptyMessage, true);
  int before = ds->RecNo();
  TfrmPesquisa form(nullptr);
  form.SetCaption(Title);
  form.dbgPesquisa->SetDataSource(DataSource);
  bool picked = form.ShowModal() == vcl::mrOk;
  form.dbgPesquisa->SetDataSource(nullptr);
  if (!picked) {
    // Browsing has already moved the dataset, so cancelling puts the earlier record back.
    ds->SetRecNo(before);
    return;
  }
  if (Edit)
    if (vcl::TCustomForm* f = Edit->ParentForm(); f && Edit->EffectivelyEnabled()) f->FocusControl(Edit);
  if (OnAfterPesq) OnAfterPesq(this);
}

}  // namespace house

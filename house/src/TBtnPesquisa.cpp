#include "house/TBtnPesquisa.h"

#include "house/Glyphs.h"
#include "house/MensErro.h"
#include "toolkit/data/TDataSource.h"
#include "toolkit/ui/TButton.h"

namespace house {

TfrmPesquisa::TfrmPesquisa(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
  SetName("frmPesquisa");
  SetBorderStyle(vcl::TBorderStyle::bsDialog);
  Position = vcl::TPosition::poScreenCenter;
  SetClientWidth(520);
  SetClientHeight(360);
  dbgPesquisa = new vcl::TDBGrid(this);
  dbgPesquisa->SetName("dbgPesquisa");
  dbgPesquisa->SetParent(this);
  dbgPesquisa->SetBounds(8, 8, 504, 308);
  dbgPesquisa->ReadOnly = true;
  dbgPesquisa->SetOptions(vcl::dgTitles | vcl::dgColLines | vcl::dgRowLines | vcl::dgColumnResize | vcl::dgRowSelect |
                          vcl::dgAlwaysShowSelection);
  btnOk = new vcl::TButton(this);
  btnOk->SetName("btnOk");
  btnOk->SetParent(this);
  btnOk->SetCaption("OK");
  btnOk->SetBounds(346, 326, 80, 25);
  btnOk->ModalResult = vcl::mrOk;
  btnOk->SetDefault(true);
  btnCancelar = new vcl::TButton(this);
  btnCancelar->SetName("btnCancelar");
  btnCancelar->SetParent(this);
  btnCancelar->SetCaption("Cancelar");
  btnCancelar->SetBounds(432, 326, 80, 25);
  btnCancelar->ModalResult = vcl::mrCancel;
  btnCancelar->Cancel = true;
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
  if (ds->IsEmpty()) MensErro(EmptyMessage, true);
  int before = ds->RecNo();
  TfrmPesquisa form(nullptr);
  form.SetCaption(Title);
  form.dbgPesquisa->SetDataSource(DataSource);
  bool picked = form.ShowModal() == vcl::mrOk;
  form.dbgPesquisa->SetDataSource(nullptr);
  if (!picked) {
    ds->SetRecNo(before);
    return;
  }
  if (Edit)
    if (vcl::TCustomForm* f = Edit->ParentForm(); f && Edit->EffectivelyEnabled()) f->FocusControl(Edit);
  if (OnAfterPesq) OnAfterPesq(this);
}

}  // namespace house

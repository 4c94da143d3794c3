/*
 * Shows a modal box with a message above a read-only grid of the caller's data set. CriaErroAprova
 * creates the form, links the data set, sets the message and then shows it; OK and Return both end
 * in Close. FormClose has the form freed and clears frmErroAprova, so that pointer is of use only
 * between creation and closing.
 */
#include "execution/TfrmErroAprova.h"

#include <cmath>

#include "module/Novo.h"

namespace ore02900 {

TfrmErroAprova* frmErroAprova = nullptr;

namespace {

vcl::TFont fonte(int height, bool bold = false) {
  vcl::TFont f;
  f.Name = "MS Sans Serif";
  // A negative height measures the characters without the internal leading: -11 is about 8 points
  // at 96 dpi.
  f.Height = height;
  f.Bold = bold;
  return f;
}

// The information symbol: a white speech balloon with a blue letter i, on a transparent ground.
vcl::TBitmap SimboloInformacao() {
  constexpr int w = 37, h = 38;
  const vcl::TColor fundo = vcl::clOlive, borda = vcl::clBlack, balao = vcl::clWhite, letra = vcl::RGB(0, 0, 200);
  vcl::TBitmap b(w, h, fundo);
  const double cx = 18, cy = 15, rx = 16.5, ry = 14;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // d is the squared distance from the centre in units of the radii: up to 1 is inside the
      // ellipse, and above 0.85 is its outline. At x = 18, y = 2 gives (13/14)² = 0.86 and is
      // black, while y = 3 gives 0.73 and is white.
      const double d = std::pow((x - cx) / rx, 2) + std::pow((y - cy) / ry, 2);
      // The balloon's tail points down to the left.
      const bool cauda = y >= 26 && y <= 36 && x >= 8 && x <= 16 && (x - 8) <= (36 - y) && (x - 8) >= (36 - y) - 6;
      // The tail runs from columns 12 to 16 on row 26 down to column 8 alone on row 36, and is
      // filled white without an outline.
      if (d <= 1.0 || cauda) b.SetPixel(x, y, (d > 0.85 && !cauda) ? borda : balao);
    }
  }
  // The letter goes on after the balloon, which would otherwise paint over it: first the dot, then
  // stem and foot.
  for (int y = 6; y <= 8; ++y)
    for (int x = 16; x <= 19; ++x) b.SetPixel(x, y, letra);
  for (int y = 11; y <= 23; ++y)
    for (int x = 16; x <= 19; ++x) b.SetPixel(x, y, letra);
  for (int x = 14; x <= 21; ++x) b.SetPixel(x, 23, letra);
  b.Transparent = true;
  b.TransparentColor = fundo;
  return b;
}

}  // namespace

TfrmErroAprova::TfrmErroAprova(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
  SetName("frmErroAprova");
  SetCaption("Atenção");
  SetBorderStyle(vcl::TBorderStyle::bsDialog);
  SetClientWidth(728);
  SetClientHeight(223);
  Position = vcl::TPosition::poScreenCenter;
  SetFont(fonte(-11));

  Panel1 = Novo<vcl::TPanel>(this, this, "Panel1", 0, 0, 728, 52);
  Panel1->SetAlign(vcl::TAlign::alTop);
  Panel1->SetBevelOuter(vcl::TBevelCut::bvNone);
  Panel1->SetCaption("");
  // The message panel takes no input of its own (the memo is read-only and no tab stop); it stays enabled,
  // since a disabled panel greys the message and the symbol beyond reading.
  imgErroOri = Novo<vcl::TImage>(this, Panel1, "imgErroOri", 5, 9, 37, 38);
  imgErroOri->SetTransparent(true);
  imgErroOri->SetPicture(SimboloInformacao());
  memInforma = Novo<vcl::TMemo>(this, Panel1, "memInforma", 55, 12, 640, 32);
  memInforma->BorderStyle = vcl::TBorderStyle::bsNone;
  memInforma->SetColor(vcl::clBtnFace);
  memInforma->SetFont(fonte(-13));
  memInforma->SetReadOnly(true);
  memInforma->SetTabStop(false);
  memInforma->SetText("Não há departamento parametrizado para os seguintes produtos: ");

  Panel2 = Novo<vcl::TPanel>(this, this, "Panel2", 0, 185, 728, 38);
  Panel2->SetAlign(vcl::TAlign::alBottom);
  Panel2->SetBevelOuter(vcl::TBevelCut::bvNone);
  Panel2->SetCaption("");
  btnOK = Novo<vcl::TButton>(this, Panel2, "btnOK", 315, 8, 75, 25);
  btnOK->SetCaption("&OK");

  dtsProduto = std::make_unique<vcl::TDataSource>(nullptr);
  dtsProduto->SetName("dtsProduto");
  dbgMensagem = Novo<vcl::TDBGrid>(this, this, "dbgMensagem", 0, 52, 728, 133);
  // alClient takes what the two panels leave: 223 - 52 - 38 = 133 pixels.
  dbgMensagem->SetAlign(vcl::TAlign::alClient);
  dbgMensagem->BorderStyle = vcl::TBorderStyle::bsNone;
  dbgMensagem->SetColor(vcl::clBtnFace);
  dbgMensagem->SetDataSource(dtsProduto.get());
  dbgMensagem->SetTitleFont(fonte(-11, true));
  dbgMensagem->SetOptions(vcl::dgTitles | vcl::dgColumnResize | vcl::dgRowSelect | vcl::dgAlwaysShowSelection);
  dbgMensagem->ReadOnly = true;
  SetActiveControl(dbgMensagem);

  OnActivate = [this](vcl::TObject* s) { FormActivate(s); };
  OnKeyDown = [this](vcl::TObject* s, vcl::WORD& k, vcl::TShiftState sh) { FormKeyDown(s, k, sh); };
  // The grid starts with the focus, so it gets the same key handler; the copy must come after
  // OnKeyDown is assigned above.
  dbgMensagem->OnKeyDown = OnKeyDown;
  btnOK->OnClick = [this](vcl::TObject* s) { btnOKClick(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
}

void TfrmErroAprova::FormActivate(vcl::TObject*) { Repaint(); }

void TfrmErroAprova::FormKeyDown(vcl::TObject*, vcl::WORD& Key, vcl::TShiftState) {
  if (Key == vcl::VK_RETURN) btnOK->Click();
}

void TfrmErroAprova::btnOKClick(vcl::TObject*) { Close(); }

void TfrmErroAprova::FormClose(vcl::TObject*, vcl::TCloseAction& Action) {
  Action = vcl::TCloseAction::caFree;
  // Another instance may have taken the pointer by now; clearing it then would lose that one.
  if (frmErroAprova == this) frmErroAprova = nullptr;
}

void CriaErroAprova(vcl::TDataSet* DataSet, const std::string& Msg) {
  frmErroAprova = vcl::CreateForm<TfrmErroAprova>(vcl::Application);
  frmErroAprova->dtsProduto->SetDataSet(DataSet);
  frmErroAprova->memInforma->SetText(Msg);
  // Returns once the box is closed. FormClose has cleared frmErroAprova by then, so do not use it
  // after this line.
  frmErroAprova->ShowModal();
}

}  // namespace ore02900

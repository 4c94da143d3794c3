// The list grid: its columns, the operator's marks and how each cell is drawn.
#include "budgetlist/BudgetKey.h"
#include "budgetlist/Marks.h"
#include "module/TfrmExecOrc.h"
#include "toolkit/data/Guards.h"
#include "toolkit/data/TClientDataSet.h"
#include "toolkit/data/TDataSource.h"

namespace ore02900 {
namespace {

bool comLinhas(const vcl::TClientDataSet& cds) { return cds.Active() && !cds.IsEmpty(); }

// The edit state rules do not follow a change of marks while it is made: marking is not editing the
// budget. They run once afterwards, since the mark's post also ends an edit the operator had begun.
using SemEstadoEdicao = vcl::TScopedValue<vcl::TDataSourceNotifyEvent>;

}  // namespace

void TfrmExecOrc::BuildListGrid() {
  dbgPadrao->SetOptions(vcl::dgTitles | vcl::dgColumnResize | vcl::dgColLines | vcl::dgRowLines | vcl::dgTabs |
                        vcl::dgAlwaysShowSelection);
  dbgPadrao->ReadOnly = true;
  // The title is the heavy check mark that "4" is in the symbol font the screen was drawn with.
  vcl::TColumn& marca = dbgPadrao->Columns().Add("IDMARCADO", 20);
  marca.Title.Caption = "\u2714";
  marca.Title.Font.Name = "Monotype Sorts";
  marca.Title.Color = vcl::clGray;
  marca.Title.Font.Height = -11;
  marca.Title.Font.Color = vcl::clWhite;
  marca.Title.Alignment = vcl::TAlignment::taCenter;
  // Two columns a little wider than designed, so that their titles and the longest status fit in the
  // fonts the Qt view draws with.
  dbgPadrao->Columns().Add("NRORCAEVENTO", 84);
  dbgPadrao->Columns().Add("NRSEQORCAEVE");
  dbgPadrao->Columns().Add("DSCLIENTEORCA", 220);
  dbgPadrao->Columns().Add("IDSITUORCEVE", 122);
  dbgPadrao->Columns().Add("NMTPSERVEVEN", 150);
  dbgPadrao->Columns().Add("NMTIPOEVENTO", 150);
  // Titles given now: while the list is closed the grid has no field to take its label from.
  for (int i = 1; i < dbgPadrao->Columns().Count(); ++i) {
    vcl::TColumn& c = dbgPadrao->Columns().Items(i);
    c.Title.Caption = cdsOrcaEvento->FieldByName(c.FieldName)->DisplayLabel();
  }
  dbgPadrao->Columns().Changed();
}

void TfrmExecOrc::AlternaMarcaAtual() {
  if (!comLinhas(*cdsOrcaEvento) || dbgPadrao->SelectedField() == nullptr ||
      dbgPadrao->SelectedField()->FieldName() != "IDMARCADO")
    return;
  vcl::TField* marca = cdsOrcaEvento->FieldByName("IDMARCADO");
  const Alternancia a = AlternaMarca(marca->AsString());
  cdsOrcaEvento->Edit();
  marca->SetAsString(a.Valor);
  inMarcados_ += a.Delta;
  cdsOrcaEvento->Post();
}

void TfrmExecOrc::dbgPadraoCellClick(vcl::TColumn*) {
  try {
    SemEstadoEdicao semEdicao(dtsPadrao->OnStateChange, nullptr);
    AlternaMarcaAtual();
  } catch (...) {
    SegueMarcas();
    throw;
  }
  SegueMarcas();
}

void TfrmExecOrc::InverteMarcas() {
  if (!comLinhas(*cdsOrcaEvento)) return;
  try {
    // The detail of each row walked over would be thrown away by the next one: it runs once, at the
    // end, for the budget made current.
    vcl::TScopedValue<bool> semDetalhe(boSuspendeDetalhe_, true);
    // No repainting per row while the whole list is walked: the grid repaints once, at the end.
    vcl::TControlsSuspension congelado(*cdsOrcaEvento);
    SemEstadoEdicao semEdicao(dtsPadrao->OnStateChange, nullptr);
    const ChaveOrca atual{
        cdsOrcaEvento->FieldByName("CDFILIAL")->AsString(), cdsOrcaEvento->FieldByName("NRORCAEVENTO")->AsString(), {}};
    vcl::TField* marca = cdsOrcaEvento->FieldByName("IDMARCADO");
    cdsOrcaEvento->First();
    while (!cdsOrcaEvento->Eof()) {
      const Alternancia a = AlternaMarca(marca->AsString());
      cdsOrcaEvento->Edit();
      marca->SetAsString(a.Valor);
      inMarcados_ += a.Delta;
      cdsOrcaEvento->Post();
      cdsOrcaEvento->Next();
    }
    // Found again while the display is still frozen, so the grid repaints once, on the row that stays
    // current, and the commands are enabled for that budget rather than the last one.
    cdsOrcaEvento->Locate("CDFILIAL;NRORCAEVENTO", {atual.CdFilial, atual.NrOrcaEvento}, vcl::loCaseInsensitive);
  } catch (...) {
    SegueMarcas();
    cdsOrcaEventoAfterScroll(cdsOrcaEvento.get());
    throw;
  }
  SegueMarcas();
  cdsOrcaEventoAfterScroll(cdsOrcaEvento.get());
}

void TfrmExecOrc::SegueMarcas() {
  Habilita();
  dtsPadraoStateChange(dtsPadrao);
}

void TfrmExecOrc::dbgPadraoTitleClick(vcl::TColumn*) { InverteMarcas(); }

void TfrmExecOrc::dbgPadraoKeyDown(vcl::TObject* Sender, vcl::WORD& Key, vcl::TShiftState Shift) {
  house::TfrmPadrao::dbgPadraoKeyDown(Sender, Key, Shift);
  if (Key != vcl::VK_SPACE) return;
  if (vcl::Has(Shift, vcl::ssCtrl))
    InverteMarcas();
  else
    dbgPadraoCellClick(nullptr);
}

void TfrmExecOrc::dbgPadraoDrawColumnCell(vcl::TObject*, const vcl::TRect& Rect, int DataCol, vcl::TColumn* Column,
                                          vcl::TGridDrawState State) {
  vcl::TCanvas& canvas = dbgPadrao->Canvas();
  if (Column->FieldName == "IDMARCADO") {
    canvas.FillRect(Rect);
    const vcl::TImage* imagem = nullptr;
    switch (ImagemDe(cdsOrcaEvento->FieldByName("IDMARCADO")->AsString())) {
      case ImagemMarca::Check:
        imagem = imgCheck;
        break;
      case ImagemMarca::Uncheck:
        imagem = imgUncheck;
        break;
      case ImagemMarca::Descheck:
        imagem = imgDescheck;
        break;
      case ImagemMarca::Nenhuma:
        break;
    }
    if (imagem) canvas.Draw(Rect.Left + 1, Rect.Top, imagem->Picture());
  }
  if (DestacaSituacao(cdsOrcaEvento->FieldByName("IDSITUORCEVE")->AsString())) {
    canvas.Font.Color = kCorAprovado;
    if (Column->FieldName != "IDMARCADO") dbgPadrao->DefaultDrawColumnCell(Rect, DataCol, Column, State);
  }
}

}  // namespace ore02900

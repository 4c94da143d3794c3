/*
 * Declares the modal filter dialog together with its module state. BuildCriteria creates the
 * controls and fills the public pointers, and WireEvents then connects them to the handlers. The
 * six selection groups work alike, so their buttons are also kept in three arrays with one index
 * per group, which the click and key handlers use. FiltroEntrada carries the entered values to the
 * rules in FiltroRegras.
 */
#pragma once
// "Filtro de Execução" (ORE02901): the criteria of the budget list, with searches over the local
// tables. Confirming writes Filtro and has the main screen load its list.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "filter/FiltroRegras.h"
#include "house/TADOIBQuery.h"
#include "house/TDateEditPlus.h"
#include "house/TfrmFiltroPadrao.h"
#include "toolkit/data/TDataSource.h"
#include "toolkit/ui/Controls.h"

namespace ore02900 {

class TfrmFiltroFechaOrca : public house::TfrmFiltroPadrao {
 public:
  explicit TfrmFiltroFechaOrca(vcl::TComponent* AOwner);
  ~TfrmFiltroFechaOrca() override;

  // The control pointers down to edtTitulo carry no initialiser and must not be read before
  // BuildCriteria has set them. The form owns the controls, so they are not deleted one by one.
  house::TButtonFlat* sbtLimpa;
  vcl::TGroupBox* grbNrOrca;
  vcl::TEdit* medOrcaDe;
  vcl::TEdit* medOrcaAte;
  vcl::TGroupBox* grbDtEvento;
  house::TDateEditPlus* depDeEvento;
  house::TDateEditPlus* depAteEvento;
  vcl::TGroupBox* grbValidade;
  // Despite the name, these two are the bounds of the validity date range.
  house::TDateEditPlus* depDeEntrega;
  house::TDateEditPlus* depAteEntrega;
  vcl::TGroupBox* grbVendedor;
  vcl::TRadioButton* rbtTVendedor;
  vcl::TRadioButton* rbtLVendedor;
  house::TButtonFlat* sbtVendedor;
  vcl::TGroupBox* grbCliente;
  vcl::TRadioButton* rbtTCliente;
  vcl::TRadioButton* rbtLCliente;
  house::TButtonFlat* sbtCliente;
  vcl::TGroupBox* gbrServico;
  vcl::TRadioButton* rbtTTipoServ;
  vcl::TRadioButton* rbtLTipoServ;
  // Search button of the service type group: index 2 in sbtPesquisa_, with sbtFiliDestClick as its
  // handler.
  house::TButtonFlat* sbtFiliDest;
  vcl::TGroupBox* grbSituacao;
  // BuildCriteria enables only chbFechado, chbExecProd and chbExecMate, the three for which
  // FiltroEntrada has a flag.
  vcl::TCheckBox* chbPendente;
  vcl::TCheckBox* chbAprovado;
  vcl::TCheckBox* chbFechado;
  vcl::TCheckBox* chbExecProd;
  vcl::TCheckBox* chbExecMate;
  vcl::TCheckBox* chbExecTotal;
  vcl::TCheckBox* chbEncerrado;
  vcl::TCheckBox* chbCancelado;
  vcl::TGroupBox* grbEvento;
  vcl::TRadioButton* rbtTTipoEven;
  vcl::TRadioButton* rbtLTipoEven;
  house::TButtonFlat* sbtTipoEven;
  vcl::TGroupBox* grbProduto;
  vcl::TRadioButton* rbtTProduto;
  vcl::TRadioButton* rbtLProduto;
  house::TButtonFlat* sbtProduto;
  vcl::TGroupBox* grbMaodeObra;
  vcl::TRadioButton* rbtTMaoObra;
  vcl::TRadioButton* rbtLMaoObra;
  house::TButtonFlat* sbtMaoObra;
  vcl::TEdit* edtNovoClie;
  vcl::TEdit* edtTitulo;

  // There is no query or data source here for labour, the sixth group.
  std::unique_ptr<house::TADOIBQuery> qryVendedor;
  std::unique_ptr<house::TADOIBQuery> qryCliente;
  std::unique_ptr<house::TADOIBQuery> qryTipoServ;
  std::unique_ptr<house::TADOIBQuery> qryTipoEven;
  std::unique_ptr<house::TADOIBQuery> qryProduto;
  std::unique_ptr<vcl::TDataSource> dtsVendedor;
  std::unique_ptr<vcl::TDataSource> dtsCliente;
  std::unique_ptr<vcl::TDataSource> dtsTipoServ;
  std::unique_ptr<vcl::TDataSource> dtsTipoEven;
  std::unique_ptr<vcl::TDataSource> dtsProduto;

  void FormCreate(vcl::TObject* Sender) override;
  // Not an override: WireEvents assigns it to OnActivate.
  void FormActivate(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action) override;
  void FormKeyDown(vcl::TObject* Sender, vcl::WORD& Key, vcl::TShiftState Shift) override;

  // Wired to medOrcaDe alone; the upper bound has an exit handler but no change handler.
  void medDeIntervaloChange(vcl::TObject* Sender);
  void medDeIntervaloExit(vcl::TObject* Sender);
  void medAteIntervaloExit(vcl::TObject* Sender);
  void sbtVendedorClick(vcl::TObject* Sender);
  void sbtClienteClick(vcl::TObject* Sender);
  void sbtFiliDestClick(vcl::TObject* Sender);
  void sbtTipoEvenClick(vcl::TObject* Sender);
  void sbtProdutoClick(vcl::TObject* Sender);
  void sbtMaoObraClick(vcl::TObject* Sender);
  void sbtConfirmaClick(vcl::TObject* Sender) override;
  void sbtCancelClick(vcl::TObject* Sender) override;
  void sbtLimpaClick(vcl::TObject* Sender);
  void btfSaveOpcClick(vcl::TObject* Sender) override;
  void btfLoadOpcClick(vcl::TObject* Sender) override;
  void qryProdutoBeforeOpen(vcl::TDataSet* DataSet);

  void Vd_Intervalo();
  void Vd_DtEvento();
  void Vd_DtValidade();
  void Vd_Lista();
  void Vd_Status();

 private:
  void BuildCriteria();
  void BuildQueries();
  // Reads the pointers and arrays that BuildCriteria fills, so it must run after it.
  void WireEvents();
  // selecao is a group index from 0 to 5, in the order of Selecao.
  void AtualizaBotao(int selecao);
  void PesquisaProduto(std::string& lista);
  FiltroEntrada Entrada() const;
  void Falha(const std::optional<FiltroFalha>& falha);

  // The six selection groups, in the order of Selecao.
  std::array<vcl::TRadioButton*, kSelecoes> rbtTodos_{};
  std::array<vcl::TRadioButton*, kSelecoes> rbtLista_{};
  std::array<house::TButtonFlat*, kSelecoes> sbtPesquisa_{};

  bool boCarregado_ = false;
};

// Module state of the dialog: the instance while it is shown, and the working code lists, which live
// on between openings.
extern TfrmFiltroFechaOrca* frmFiltroFechaOrca;
extern bool boIdCriado;
// Listed in the order of Selecao, one text for each group.
extern std::string stVendedor, stCliente, stTipoServ, stTipoEven, stProduto, stMaoObra;

// Shows the dialog modally and returns when it has closed.
void CriaFiltroFechaOrca();

}  // namespace ore02900

#pragma once
// "Execução do Orçamento" (ORE02900): the operator picks a branch, filters the event budgets, browses
// each budget's detail page by page, marks budgets and executes them. One screen per module at most.
//
// The handlers live beside their concern: the branch panel and the list in budgetlist/, the detail
// pages, menus and enabling rules in budgetdetail/, the lifecycle here in module/.
#include <memory>
#include <string>
#include <vector>

#include "budgetdetail/Totals.h"
#include "house/TADOIBQuery.h"
#include "house/TButtonFlat.h"
#include "house/TfrmPadrao.h"
#include "rpc/Value.h"
#include "toolkit/data/TClientDataSet.h"
#include "toolkit/data/TDataSource.h"
#include "toolkit/ui/Controls.h"
#include "toolkit/ui/TAction.h"

namespace house {
class TNetConnection;
class TConjuntosEmPartes;
class TBtnPesquisa;
class TNumberEdit;
}  // namespace house

namespace ore02900 {

class TRegistrosExecucao;
struct ContextoExecucao;
enum class Modo;

class TfrmExecOrc : public house::TfrmPadrao {
 public:
  explicit TfrmExecOrc(vcl::TComponent* AOwner);
  ~TfrmExecOrc() override;

  // ----- tool bar and menu additions -----
  house::TButtonFlat* sbtFiltro;
  house::TButtonFlat* sbtExecProd;
  house::TButtonFlat* sbtExecMat;
  vcl::TMenuItem* mnuSepFiltrar;
  vcl::TMenuItem* mnuFiltrar;
  vcl::TMenuItem* mnuExecProd;
  vcl::TMenuItem* mnuExecMat;
  house::TButtonFlat* sbtSimular;  // asks which way to simulate
  // The execution commands: their buttons and menu items follow them.
  vcl::TAction* actExecProd;
  vcl::TAction* actExecMat;
  vcl::TAction* actSimulaProd;
  vcl::TAction* actSimulaMat;
  vcl::TAction* actSimular;
  vcl::TAction* actHistorico;
  vcl::TMenuItem* mnuSepExecucao;
  vcl::TMenuItem* mnuSimulaProd;
  vcl::TMenuItem* mnuSimulaMat;
  vcl::TMenuItem* mnuHistorico;
  vcl::TMenuItem* mnuItens;
  vcl::TMenuItem* mnuMaoObra;
  vcl::TMenuItem* mnuDadosAdic;
  vcl::TMenuItem* mnuObservacao;
  vcl::TMenuItem* mnuObsInt;
  vcl::TMenuItem* mnuObsExt;

  // ----- branch panel -----
  vcl::TPanel* panFilial;
  vcl::TLabel* lblFilial;
  vcl::TMaskEdit* medCdFilial;
  house::TBtnPesquisa* btnFilial;
  vcl::TEdit* edtNmFilial;
  vcl::TImage* imgCheck;
  vcl::TImage* imgUncheck;
  vcl::TImage* imgDescheck;
  std::unique_ptr<house::TADOIBQuery> qryFilial;
  std::unique_ptr<house::TADOIBQuery> qryVdFilial;
  std::unique_ptr<vcl::TDataSource> dtsFilial;

  // ----- server and records -----
  house::TNetConnection* netFechaOrca;
  std::unique_ptr<vcl::TClientDataSet> cdsOrcaEvento;
  std::unique_ptr<vcl::TClientDataSet> cdsItemOrcaEven;
  std::unique_ptr<vcl::TClientDataSet> cdsTotalGrupo;
  std::unique_ptr<vcl::TClientDataSet> cdsTotalOpcao;
  std::unique_ptr<vcl::TClientDataSet> cdsTotalOrca;
  std::unique_ptr<vcl::TClientDataSet> cdsItMaoObra;
  std::unique_ptr<vcl::TClientDataSet> cdsObsExtOrcaEv;
  std::unique_ptr<vcl::TClientDataSet> cdsObsIntOrcaEv;
  std::unique_ptr<vcl::TClientDataSet> cdsSalaoEven;
  std::unique_ptr<vcl::TClientDataSet> cdsParamOrcaEve;
  std::unique_ptr<vcl::TClientDataSet> cdsEndeNovoClie;
  std::unique_ptr<vcl::TDataSource> dtsItemOrcaEven;
  std::unique_ptr<vcl::TDataSource> dtsItMaoObra;
  std::unique_ptr<vcl::TDataSource> dtsObsExtOrcaEv;
  std::unique_ptr<vcl::TDataSource> dtsObsIntOrcaEv;
  std::unique_ptr<vcl::TDataSource> dtsSalaoEven;
  // The result record sets and check records of the executions.
  std::unique_ptr<TRegistrosExecucao> regExec;

  // ----- pages -----
  vcl::TTabSheet* tshItens;
  vcl::TTabSheet* tshMaoObra;
  vcl::TTabSheet* tshDadosAdic;
  vcl::TTabSheet* tshObservacao;
  vcl::TPageControl* pgcObservacao;
  vcl::TTabSheet* tshObsInt;
  vcl::TTabSheet* tshObsExt;

  // form page
  vcl::TComboBox* cbbTipoOrca;
  vcl::TRadioButton* rdbCliJaCad;
  vcl::TRadioButton* rdbNovoCli;
  vcl::TMaskEdit* medHoraEve;
  vcl::TMaskEdit* medDuracao;

  // items page
  vcl::TPanel* Panel3;
  vcl::TPanel* Panel6;
  vcl::TPanel* Panel9;
  vcl::TLabel* Label13;
  vcl::TDBEdit* dbePrcBase;
  house::TBtnPesquisa* btnPrcBase;
  vcl::TDBEdit* DBEdit20;
  vcl::TDBGrid* dbgItemOrcaEven;
  vcl::TPanel* panTotais;
  house::TNumberEdit* nedTotalItem;
  house::TNumberEdit* nedTotalMao;
  house::TNumberEdit* nedTotalSalao;
  house::TNumberEdit* nedVrDesc;
  house::TNumberEdit* nedAcreItem;
  house::TNumberEdit* nedTotLiq;
  house::TNumberEdit* nedTotal;
  house::TNumberEdit* nedVrPessoa;

  // labour page
  vcl::TDBGrid* DBGrid2;

  // additional-data page
  vcl::TDBGrid* dbgSalaoEven;
  vcl::TComboBox* cbbEndeCliente;

  // notes page
  vcl::TDBGrid* DBGrid5;
  vcl::TDBRichEdit* DBRichEdit1;
  vcl::TDBRichEdit* DBRichEdit2;

  // ----- lifecycle (module/) -----
  void FormCreate(vcl::TObject* Sender) override;
  void FormActivate(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action) override;
  void netFechaOrcaBeforeConnect(vcl::TObject* Sender);

  // ----- branch panel (budgetlist/) -----
  void Vd_CdFilial(bool informar);
  void medCdFilialExit(vcl::TObject* Sender);
  void medCdFilialChange(vcl::TObject* Sender);
  void btnFilialAfterPesq(vcl::TObject* Sender);
  void panFilialEnter(vcl::TObject* Sender);
  void panFilialExit(vcl::TObject* Sender);

  // ----- list load (budgetlist/) -----
  void sbtFiltroClick(vcl::TObject* Sender);
  void sbtVerificarClick(vcl::TObject* Sender) override;
  void cdsOrcaEventoAfterOpen(vcl::TDataSet* DataSet);
  void cdsOrcaEventoCalcFields(vcl::TDataSet* DataSet);
  void cdsOrcaEventoIDSITUORCEVEGetText(vcl::TField* Sender, std::string& Text, bool DisplayText);
  void cdsOrcaEventoNRINSJURCLIEGetText(vcl::TField* Sender, std::string& Text, bool DisplayText);
  void cdsOrcaEventoNRINSJURCONTGetText(vcl::TField* Sender, std::string& Text, bool DisplayText);

  // ----- list grid (budgetlist/) -----
  void dbgPadraoCellClick(vcl::TColumn* Column);
  void dbgPadraoTitleClick(vcl::TColumn* Column);
  void dbgPadraoKeyDown(vcl::TObject* Sender, vcl::WORD& Key, vcl::TShiftState Shift) override;
  void dbgPadraoDrawColumnCell(vcl::TObject* Sender, const vcl::TRect& Rect, int DataCol, vcl::TColumn* Column,
                               vcl::TGridDrawState State);
  int MarcadosCount() const { return inMarcados_; }

  // ----- detail and pages (budgetdetail/) -----
  void cdsOrcaEventoAfterScroll(vcl::TDataSet* DataSet);
  void cdsItemOrcaEvenCalcFields(vcl::TDataSet* DataSet);
  void cdsSalaoEvenIDSITAGENSALGetText(vcl::TField* Sender, std::string& Text, bool DisplayText);
  void Habilita();
  // The page menu items take the enabled state of their pages.
  void MenusSeguemPaginas();
  // The check marks of the page menu items follow the page and sub-page on view.
  void MarcasSeguemPagina();
  void pgcPadraoChange(vcl::TObject* Sender) override;
  void pgcObservacaoChange(vcl::TObject* Sender);
  void mnuItensClick(vcl::TObject* Sender);
  void mnuMaoObraClick(vcl::TObject* Sender);
  void mnuDadosAdicClick(vcl::TObject* Sender);
  void mnuObsIntClick(vcl::TObject* Sender);
  void mnuObsExtClick(vcl::TObject* Sender);
  void dtsPadraoStateChange(vcl::TDataSource* Sender) override;
  void sbtAlterarClick(vcl::TObject* Sender) override;
  void sbtProcurarClick(vcl::TObject* Sender) override;

  // ----- execution (execution/) -----
  void sbtExecProdClick(vcl::TObject* Sender);
  void sbtExecMatClick(vcl::TObject* Sender);
  void mnuSimulaProdClick(vcl::TObject* Sender);
  void mnuSimulaMatClick(vcl::TObject* Sender);
  void sbtSimularClick(vcl::TObject* Sender);
  void mnuHistoricoClick(vcl::TObject* Sender);

 private:
  void BuildBranchPanel();
  void BuildRecords();
  void BuildFormPage();
  void BuildItemsPage();
  void BuildLabourPage();
  void BuildAdditionalPage();
  void BuildNotesPage();
  void BuildMenus();
  void BuildListGrid();
  void WireScreenEvents();
  void WireRecordEvents();
  void BuildExecucao();

  void CarregaParametros();
  void FechaLista();
  void CarregaLista(house::TConjuntosEmPartes& recebidos);
  void AlternaMarcaAtual();
  void InverteMarcas();
  // After marks changed: the enabling rules, and the edit-state rules for the record's real state.
  void SegueMarcas();
  bool TemOrcamentoAtual() const;
  std::vector<rpc::Value> ChaveAtual() const;
  std::string FiltroAtual() const;
  void AtualizaFormulario();
  void AtualizaEndereco();
  void AtualizaItens();
  void MostraTotais(const LinhaTotalOrca& linha);
  void AtualizaMaoObra();
  void AtualizaObservacao();
  void AtualizaDadosAdic();
  ContextoExecucao ContextoExec();
  void Simula(Modo modo);
  // A simulation unmarks what an execution would, without the reload that counts the marks again.
  void RecontaMarcas();

  bool boPrimeiraAtivacao_ = false;
  // The focus moving into, or out of, the branch field while the panel's enter or exit runs.
  bool boEntrandoFilial_ = false;
  bool boSaindoFilial_ = false;
  // The connection has been set up (reached or not): page changes may call the server from then on.
  bool boConectado_ = false;
  int inMarcados_ = 0;
  // While marks are inverted over the whole list the detail step waits for the last row.
  bool boSuspendeDetalhe_ = false;
};

// Module state, as long as the module is loaded.
extern TfrmExecOrc* frmExecOrc;
extern bool boStCriado;
extern int inContMsg;

// Creates the screen once and shows it (maximised on a 640 x 480 display).
void CriaFechaOrca();

}  // namespace ore02900

extern "C" {
// The host's entry into the module.
void IniProc();
const char* ModuleTitle();
}

/*
 * Drives the budget filter dialog with simulated typing, keys, clicks and focus changes, and
 * checks what it shows, what it refuses and what it leaves in the global Filtro. NoDialogo
 * registers a script and then focuses the main grid, which opens the dialog; expectations placed
 * after it see the state once the dialog has closed. While the dialog is open, the chosen codes
 * live in globals such as stCliente and stVendedor, and they reach Filtro on a successful confirm.
 * A GetOrcaEvento call is the sign that the list was loaded again. Tests that open the dialog more
 * than once first move the focus back to medCdFilial, so that focusing the grid counts as entering
 * it again.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ScreenFixture.h"
#include "db/Connection.h"
#include "filter/FiltroFechaOrca.h"
#include "filter/TFiltro.h"
#include "house/InputQuery.h"
#include "house/PesquisaLista.h"
#include "house/TBtnPesquisa.h"

namespace screen_test {
namespace {

using ore02900::TfrmFiltroFechaOrca;

class ScreenFilterDialog : public ScreenTest {
 protected:
  // The base fixture is set up first, then the screen is opened, so every test body starts with
  // tela ready for NoDialogo.
  void SetUp() override {
    ScreenTest::SetUp();
    Abre();
  }
  // Opens the dialog from the branch field and runs `script` in it.
  void NoDialogo(std::function<void(TfrmFiltroFechaOrca&)> script) {
    // The script has to be registered before the focus moves, since the focus change itself opens
    // the modal dialog. Scripts close the dialog themselves, by a confirm or a cancel.
    ui->OnModal<TfrmFiltroFechaOrca>(std::move(script));
    ui->Focus(*tela->dbgPadrao);
  }
  // With nothing focused the result is an empty name, so a comparison fails plainly instead of
  // dereferencing null.
  std::string Foco() const { return ui->Focused() ? ui->Focused()->Name() : ""; }
};

// What the confirm reports: the first broken rule only, its message, and where the focus goes.
TEST_F(ScreenFilterDialog, ConfirmValidatesInOrderWithMessageAndFocus) {
  // Each case brings the dialog from its freshly opened state to one broken rule, or to several
  // where the order of the checks is the point.
  struct Case {
    const char* name;
    std::function<void(TfrmFiltroFechaOrca&)> set;
    const char* message;  // nullptr: the confirm passes and the list loads
    const char* focus;
  } cases[] = {
      {"as first shown", [](TfrmFiltroFechaOrca&) {}, nullptr, nullptr},
      {"last number only", [](TfrmFiltroFechaOrca& f) { f.medOrcaAte->SetText("5"); },
       "Número do orçamento inicial deve ser informado.", "medOrcaDe"},
      {"first number without last",
       [this](TfrmFiltroFechaOrca& f) {
         // Leaving the first field copies its number into the last one, so the last has to be
         // erased by hand to reach a range with a start and no end.
         ui->TypeInto(*f.medOrcaDe, "5");
         ui->Focus(*f.medOrcaAte);
         f.medOrcaAte->SelectAll();
         ui->Press(vcl::VK_BACK);
       },
       "Número do orçamento final deve ser informado.", "medOrcaAte"},
      {"9 is after 10",
       [](TfrmFiltroFechaOrca& f) {
         // The ends are compared as text, where "9" sorts after "10". Once both are widened to ten
         // digits, as 0000000009 and 0000000010, text order and numeric order agree.
         f.medOrcaDe->SetText("9");
         f.medOrcaAte->SetText("10");
       },
       "Número do orçamento inicial deve ser menor ou igual ao número do orçamento final.", "medOrcaDe"},
      {"invalid event date", [](TfrmFiltroFechaOrca& f) { f.depDeEvento->SetText("31022027"); },
       "'31/02/2027' não é uma data válida.", "depDeEvento"},
      {"last event date only", [](TfrmFiltroFechaOrca& f) { f.depAteEvento->SetDate(46500); },
       "Data do evento inicial deve ser informada.", "depDeEvento"},
      {"event dates a day apart the wrong way",
       [](TfrmFiltroFechaOrca& f) {
         f.depDeEvento->SetDate(46501);
         f.depAteEvento->SetDate(46500);
       },
       "Data do evento inicial deve ser menor ou igual à data do evento final.", "depDeEvento"},
      {"first validity date only", [](TfrmFiltroFechaOrca& f) { f.depDeEntrega->SetDate(46500); },
       "Data de validade final deve ser informada.", "depAteEntrega"},
      {"client list without codes", [](TfrmFiltroFechaOrca& f) { f.rbtLCliente->Click(); },
       "Cliente deve ser informado.", "rbtLCliente"},
      {"seller and client lists without codes",
       [](TfrmFiltroFechaOrca& f) {
         // Both lists lack codes here. The seller's is checked before the client's, so the
         // client's message must not appear.
         f.rbtLVendedor->Click();
         f.rbtLCliente->Click();
       },
       "Vendedor deve ser informado.", "rbtLVendedor"},
      {"labour list without codes", [](TfrmFiltroFechaOrca& f) { f.rbtLMaoObra->Click(); },
       "Mão de obra deve ser informada.", "rbtLMaoObra"},
      {"no status", [](TfrmFiltroFechaOrca& f) { f.chbFechado->SetChecked(false); },
       "Situação do orçamento deve ser informada.", "chbFechado"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Filtro is global and the dialog opens with its contents, so it is reset for each case along
    // with the recorded messages and calls. Otherwise one case's fields would leak into the next.
    ui->Focus(*tela->medCdFilial);
    ui->ClearMessages();
    LimpaChamadas();
    ore02900::Filtro = ore02900::TFiltro{};
    // A marker: a refused confirm must leave it in place, and in the passing case it has to go
    // into the dialog's title field and come back unchanged.
    ore02900::Filtro.Titulo = "antes";
    std::vector<std::string> mensagens;
    std::string foco;
    bool aberto = false;
    NoDialogo([&](TfrmFiltroFechaOrca& f) {
      c.set(f);
      ui->Click(*f.sbtConfirma);
      // Messages, focus and modal result are read right after the confirm, because the cancel that
      // follows closes the dialog.
      mensagens = ui->MessageTexts();
      foco = Foco();
      // mrNone means the confirm was refused and the dialog is still open. Just then is a cancel
      // needed to end it.
      aberto = f.ModalResult() == vcl::mrNone;
      if (aberto) ui->Click(*f.sbtCancel);
    });
    if (!c.message) {
      // front() is evaluated when the expectation fails, and in that case the list is not empty.
      EXPECT_TRUE(mensagens.empty()) << mensagens.front();
      EXPECT_FALSE(aberto);
      ore02900::TFiltro esperado;
      esperado.Titulo = "antes";
      EXPECT_EQ(ore02900::Filtro, esperado);
      EXPECT_EQ(Chamadas("GetOrcaEvento").size(), 1u);
    } else {
      EXPECT_EQ(mensagens, std::vector<std::string>{c.message});
      EXPECT_EQ(foco, c.focus);
      EXPECT_TRUE(aberto);
      EXPECT_EQ(ore02900::Filtro.Titulo, "antes");
      EXPECT_TRUE(Chamadas("GetOrcaEvento").empty());
    }
  }
}

// The dialog filled and confirmed without the mouse: the keys that confirm leave the field first, so the
// number typed last is widened as leaving it does; Enter still moves on; a refused field stops it.
TEST_F(ScreenFilterDialog, TheKeyboardFillsAndConfirmsTheDialog) {
  struct Key {
    vcl::WORD key;
    vcl::TShiftState shift;
  } confirming[] = {{vcl::VK_F10, 0}, {vcl::VK_RETURN, vcl::ssCtrl}};
  for (const auto& k : confirming) {
    SCOPED_TRACE(k.key);
    ui->Focus(*tela->medCdFilial);
    LimpaChamadas();
    ore02900::Filtro = ore02900::TFiltro{};
    bool fechou = false;
    NoDialogo([&](TfrmFiltroFechaOrca& f) {
      EXPECT_EQ(Foco(), "medOrcaDe");
      // Enter leaves the first field, so "7" is widened into both ends. Back in the field, "12"
      // replaces the old number and the edit empties the last end at once. The confirming key then
      // has to leave the field before it checks, which gives 0000000012 at both ends; without that
      // step the last end would still be empty.
      ui->Type("7");
      ui->Press(vcl::VK_RETURN);
      EXPECT_EQ(Foco(), "medOrcaAte");
      ui->Press(vcl::VK_TAB, vcl::ssShift);
      ui->Type("12");
      EXPECT_EQ(f.medOrcaAte->Text(), "");
      ui->Press(k.key, k.shift);
      fechou = f.ModalResult() == vcl::mrOk;
    });
    EXPECT_TRUE(fechou);
    EXPECT_EQ(ore02900::Filtro.NrOrcaEven.De, "0000000012");
    EXPECT_EQ(ore02900::Filtro.NrOrcaEven.Ate, "0000000012");
    EXPECT_EQ(Chamadas("GetOrcaEvento").size(), 1u);
  }

  ui->Focus(*tela->medCdFilial);
  LimpaChamadas();
  std::vector<std::string> mensagens;
  // The confirming key meets the same refusal as a click: the cursor stays in the date, the dialog
  // stays open and nothing is loaded. Escape must still get out with the invalid date in the
  // field.
  NoDialogo([&](TfrmFiltroFechaOrca& f) {
    ui->Focus(*f.depDeEvento);
    ui->Type("31022027");
    ui->Press(vcl::VK_F10);
    mensagens = ui->MessageTexts();
    EXPECT_EQ(Foco(), "depDeEvento");
    EXPECT_EQ(f.ModalResult(), vcl::mrNone);
    ui->Press(vcl::VK_ESCAPE);
    EXPECT_EQ(f.ModalResult(), vcl::mrCancel);
  });
  EXPECT_EQ(mensagens, std::vector<std::string>{"'31/02/2027' não é uma data válida."});
  EXPECT_TRUE(Chamadas("GetOrcaEvento").empty());
}

TEST_F(ScreenFilterDialog, TheFirstNumberIsWidenedIntoBothEndsAndEditingItEmptiesTheLast) {
  NoDialogo([this](TfrmFiltroFechaOrca& f) {
    ui->Focus(*f.medOrcaDe);
    ui->Type("123");
    ui->Focus(*f.medOrcaAte);
    EXPECT_EQ(f.medOrcaDe->Text(), "0000000123");
    EXPECT_EQ(f.medOrcaAte->Text(), "0000000123");
    // Selecting the text makes "4" replace the number. The last end is emptied by the keystroke
    // itself, before the field is left, so it cannot keep the end of the earlier number.
    ui->Focus(*f.medOrcaDe);
    f.medOrcaDe->SelectAll();
    ui->Type("4");
    EXPECT_EQ(f.medOrcaAte->Text(), "");
    ui->Click(*f.sbtCancel);
  });
}

// Both ends of the number range are widened to the budget number's width on leaving them, also when
// the confirm is clicked with the cursor still in one of them, so the range lists what was typed.
TEST_F(ScreenFilterDialog, TheNumberRangeListsTheBudgetsTyped) {
  using ore02900::TNrOrcaEven;
  // range is what must reach Filtro, and listed is column 1 of the main grid afterwards.
  // 0000000002 appears twice because two listed rows carry that number.
  struct Case {
    const char* name;
    std::function<void(TfrmFiltroFechaOrca&)> type;
    TNrOrcaEven range;
    std::vector<std::string> listed;
  } cases[] = {
      {"first and last typed short",
       [this](TfrmFiltroFechaOrca& f) {
         ui->TypeInto(*f.medOrcaDe, "1");
         ui->Focus(*f.medOrcaAte);
         f.medOrcaAte->SelectAll();
         ui->Type("3");
         ui->Focus(*f.edtTitulo);
       },
       {"0000000001", "0000000003"},
       {"0000000001", "0000000002", "0000000002"}},
      {"confirmed with the cursor in the first",
       [this](TfrmFiltroFechaOrca& f) { ui->TypeInto(*f.medOrcaDe, "10"); },
       {"0000000010", "0000000010"},
       {"0000000010"}},
      {"confirmed with the cursor in the last",
       [this](TfrmFiltroFechaOrca& f) {
         // The cursor is still in the last field when the confirm is clicked, so "2" must be
         // widened by that click. As text, a bare "2" would lie beyond 0000000010 and let that
         // budget into the list.
         ui->TypeInto(*f.medOrcaDe, "1");
         ui->Focus(*f.medOrcaAte);
         f.medOrcaAte->SelectAll();
         ui->Type("2");
       },
       {"0000000001", "0000000002"},
       {"0000000001", "0000000002", "0000000002"}},
      {"a last end of blanks",
       [this](TfrmFiltroFechaOrca& f) { ui->TypeInto(*f.medOrcaAte, "   "); },
       {"", ""},
       {"0000000001", "0000000002", "0000000002", "0000000010"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui->Focus(*tela->medCdFilial);
    ui->ClearMessages();
    ore02900::Filtro = ore02900::TFiltro{};
    NoDialogo([&](TfrmFiltroFechaOrca& f) {
      c.type(f);
      ui->Click(*f.sbtConfirma);
      EXPECT_TRUE(ui->Messages().empty()) << ui->MessageTexts().front();
      if (f.ModalResult() == vcl::mrNone) ui->Click(*f.sbtCancel);
    });
    EXPECT_EQ(ore02900::Filtro.NrOrcaEven, c.range);
    EXPECT_EQ(Coluna(*tela->dbgPadrao, 1), c.listed);
  }
}

// "Novo Cliente" and "Título" of blanks only restrict nothing, as empty fields do.
TEST_F(ScreenFilterDialog, TextsOfBlanksOnlyRestrictNothing) {
  // A pointer to member names the field without needing a dialog, since each pass of the loop gets
  // its own; f.*c.field picks the field out of the one that is open.
  struct Case {
    const char* name;
    vcl::TEdit* TfrmFiltroFechaOrca::*field;
  } cases[] = {{"Novo Cliente", &TfrmFiltroFechaOrca::edtNovoClie}, {"Título", &TfrmFiltroFechaOrca::edtTitulo}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui->Focus(*tela->medCdFilial);
    ore02900::Filtro = ore02900::TFiltro{};
    NoDialogo([&](TfrmFiltroFechaOrca& f) {
      ui->TypeInto(*(f.*c.field), "   ");
      ui->Click(*f.sbtConfirma);
    });
    // The filter must equal a fresh one, so the blanks are not stored at all, and the four records
    // are the unrestricted list.
    EXPECT_EQ(ore02900::Filtro, ore02900::TFiltro{});
    EXPECT_EQ(tela->cdsOrcaEvento->RecordCount(), 4);
  }
}

TEST_F(ScreenFilterDialog, ShowsTheFilterAsItIsAndCancelTouchesNothing) {
  // Status "4" ticks chbExecProd alone. The false in Cliente selects the list option, which also
  // enables that search button, while the seller's stays disabled. The end date that was never set
  // shows as empty text.
  ore02900::Filtro.Situacao = "4";
  ore02900::Filtro.Cliente = {false, "1001"};
  ore02900::Filtro.DtEventoDe = 46500;
  const ore02900::TFiltro antes = ore02900::Filtro;
  NoDialogo([this](TfrmFiltroFechaOrca& f) {
    EXPECT_FALSE(f.chbFechado->Checked());
    EXPECT_TRUE(f.chbExecProd->Checked());
    EXPECT_FALSE(f.chbExecMate->Checked());
    EXPECT_TRUE(f.rbtLCliente->Checked());
    EXPECT_TRUE(f.sbtCliente->Enabled());
    EXPECT_FALSE(f.sbtVendedor->Enabled());
    EXPECT_EQ(f.depDeEvento->GetDate(), 46500);
    EXPECT_EQ(f.depAteEvento->Text(), "");
    EXPECT_EQ(ore02900::stCliente, "1001");
    ore02900::stCliente = "1002";  // as a search would
    ui->Click(*f.sbtCancel);
  });
  EXPECT_EQ(ore02900::Filtro, antes);
  EXPECT_TRUE(Chamadas("GetOrcaEvento").empty());
  ui->Focus(*tela->medCdFilial);
  // Opening again loads the code lists from Filtro, so the 1002 left behind by the cancelled
  // dialog is replaced by 1001.
  NoDialogo([this](TfrmFiltroFechaOrca& f) {
    EXPECT_EQ(ore02900::stCliente, "1001");
    ui->Click(*f.sbtCancel);
  });
}

TEST_F(ScreenFilterDialog, DesfazerEmptiesEveryListButLabour) {
  ore02900::Filtro.Vendedor = {false, "0001"};
  ore02900::Filtro.MaoObra = {false, "20001"};
  NoDialogo([this](TfrmFiltroFechaOrca& f) {
    // Clearing empties the seller's codes but leaves its list option selected, so the first
    // confirm is refused. Switching to rbtTVendedor makes the filter valid, and the labour code
    // that survived the clearing is then stored with it.
    ui->Click(*f.sbtLimpa);
    EXPECT_EQ(ore02900::stMaoObra, "20001");
    ui->Click(*f.sbtConfirma);
    EXPECT_EQ(ui->MessageTexts(), std::vector<std::string>{"Vendedor deve ser informado."});
    ui->Click(*f.rbtTVendedor);
    ui->Click(*f.sbtConfirma);
  });
  EXPECT_EQ(ore02900::Filtro.MaoObra, (ore02900::TMaoObra{false, "20001"}));
  EXPECT_EQ(ore02900::Filtro.Vendedor, (ore02900::TVendedor{true, ""}));
}

TEST_F(ScreenFilterDialog, ASearchBringsTheChosenCodesIntoItsList) {
  // Registered before the dialog opens, because the search list appears while the dialog's own
  // script is still running.
  ui->OnModal<house::TfrmPesquisaLista>([](house::TfrmPesquisaLista& l) {
    l.TickAll(true);
    l.btnOk->Click();
  });
  NoDialogo([this](TfrmFiltroFechaOrca& f) {
    ui->Click(*f.rbtLVendedor);
    // F9 is pressed straight after the seller's list option is clicked and runs the seller's
    // search. The ticked codes come back joined by underscores.
    ui->Press(vcl::VK_F9);
    EXPECT_EQ(ore02900::stVendedor, "0001_0002_0003");
    ui->Click(*f.sbtConfirma);
  });
  EXPECT_EQ(ore02900::Filtro.Vendedor, (ore02900::TVendedor{false, "0001_0002_0003"}));
}

TEST_F(ScreenFilterDialog, TheProductSearchListsTheMainScreensBranchAndKeepsItsOwnList) {
  std::string titulo, subtitulo;
  int linhas = 0;
  // The captions and the row count are copied out because the list form is at hand just while this
  // handler runs. Ticking row 0 makes sure the search has a code to return.
  ui->OnModal<house::TfrmPesquisaLista>([&](house::TfrmPesquisaLista& l) {
    titulo = l.lblTitulo->Caption();
    subtitulo = l.lblSubTitulo->Caption();
    linhas = l.dbgLista->RowCount();
    l.Toggle(0);
    l.btnOk->Click();
  });
  NoDialogo([this](TfrmFiltroFechaOrca& f) {
    ui->Click(*f.rbtLMaoObra);
    ui->Click(*f.sbtMaoObra);
    // The list is titled "Produto", yet its codes must land in stMaoObra and leave stProduto
    // empty.
    EXPECT_FALSE(ore02900::stMaoObra.empty());
    EXPECT_EQ(ore02900::stProduto, "");
    ui->Click(*f.sbtCancel);
  });
  EXPECT_EQ(titulo, "Produto");
  EXPECT_NE(subtitulo.find("0001"), std::string::npos) << subtitulo;  // the main screen's branch
  EXPECT_GT(linhas, 0);
}

TEST_F(ScreenFilterDialog, AnEmptyServiceTypeTableIsReportedAndNoListIsShown) {
  {
    // A separate connection in its own scope, closed before the dialog opens. Foreign keys are
    // switched off so that types still referenced by other rows can be deleted; in SQLite that
    // setting belongs to the connection, so it ends with it.
    db::Connection db = db::open(url);
    db.execScript("PRAGMA foreign_keys = OFF; DELETE FROM TIPOSERVEVEN");
  }
  NoDialogo([this](TfrmFiltroFechaOrca& f) {
    ui->Click(*f.rbtLTipoServ);
    ui->Click(*f.sbtFiliDest);
    EXPECT_EQ(ui->MessageTexts(), std::vector<std::string>{"Não há tipo de serviço cadastrado."});
    // The focus lands on rbtTTipoServ, not on the list option that was clicked before the search.
    EXPECT_EQ(Foco(), "rbtTTipoServ");
    ui->Click(*f.sbtCancel);
  });
  // ModalForms holds the forms shown so far, so a list that opened and closed again would still be
  // found here.
  for (const auto& m : ui->ModalForms()) EXPECT_NE(m.Caption, "Tipo de Serviço");
}

// The event type search lists the types under its own title; that there is none is said only when the
// table is empty, and then no list is shown.
TEST_F(ScreenFilterDialog, TheEventTypeSearchSaysThereIsNoneOnlyWhenThereIsNone) {
  std::vector<std::string> legendas;
  ui->OnModal<house::TfrmPesquisaLista>([&](house::TfrmPesquisaLista& l) {
    legendas = {l.lblTitulo->Caption(), l.lblSubTitulo->Caption()};
    l.btnOk->Click();
  });
  std::vector<std::string> mensagens;
  std::string foco;
  // The same steps run against the full table and then the emptied one. Results go to outer
  // variables because the dialog is closed by the time they are checked.
  auto pesquisa = [&](TfrmFiltroFechaOrca& f) {
    ui->Click(*f.rbtLTipoEven);
    ui->Click(*f.sbtTipoEven);
    mensagens = ui->MessageTexts();
    foco = Foco();
    ui->Click(*f.sbtCancel);
  };
  NoDialogo(pesquisa);
  EXPECT_TRUE(mensagens.empty());
  EXPECT_EQ(legendas, (std::vector<std::string>{"Tipo de Evento", ""}));

  {
    db::Connection db = db::open(url);
    db.execScript("PRAGMA foreign_keys = OFF; DELETE FROM TIPOEVENTO");
  }
  // Without clearing, the captions of the first run would still be there and would look like a
  // list shown in the second.
  legendas.clear();
  ui->Focus(*tela->medCdFilial);
  NoDialogo(pesquisa);
  EXPECT_EQ(mensagens, std::vector<std::string>{"Não há tipo de evento cadastrado."});
  // Unlike the service type search, this one leaves the focus on the list option.
  EXPECT_EQ(foco, "rbtLTipoEven");
  EXPECT_TRUE(legendas.empty());
}

TEST_F(ScreenFilterDialog, SavedOptionsCarryTheFiveListsButNotLabour) {
  // Two forms are answered: the prompt that asks for a name when saving, and the search that picks
  // the saved set when loading.
  ui->OnModal<house::TfrmInputQuery>([](house::TfrmInputQuery& q) {
    q.edtValor->SetText("minhas");
    q.btnOk->Click();
  });
  ui->OnModal<house::TfrmPesquisa>([](house::TfrmPesquisa& p) { p.btnOk->Click(); });
  NoDialogo([this](TfrmFiltroFechaOrca& f) {
    // The lists are saved, overwritten and loaded back. The seller returns from 0002 to 0001_0003,
    // and the client goes from 1001 back to empty, so a list saved empty also replaces the current
    // one. Labour is not in the set and keeps 20003, the value given after the save.
    ore02900::stCliente = "";
    ore02900::stVendedor = "0001_0003";
    ore02900::stTipoEven = "002";
    ore02900::stMaoObra = "20001";
    ui->Click(*f.btfSaveOpc);
    ore02900::stVendedor = "0002";
    ore02900::stCliente = "1001";
    ore02900::stMaoObra = "20003";
    ui->Click(*f.btfLoadOpc);
    EXPECT_EQ(ore02900::stVendedor, "0001_0003");
    EXPECT_EQ(ore02900::stCliente, "");
    EXPECT_EQ(ore02900::stTipoEven, "002");
    EXPECT_EQ(ore02900::stMaoObra, "20003");
    ui->Click(*f.sbtCancel);
  });
  EXPECT_EQ(ore02900::Filtro, ore02900::TFiltro{});  // loading alone never reaches the filter
}

TEST_F(ScreenFilterDialog, CancellingTheLoadOfOptionsKeepsTheChosenLists) {
  ui->OnModal<house::TfrmInputQuery>([](house::TfrmInputQuery& q) {
    q.edtValor->SetText("outras");
    q.btnOk->Click();
  });
  ui->OnModal<house::TfrmPesquisa>([](house::TfrmPesquisa& p) { p.btnCancelar->Click(); });
  NoDialogo([this](TfrmFiltroFechaOrca& f) {
    // The set is saved before the client is chosen. If the cancelled load were applied anyway, it
    // would overwrite 1001 with what was saved.
    ui->Click(*f.btfSaveOpc);
    ore02900::stCliente = "1001";
    ui->Click(*f.btfLoadOpc);
    EXPECT_EQ(ore02900::stCliente, "1001");
    ui->Click(*f.sbtCancel);
  });
}

}  // namespace
}  // namespace screen_test

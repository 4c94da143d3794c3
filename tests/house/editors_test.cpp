// Number and date fields, message boxes of the library, and the search and list dialogs, headless.
#include <gtest/gtest.h>

#include <functional>

#include "house/InputQuery.h"
#include "house/MensErro.h"
#include "house/PesquisaLista.h"
#include "house/PictPess.h"
#include "house/Procura.h"
#include "house/TBtnPesquisa.h"
#include "house/TDateEditPlus.h"
#include "house/TMessages.h"
#include "house/TNumberEdit.h"
#include "house/Texts.h"
#include "support/Headless.h"
#include "toolkit/data/DateTime.h"
#include "toolkit/data/EditMask.h"
#include "toolkit/data/TClientDataSet.h"
#include "toolkit/data/TDataSource.h"
#include "toolkit/ui/EAbort.h"
#include "toolkit/ui/TButton.h"

namespace {

// Gives each test a shown form with a second edit on it. That edit is where the focus goes when a
// test needs the field under test to lose it, as the number field formats its text only then.
class HouseEditors : public support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    form = vcl::CreateForm<vcl::TForm>(vcl::Application);
    form->SetName("frmEditores");
    other = new vcl::TEdit(form);
    other->SetName("edtOutro");
    other->SetParent(form);
    form->Show();
  }
  // The form is passed as owner and also set as parent; the test keeps a plain pointer and does
  // not delete the control.
  template <class C>
  C* place(const char* name) {
    auto* c = new C(form);
    c->SetName(name);
    c->SetParent(form);
    return c;
  }
  vcl::TForm* form = nullptr;
  vcl::TEdit* other = nullptr;
};

TEST_F(HouseEditors, NumberFieldTakesNumbersAndShowsThemFormatted) {
  auto* ned = place<house::TNumberEdit>("nedValor");
  // Letters are dropped as they are typed, but the thousands point and the second decimal appear
  // only after the focus leaves: "1234,5" becomes "1.234,50".
  ui->TypeInto(*ned, "12a34,5x");
  EXPECT_EQ(ned->Text(), "1234,5");
  ui->Focus(*other);
  EXPECT_EQ(ned->Text(), "1.234,50");
  EXPECT_DOUBLE_EQ(ned->GetNumber(), 1234.5);

  struct Case {
    int decimals;
    double value;
    const char* shown;
  };
  // Halves round away from zero on the decimal value as written. 2.675 is stored slightly below
  // itself, so rounding the raw binary value would show 2,67 instead of 2,68; 2.5 without decimals
  // gives 3, not the even 2.
  const Case cases[] = {
      {2, 2.675, "2,68"}, {2, -1234567.891, "-1.234.567,89"}, {0, 2.5, "3"}, {3, 0.0005, "0,001"}, {2, 0, "0,00"}};
  for (const auto& c : cases) {
    ned->SetDecimals(c.decimals);
    ned->SetNumber(c.value);
    EXPECT_EQ(ned->Text(), c.shown) << c.value;
  }
  ned->SetDecimals(0);
  ned->SetText("");
  // With no decimals the comma is refused, and a minus counts only at the start, so "-7,5-" leaves
  // "-75".
  ui->TypeInto(*ned, "-7,5-");
  EXPECT_EQ(ned->Text(), "-75");
  ned->SetText("");
  EXPECT_DOUBLE_EQ(ned->GetNumber(), 0);
}

TEST_F(HouseEditors, DateFieldReadsOnlyRealDates) {
  auto* dep = place<house::TDateEditPlus>("depData");
  struct Case {
    const char* typed;
    bool valid;
    double date;
  };
  // Only digits are typed. 2028 is a leap year and 2027 is not, April has 30 days, and "1812"
  // stops before the year. An empty field is valid and reads as 0, so a caller that needs a date
  // must test for 0 as well as for validity.
  const Case cases[] = {
      {"18122026", true, vcl::EncodeDate(2026, 12, 18)},
      {"29022028", true, vcl::EncodeDate(2028, 2, 29)},
      {"29022027", false, 0},
      {"31042027", false, 0},
      {"1812", false, 0},
      {"", true, 0},
  };
  for (const auto& c : cases) {
    dep->Clear();
    ui->TypeInto(*dep, c.typed);
    EXPECT_EQ(dep->IsValidDate(), c.valid) << c.typed;
    EXPECT_DOUBLE_EQ(dep->GetDate(), c.date) << c.typed;
  }
  dep->SetDate(0);
  EXPECT_TRUE(house::EmptyString(dep->Text()));
  dep->SetDate(vcl::EncodeDateTime(2026, 12, 18, 15, 30, 0));
  EXPECT_DOUBLE_EQ(dep->GetDate(), vcl::EncodeDate(2026, 12, 18));  // no time of day without SaveTime
  // Setting a date also updates the look of the field: the font turns blue and the hint gains the
  // weekday, here a Friday.
  EXPECT_EQ(dep->Font().Color, vcl::clBlue);
  EXPECT_EQ(dep->Hint(), "Sexta, 18/12/2026");
  // The option has to be set before the date: the same call dropped 15:30 a few lines above and
  // keeps it now.
  dep->Options.SaveTime = true;
  dep->SetDate(vcl::EncodeDateTime(2026, 12, 18, 15, 30, 0));
  EXPECT_DOUBLE_EQ(dep->GetDate(), vcl::EncodeDateTime(2026, 12, 18, 15, 30, 0));
}

TEST_F(HouseEditors, CheckValidDateReportsAndAbandons) {
  auto* dep = place<house::TDateEditPlus>("depData");
  ui->TypeInto(*dep, "31022027");
  // Leaving the field with 31 February raises no message, so the single box expected below comes
  // from the explicit check, which also brings the focus back before it throws.
  ui->Focus(*other);  // a plain move: no check of its own
  EXPECT_THROW(dep->CheckValidDate(), vcl::EAbort);
  EXPECT_EQ(ui->MessageTexts(), std::vector<std::string>{"'31/02/2027' não é uma data válida."});
  EXPECT_EQ(ui->Focused(), dep);
  dep->Clear();
  EXPECT_NO_THROW(dep->CheckValidDate());
}

TEST_F(HouseEditors, DataAwareDateFieldReadsAndWritesItsField) {
  vcl::TClientDataSet cds;
  cds.AddField("DTEVENTO", vcl::TFieldType::ftDateTime);
  cds.CreateDataSet();
  cds.AppendRecord({vcl::Variant(vcl::EncodeDateTime(2027, 3, 20, 19, 30, 0))});
  vcl::TDataSource source(&cds);
  auto* dbe = place<house::TDBDateEditPlus>("dbeDtEvento");
  dbe->SetDataSource(&source);
  dbe->SetDataField("DTEVENTO");
  EXPECT_DOUBLE_EQ(dbe->GetDate(), vcl::EncodeDate(2027, 3, 20));
  // The stored value has held 19:30 all along; the option only decides whether reading it through
  // the field drops the time, so no new assignment is needed.
  dbe->Options.SaveTime = true;
  EXPECT_DOUBLE_EQ(dbe->GetDate(), vcl::EncodeDateTime(2027, 3, 20, 19, 30, 0));
  EXPECT_EQ(dbe->Font().Color, vcl::clBlue);

  // Setting the date puts the dataset into edit state by itself, but the caller still has to post
  // the record.
  dbe->SetDate(vcl::EncodeDate(2027, 4, 1));
  EXPECT_EQ(cds.State(), vcl::TDataSetState::dsEdit);
  cds.Post();
  EXPECT_DOUBLE_EQ(vcl::DateOf(cds.FieldByName("DTEVENTO")->AsDateTime()), vcl::EncodeDate(2027, 4, 1));

  dbe->SetText("");
  ui->TypeInto(*dbe, "31022027");
  EXPECT_FALSE(dbe->IsValidDate());
  EXPECT_THROW(dbe->CheckValidDate(), vcl::EAbort);
  // The source and the dataset are locals that end with this test, while the field lives on the
  // fixture's form, so the link is cut first.
  dbe->SetDataSource(nullptr);
}

TEST_F(HouseEditors, CatalogueAndErrorBoxes) {
  house::TMessages msg(form);
  // Each line splits at its first bar, so "BARRA|a|b" yields "a|b". Of two equal keys the first
  // wins, trailing spaces survive, and keys are case-sensitive; an unknown key gives an empty text
  // rather than an error.
  msg.SetLines({"FILI_N_INF|Filial deve ser informada.", "ESPACO|Texto com espaço final ", "DUPLA|primeira",
                "DUPLA|segunda", "BARRA|a|b"});
  EXPECT_EQ(msg.Msg("FILI_N_INF"), "Filial deve ser informada.");
  EXPECT_EQ(msg.Msg("ESPACO"), "Texto com espaço final ");
  EXPECT_EQ(msg.Msg("DUPLA"), "primeira");
  EXPECT_EQ(msg.Msg("BARRA"), "a|b");
  EXPECT_EQ(msg.Msg("fili_n_inf"), "");
  EXPECT_EQ(msg.Msg("AUSENTE"), "");
  EXPECT_THROW(msg.Add("sem barra"), std::invalid_argument);

  // The answer is queued before the box opens, and ShowMsg hands it back as the number 7.
  ui->Answer(vcl::mrNo);
  EXPECT_EQ(msg.ShowMsg("FILI_N_INF", vcl::TMsgDlgType::mtConfirmation, vcl::mbYesNo), 7);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Buttons, vcl::mbYesNo);

  // The second argument only decides whether the call throws after its box. Both calls show one,
  // which with the confirmation above makes three.
  EXPECT_THROW(house::MensErro("Erro de teste.", true), vcl::EAbort);
  EXPECT_NO_THROW(house::MensErro("Só o aviso.", false));
  ASSERT_EQ(ui->Messages().size(), 3u);
  EXPECT_EQ(ui->Messages()[1].Type, vcl::TMsgDlgType::mtError);
  EXPECT_EQ(ui->Messages()[2].Text, "Só o aviso.");
}

TEST(HousePictPess, MasksFormatRegistrationNumbers) {
  struct Case {
    const char* kind;
    const char* digits;
    const char* shown;
  };
  // "F" groups eleven digits as 3-3-3-2 and "J" fourteen as 2-3-3-4-2. Any other kind tried here
  // leaves the digits as they are.
  const Case cases[] = {
      {"F", "52998224725", "529.982.247-25"},
      {"J", "11222333000181", "11.222.333/0001-81"},
      {"X", "52998224725", "52998224725"},
      {"", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(vcl::FormatMaskText(house::PictPess(c.kind), c.digits), c.shown) << c.kind;
}

// Three sellers in an in-memory dataset serve as the rows behind each dialog. The source is
// declared after the dataset it points to, so it is built later and destroyed earlier.
class HouseLists : public support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    sellers.AddField("CDVENDEDOR", vcl::TFieldType::ftString, 4)->SetDisplayLabel("Código");
    sellers.AddField("NMFANVEN", vcl::TFieldType::ftString, 50)->SetDisplayLabel("Nome");
    sellers.CreateDataSet();
    sellers.AppendRecord({vcl::Variant("0001"), vcl::Variant("Ana Paula")});
    sellers.AppendRecord({vcl::Variant("0002"), vcl::Variant("Carlos Lima")});
    sellers.AppendRecord({vcl::Variant("0003"), vcl::Variant("Marina D'Ávila")});
    sellers.First();
  }
  vcl::TClientDataSet sellers;
  vcl::TDataSource source{&sellers};
};

TEST_F(HouseLists, PesquisaListaTicksSearchesAndJoinsCodes) {
  std::string list = "0001_0003";
  // The handler must be registered before the dialog is called, since that call returns only after
  // the handler has answered from inside it.
  ui->OnModal<house::TfrmPesquisaLista>([this](house::TfrmPesquisaLista& f) {
    EXPECT_EQ(f.lblTitulo->Caption(), "Produto");
    EXPECT_EQ(f.lblSubTitulo->Caption(), "Produtos da filial 0001");
    EXPECT_EQ(f.Ticked(), (std::vector<std::string>{"0001", "0003"}));
    // The search ignores case and looks beyond the code: "carlos" lands on row 1, "Carlos Lima".
    ui->TypeInto(*f.edtBusca, "carlos");
    EXPECT_EQ(f.dbgLista->CurrentRow(), 1);
    ui->Focus(*f.dbgLista);
    ui->Press(vcl::VK_SPACE);
    // Ticked codes come back in row order, not in the order of ticking: 0002 was ticked last but
    // stands in the middle.
    EXPECT_EQ(f.Ticked(), (std::vector<std::string>{"0001", "0002", "0003"}));
    // A click in column 0 toggles the mark, so the already ticked 0001 drops out.
    ui->CellClick(*f.dbgLista, 0, 0);
    EXPECT_EQ(f.Ticked(), (std::vector<std::string>{"0002", "0003"}));
    // The mark column draws a box per row, checked for the ticked rows.
    std::vector<bool> checked;
    // Collects one value per row from column 0. A black pixel at (4, 7) is taken as the check
    // mark, and a cell without an image counts as unchecked.
    for (const auto& cell : ui->PaintGrid(*f.dbgLista))
      if (cell.Column == 0) checked.push_back(cell.LastImage() && cell.LastImage()->Image.Pixel(4, 7) == vcl::clBlack);
    EXPECT_EQ(checked, (std::vector<bool>{false, true, true}));
    ui->Click(*f.btnOk);
  });
  EXPECT_TRUE(house::PesquisaLista(&source, "CDVENDEDOR", "Produto|Produtos da filial 0001", false, list));
  EXPECT_EQ(list, "0002_0003");
  EXPECT_EQ(sellers.RecNo(), 1);  // the source stays where it was
}

TEST_F(HouseLists, PesquisaListaAllNoneAndCancel) {
  std::string list;
  ui->OnModal<house::TfrmPesquisaLista>([this](house::TfrmPesquisaLista& f) {
    ui->Click(*f.btnTodos);
    ui->Click(*f.btnOk);
  });
  house::PesquisaLista(&source, "CDVENDEDOR", "Vendedor", false, list);
  EXPECT_EQ(list, "0001_0002_0003");
  ui->OnModal<house::TfrmPesquisaLista>([this](house::TfrmPesquisaLista& f) {
    EXPECT_EQ(f.lblSubTitulo->Caption(), "");
    // Clearing the ticks before cancelling proves that the caller's list is written only on OK;
    // the next dialog makes the same change, confirms it, and does empty the list.
    ui->Click(*f.btnNenhum);
    ui->Click(*f.btnCancelar);
  });
  EXPECT_FALSE(house::PesquisaLista(&source, "CDVENDEDOR", "Vendedor", false, list));
  EXPECT_EQ(list, "0001_0002_0003");
  ui->OnModal<house::TfrmPesquisaLista>([this](house::TfrmPesquisaLista& f) {
    ui->Click(*f.btnNenhum);
    ui->Click(*f.btnOk);
  });
  house::PesquisaLista(&source, "CDVENDEDOR", "Vendedor", false, list);
  EXPECT_TRUE(house::EmptyString(list));
}

TEST(HouseLista, SplitAndJoin) {
  EXPECT_EQ(house::SplitLista("0001_0003"), (std::vector<std::string>{"0001", "0003"}));
  EXPECT_TRUE(house::SplitLista("").empty());
  // Empty parts are dropped, so leading, doubled and trailing separators yield no empty codes.
  EXPECT_EQ(house::SplitLista("_0001__0002_"), (std::vector<std::string>{"0001", "0002"}));
  EXPECT_EQ(house::JoinLista({"1001", "1002"}), "1001_1002");
  EXPECT_EQ(house::JoinLista({}), "");
}

TEST_F(HouseLists, SearchButtonPicksARowOrSaysTheListIsEmpty) {
  auto* form = vcl::CreateForm<vcl::TForm>(vcl::Application);
  auto* edt = new vcl::TEdit(form);
  edt->SetName("medCdVendedor");
  edt->SetParent(form);
  auto* btn = new house::TBtnPesquisa(form);
  btn->SetName("btnVendedor");
  btn->SetParent(form);
  btn->Edit = edt;
  btn->Title = "Vendedor";
  btn->DataSource = &source;
  btn->EmptyMessage = "Não há vendedor cadastrado.";
  std::string picked;
  // The handler reads the dataset itself, so the source must already stand on the chosen row when
  // it runs.
  btn->OnAfterPesq = [&](vcl::TObject*) { picked = sellers.FieldByName("CDVENDEDOR")->AsString(); };
  form->Show();

  ui->OnModal<house::TfrmPesquisa>([this](house::TfrmPesquisa& f) {
    EXPECT_EQ(f.Caption(), "Vendedor");
    ui->CellClick(*f.dbgPesquisa, 2, 1);
    ui->Click(*f.btnOk);
  });
  ui->Click(*btn);
  EXPECT_EQ(picked, "0003");

  picked.clear();
  ui->OnModal<house::TfrmPesquisa>([this](house::TfrmPesquisa& f) {
    ui->CellClick(*f.dbgPesquisa, 0, 1);
    ui->Click(*f.btnCancelar);
  });
  ui->Click(*btn);
  EXPECT_EQ(picked, "");
  // Record 3 is left from the first pick. The click on row 0 before cancelling must not move it.
  EXPECT_EQ(sellers.RecNo(), 3);  // cancelling leaves the source where it was before the list

  // With no rows the button shows its own message instead of the dialog, so no modal handler is
  // registered for this click.
  sellers.EmptyDataSet();
  ui->Click(*btn);
  EXPECT_EQ(ui->MessageTexts(), std::vector<std::string>{"Não há vendedor cadastrado."});
  delete form;
}

TEST_F(HouseLists, ProcuraLocatesByTheChosenField) {
  ui->OnModal<house::TfrmProcura>([this](house::TfrmProcura& f) {
    // Item 1 is the name field, where "mari" finds "Marina D'Ávila" by part of the text and
    // without regard to case.
    ui->SelectItem(*f.cbbCampo, 1);
    ui->TypeInto(*f.edtValor, "mari");
    ui->Click(*f.btnOk);
  });
  EXPECT_TRUE(house::Procura(&sellers));
  EXPECT_EQ(sellers.FieldByName("CDVENDEDOR")->AsString(), "0003");
  // No field is chosen this time, so the search uses the preselected one. A failed search reports
  // it and leaves the dataset on the record found before.
  ui->OnModal<house::TfrmProcura>([this](house::TfrmProcura& f) {
    ui->TypeInto(*f.edtValor, "9999");
    ui->Click(*f.btnOk);
  });
  EXPECT_FALSE(house::Procura(&sellers));
  EXPECT_EQ(sellers.FieldByName("CDVENDEDOR")->AsString(), "0003");
  EXPECT_EQ(ui->MessageTexts(), std::vector<std::string>{"Registro não encontrado."});
}

// Enter answers every house dialog with OK and Escape with Cancel, from the field the dialog opens in
// (what the key itself did is read inside the dialog: a dialog left without an answer cancels anyway).
TEST_F(HouseLists, EnterConfirmsAndEscapeCancelsEveryHouseDialog) {
  vcl::TModalResult answered = vcl::mrNone;
  // Runs inside the modal handler, while the form still exists, and notes the result straight
  // after the key.
  auto press = [&](vcl::TCustomForm& f, vcl::WORD key) {
    ui->Press(key);
    answered = f.ModalResult();
  };
  struct Dialog {
    const char* name;
    std::function<bool(vcl::WORD key)> open;  // what the dialog's caller got
  };
  // Each entry registers its handler, opens its dialog and reduces the outcome to true or false,
  // so one loop can drive them all. The typed values matter for Enter: Procura returns true only
  // if "0002" is found.
  const Dialog dialogs[] = {
      {"PesquisaLista",
       [&](vcl::WORD key) {
         ui->OnModal<house::TfrmPesquisaLista>([&, key](house::TfrmPesquisaLista& f) {
           ui->TypeInto(*f.edtBusca, "carlos");
           press(f, key);
         });
         std::string list;
         return house::PesquisaLista(&source, "CDVENDEDOR", "Vendedor", false, list);
       }},
      {"Procura",
       [&](vcl::WORD key) {
         ui->OnModal<house::TfrmProcura>([&, key](house::TfrmProcura& f) {
           ui->TypeInto(*f.edtValor, "0002");
           press(f, key);
         });
         return house::Procura(&sellers);
       }},
      {"InputQuery",
       [&](vcl::WORD key) {
         ui->OnModal<house::TfrmInputQuery>([&, key](house::TfrmInputQuery& f) {
           ui->TypeInto(*f.edtValor, "Opções de março");
           press(f, key);
         });
         std::string name;
         return house::InputQuery("Salvar opções", "Nome das opções:", name);
       }},
      {"Pesquisa",
       [&](vcl::WORD key) {
         ui->OnModal<house::TfrmPesquisa>([&, key](house::TfrmPesquisa& f) {
           ui->Press(vcl::VK_DOWN);
           press(f, key);
         });
         // This dialog is built directly rather than through a library function, so the test
         // attaches the source, reads the modal result and detaches the source itself.
         house::TfrmPesquisa pick(nullptr);
         pick.dbgPesquisa->SetDataSource(&source);
         const bool ok = pick.ShowModal() == vcl::mrOk;
         pick.dbgPesquisa->SetDataSource(nullptr);
         return ok;
       }},
  };
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.name);
    // Both the caller's outcome and the form's own result are compared. Enter runs first and
    // leaves mrOk behind, so the mrCancel expected later can only come from the Escape round.
    EXPECT_TRUE(d.open(vcl::VK_RETURN));
    EXPECT_EQ(answered, vcl::mrOk);
    EXPECT_FALSE(d.open(vcl::VK_ESCAPE));
    EXPECT_EQ(answered, vcl::mrCancel);
  }
}

}  // namespace

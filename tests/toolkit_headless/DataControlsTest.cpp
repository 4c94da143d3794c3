// Data-aware controls follow the current record and write what the operator types to the field.

#include <memory>
#include <string>

#include "Fixture.h"
#include "toolkit/data/TClientDataSet.h"
#include "toolkit/data/TDataSource.h"

using namespace vcl;

namespace {

// Binds four controls to one dataset through one source, with two records loaded and the first one
// current before each test starts.
class DataControlsTest : public toolkit_test::ToolkitTest {
 protected:
  DataControlsTest() {
    cds.AddField("DSTITUORCEVE", TFieldType::ftString, 10);
    cds.AddField("VRTOTAL", TFieldType::ftFloat)->SetDisplayFormat("#,##0.00");
    cds.AddField("TXOBSINTOREV", TFieldType::ftMemo);
    cds.CreateDataSet();
    cds.AppendRecord({"Formatura", 1234.5, "{\\rtf1 {\\b Interna}}"});
    cds.AppendRecord({"Casamento", 10.0, "{\\rtf1 Externa}"});
    cds.First();
    dts.SetDataSet(&cds);
    form = NewForm();
    dbe = Bind(new TDBEdit(form), "DSTITUORCEVE");
    dbeTotal = Bind(new TDBEdit(form), "VRTOTAL");
    dbt = Bind(new TDBText(form), "DSTITUORCEVE");
    rich = Bind(new TDBRichEdit(form), "TXOBSINTOREV");
    form->Show();
  }
  // The destructor body runs before the members are destroyed, so the controls go while the source
  // and the dataset they are bound to still exist.
  ~DataControlsTest() override { delete form; }

  // Returns the control with its own type, so creating, binding and storing it fit in one
  // statement. The form owns the control, and the fixture's pointers do not delete it.
  template <class T>
  T* Bind(T* control, const char* field) {
    control->SetParent(form);
    control->SetDataSource(&dts);
    control->SetDataField(field);
    return control;
  }

  TClientDataSet cds;
  TDataSource dts;
  TForm* form = nullptr;
  TDBEdit* dbe = nullptr;
  TDBEdit* dbeTotal = nullptr;
  TDBText* dbt = nullptr;
  TDBRichEdit* rich = nullptr;
};

TEST_F(DataControlsTest, ControlsShowTheCurrentRecord) {
  EXPECT_EQ(dbe->Text(), "Formatura");
  // The field's "#,##0.00" format is applied with a point for thousands and a comma for decimals.
  EXPECT_EQ(dbeTotal->Text(), "1.234,50");
  EXPECT_EQ(dbt->Caption(), "Formatura");
  EXPECT_EQ(rich->Text(), "{\\rtf1 {\\b Interna}}");
  cds.Next();
  EXPECT_EQ(dbe->Text(), "Casamento");
  EXPECT_EQ(rich->Text(), "{\\rtf1 Externa}");
  cds.Close();
  EXPECT_EQ(dbe->Text(), "");
  EXPECT_EQ(dbt->Caption(), "");
}

TEST_F(DataControlsTest, TypingPutsTheRecordIntoEditAndWritesTheField) {
  // The typed character goes to the end of the text; "Formatura!" has exactly the 10 characters
  // the field allows.
  ui->TypeInto(*dbe, "!");
  EXPECT_EQ(cds.State(), TDataSetState::dsEdit);
  EXPECT_EQ(cds.FieldByName("DSTITUORCEVE")->AsString(), "Formatura!");
  // The label shows the edited value before any post, and Cancel below must bring the old one
  // back.
  EXPECT_EQ(dbt->Caption(), "Formatura!");
  cds.Cancel();
  EXPECT_EQ(dbe->Text(), "Formatura");
}

TEST_F(DataControlsTest, AReadOnlyFieldKeepsItsValue) {
  cds.FieldByName("DSTITUORCEVE")->SetReadOnly(true);
  ui->TypeInto(*dbe, "x");
  EXPECT_EQ(dbe->Text(), "Formatura");
  // The refused key must not even start an edit, or the record would be left open with nothing
  // changed.
  EXPECT_EQ(cds.State(), TDataSetState::dsBrowse);
}

}  // namespace

namespace {

// A form that keeps its records as members, as the screens do: the members go before the controls.
struct TMemberForm : TForm {
  // C++ destroys this class's members before the TForm base, so the source and dataset are gone
  // while the grid and the edit still exist. The source is declared after the dataset and
  // therefore goes first.
  explicit TMemberForm(TComponent* owner) : TForm(owner) {
    cds.AddField("NMFILIAL", TFieldType::ftString, 30);
    cds.CreateDataSet();
    cds.AppendRecord({"Matriz"});
    dts = std::make_unique<TDataSource>(&cds);
    grid = new TDBGrid(this);
    grid->SetParent(this);
    grid->SetDataSource(dts.get());
    edit = new TDBEdit(this);
    edit->SetParent(this);
    edit->SetDataSource(dts.get());
    edit->SetDataField("NMFILIAL");
  }
  TClientDataSet cds;
  std::unique_ptr<TDataSource> dts;
  TDBGrid* grid;
  TDBEdit* edit;
};

using DataSourceLifetimeTest = toolkit_test::ToolkitTest;

TEST_F(DataSourceLifetimeTest, ControlsAndSourcesMayGoInEitherOrder) {
  // The form's members (dataset and source) go before its controls.
  auto* form = new TMemberForm(app.get());
  form->Show();
  EXPECT_EQ(form->edit->Text(), "Matriz");
  EXPECT_EQ(form->grid->RowCount(), 1);
  // The controls must cope with a source that has already gone when the form deletes them.
  delete form;

  // Controls that go first leave the source working for the others.
  TClientDataSet cds;
  cds.AddField("NMFILIAL", TFieldType::ftString, 30);
  cds.CreateDataSet();
  cds.AppendRecord({"Matriz"});
  cds.AppendRecord({"Filial"});
  TDataSource dts(&cds);
  TForm* other = NewForm("frmOther");
  auto* kept = new TDBText(other);
  kept->SetParent(other);
  kept->SetDataSource(&dts);
  kept->SetDataField("NMFILIAL");
  for (int i = 0; i < 3; ++i) {
    auto* grid = new TDBGrid(other);
    grid->SetParent(other);
    grid->SetDataSource(&dts);
    // Each deleted grid must drop out of the source, or the moves below would notify a control
    // that no longer exists.
    delete grid;
  }
  // The first Next reaches "Filial"; the second runs past the end, which leaves the last record
  // current.
  cds.Next();
  cds.Next();
  EXPECT_EQ(kept->Caption(), "Filial");
  delete other;
}

}  // namespace

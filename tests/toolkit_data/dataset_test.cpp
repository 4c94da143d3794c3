/*
 * Exercises TClientDataSet through its public calls: opening, moving, reading and converting
 * fields, editing, and keeping a log of pending changes. The fixture loads the same four budgets
 * before each test, so row numbers and client names in the checks refer to that load. Fields hold
 * no row of their own: they read the row the dataset is on, the one being edited, or the one a
 * TRowPeek selects. An edit runs from Edit or Insert through field setters to Post or Cancel, and
 * posted changes stay pending until CancelUpdates or MergeChangeLog settles them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Budgets.h"
#include "toolkit/data/Format.h"

namespace vcl {
namespace {

using testing::Keys;

class ToolkitDataDataSet : public ::testing::Test {
 protected:
  void SetUp() override {
    ds.SetName("cdsOrcaEvento");
    testing::DefineBudgetFields(ds);
    testing::FillBudgets(ds, testing::SampleBudgets());
  }
  // Looks the field up and reads it at call time, so the result follows the cursor, an edit in
  // progress and a peek.
  std::string Cliente() { return ds.FieldByName("NMCLIENTE")->AsString(); }
  TClientDataSet ds;
};

TEST_F(ToolkitDataDataSet, CreateDataSetOpensEmpty) {
  TClientDataSet empty;
  testing::DefineBudgetFields(empty);
  EXPECT_EQ(empty.State(), TDataSetState::dsInactive);
  EXPECT_THROW(empty.Open(), EDatabaseError);  // nothing to open yet
  empty.CreateDataSet();
  EXPECT_TRUE(empty.Active());
  EXPECT_EQ(empty.State(), TDataSetState::dsBrowse);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.RecordCount(), 0);
  // Row numbers start at 1, so 0 stands for no current row; an empty dataset is at both ends at
  // once.
  EXPECT_EQ(empty.RecNo(), 0);
  EXPECT_TRUE(empty.Eof());
  EXPECT_TRUE(empty.Bof());
  // With no row to read, a field is null and converts to the empty value of the type asked for
  // instead of throwing.
  EXPECT_TRUE(empty.FieldByName("NMCLIENTE")->IsNull());
  EXPECT_EQ(empty.FieldByName("NMCLIENTE")->AsString(), "");
  EXPECT_EQ(empty.FieldByName("VRTOTAL")->AsFloat(), 0.0);
}

TEST_F(ToolkitDataDataSet, Navigation) {
  EXPECT_EQ(ds.RecordCount(), 4);
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_TRUE(ds.Bof());
  EXPECT_FALSE(ds.Eof());
  ds.Next();
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_FALSE(ds.Bof());
  // Last sets Eof at once, with no further Next needed, and one Prior clears it.
  ds.Last();
  EXPECT_EQ(ds.RecNo(), 4);
  EXPECT_TRUE(ds.Eof());
  ds.Next();
  EXPECT_EQ(ds.RecNo(), 4);
  ds.Prior();
  EXPECT_EQ(ds.RecNo(), 3);
  EXPECT_FALSE(ds.Eof());
  ds.First();
  ds.Prior();
  EXPECT_TRUE(ds.Bof());
  EXPECT_EQ(ds.RecNo(), 1);
  ds.SetRecNo(3);
  EXPECT_TRUE(ds.FieldByName("NMCLIENTE")->IsNull());
  // A move past an end stops there: from row 3, ten back gives row 1, then two forward gives row
  // 3.
  ds.MoveBy(-10);
  EXPECT_EQ(ds.RecNo(), 1);
  ds.MoveBy(2);
  EXPECT_EQ(ds.RecNo(), 3);
  EXPECT_EQ(Keys(ds), (std::vector<std::string>{"123/00", "123/01", "124/00", "125/00"}));
  ds.Close();
  EXPECT_EQ(ds.RecordCount(), 0);
  EXPECT_THROW(ds.First(), EDatabaseError);
}

TEST_F(ToolkitDataDataSet, FieldsReadAndConvert) {
  ds.SetRecNo(2);
  TField* total = ds.FieldByName("VRTOTAL");
  EXPECT_EQ(total->AsFloat(), 250.5);
  EXPECT_EQ(total->AsString(), "250,5");
  // The half goes up: 250.5 gives 251, where truncation or rounding to even would give 250.
  EXPECT_EQ(total->AsInteger(), 251);
  EXPECT_TRUE(ds.FieldByName("DTEVENTO")->IsNull());
  EXPECT_EQ(ds.FieldByName("DTEVENTO")->AsDateTime(), NoDate);
  ds.First();
  EXPECT_EQ(ds.FieldByName("DTEVENTO")->AsDateTime(), EncodeDate(2026, 12, 18));
  EXPECT_EQ(ds.FieldByName("DTEVENTO")->AsString(), "18/12/2026");
  EXPECT_EQ(ds.FieldByName("nrorcaevento")->AsString(), "0000000123");  // names in any case
  // Digits stored as text convert to a number, leading zeros and all, while the client name below
  // throws EConvertError.
  EXPECT_EQ(ds.FieldByName("NRORCAEVENTO")->AsFloat(), 123.0);
  EXPECT_EQ(ds.FieldByName("NRSEQORCAEVE")->Size(), 2);
  EXPECT_TRUE(ds.FieldByName("NRSEQORCAEVE")->FixedWidth());
  EXPECT_THROW(ds.FieldByName("NMCLIENTE")->AsFloat(), EConvertError);
  try {
    ds.FieldByName("XPTO");
    FAIL();
  } catch (const EDatabaseError& e) {
    // The dataset name set in SetUp leads the message; FindField below answers nullptr instead of
    // throwing.
    EXPECT_STREQ(e.what(), "cdsOrcaEvento: campo 'XPTO' não encontrado");
  }
  EXPECT_EQ(ds.FindField("XPTO"), nullptr);
}

TEST_F(ToolkitDataDataSet, AStringViewReadsTheTextInPlaceAsAsStringDoes) {
  TField* cliente = ds.FieldByName("NMCLIENTE");
  for (int row = 0; row < ds.RecordCount(); ++row) {
    // The peek takes a row index from 0, unlike RecNo, and ends with the loop body, so the cursor
    // stays put.
    TDataSet::TRowPeek peek(ds, row);
    EXPECT_EQ(cliente->AsStringView(), cliente->AsString()) << row;
  }
  ds.SetRecNo(2);
  EXPECT_EQ(ds.FieldByName("VRTOTAL")->AsStringView(), "");   // a number has no stored text
  EXPECT_EQ(ds.FieldByName("DTEVENTO")->AsStringView(), "");  // null
  ds.Edit();
  cliente->SetAsString("sendo editado");
  EXPECT_EQ(cliente->AsStringView(), "sendo editado");
  ds.Post();
  EXPECT_EQ(cliente->AsStringView(), "sendo editado");
}

TEST_F(ToolkitDataDataSet, DisplayTextUsesFormatsMasksAndHandlers) {
  TField* total = ds.FieldByName("VRTOTAL");
  total->SetDisplayFormat("#,##0.00");
  ds.SetRecNo(2);
  EXPECT_EQ(total->DisplayText(), "250,50");
  EXPECT_EQ(total->Text(), "250,5");  // editing shows the plain number
  TField* date = ds.FieldByName("DTEVENTO");
  EXPECT_EQ(date->DisplayText(), "");  // null
  ds.First();
  date->SetDisplayFormat("dd/mm/yy");
  EXPECT_EQ(date->DisplayText(), "18/12/26");
  TField* numero = ds.FieldByName("NRORCAEVENTO");
  numero->SetEditMask("9999.999.999;0;_");
  EXPECT_EQ(numero->DisplayText(), "0000.000.123");
  EXPECT_EQ(numero->Text(), "0000000123");
  std::vector<bool> flags;
  // The handler replaces the text for display and for editing, and its flag tells which. It reads
  // AsString, which does not come back to the handler: two calls leave two flags.
  numero->OnGetText = [&](TField* sender, std::string& text, bool display) {
    flags.push_back(display);
    text = "Nº " + sender->AsString();
  };
  EXPECT_EQ(numero->DisplayText(), "Nº 0000000123");
  EXPECT_EQ(numero->Text(), "Nº 0000000123");
  EXPECT_EQ(flags, (std::vector<bool>{true, false}));
}

TEST_F(ToolkitDataDataSet, FieldPropertiesAndWidths) {
  TField* f = ds.FieldByName("NMCLIENTE");
  EXPECT_EQ(f->DisplayLabel(), "NMCLIENTE");
  f->SetDisplayLabel("Cliente");
  EXPECT_EQ(f->DisplayLabel(), "Cliente");
  EXPECT_EQ(f->DisplayWidth(), 50);
  f->SetDisplayWidth(12);
  EXPECT_EQ(f->DisplayWidth(), 12);
  EXPECT_EQ(ds.FieldByName("VRTOTAL")->Alignment(), TAlignment::taRightJustify);
  EXPECT_EQ(ds.FieldByName("NRSEQORCAEVE")->DisplayWidth(), 12);  // the label is wider than the size
  EXPECT_EQ(f->ProviderFlags(), pfDefault);
  f->SetProviderFlags(0);
  EXPECT_EQ(f->ProviderFlags(), 0u);
  // The field list is fixed while the dataset is open; once closed, the second call fails because
  // names clash regardless of case.
  EXPECT_THROW(ds.AddField("X", TFieldType::ftString, 1), EDatabaseError);  // active
  ds.Close();
  EXPECT_THROW(ds.AddField("nmcliente", TFieldType::ftString, 1), EDatabaseError);  // duplicate
}

TEST_F(ToolkitDataDataSet, EditPostAndCancel) {
  ds.SetRecNo(2);
  EXPECT_THROW(ds.FieldByName("NMCLIENTE")->SetAsString("x"), EDatabaseError);  // not editing
  ds.Edit();
  EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
  // Edit alone changes nothing; Modified turns true with the first value set.
  EXPECT_FALSE(ds.Modified());
  ds.FieldByName("NMCLIENTE")->SetAsString("Ação Social Beneficente de São João da Barra");
  EXPECT_TRUE(ds.Modified());
  ds.Cancel();
  EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Cliente(), "Casa Nova");
  EXPECT_EQ(ds.ChangeCount(), 0);
  ds.Edit();
  ds.FieldByName("NMCLIENTE")->SetAsString("Festa");
  // SetText parses what an operator types: the dot groups thousands and the comma is the decimal
  // mark, so this becomes 1234.5.
  ds.FieldByName("VRTOTAL")->SetText("1.234,50");
  ds.FieldByName("DTEVENTO")->SetText("25/12/2026");
  ds.Post();
  EXPECT_EQ(Cliente(), "Festa");
  EXPECT_EQ(ds.FieldByName("VRTOTAL")->AsFloat(), 1234.5);
  EXPECT_EQ(ds.FieldByName("DTEVENTO")->AsDateTime(), EncodeDate(2026, 12, 25));
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_EQ(ds.ChangeCount(), 1);
  ds.Edit();
  // A text that does not convert throws but leaves the edit open, as the next setter shows; an
  // empty text makes the date null.
  EXPECT_THROW(ds.FieldByName("VRTOTAL")->SetText("doze"), EConvertError);
  ds.FieldByName("DTEVENTO")->SetText("");
  EXPECT_TRUE(ds.FieldByName("DTEVENTO")->IsNull());
  ds.Post();
  EXPECT_EQ(ds.ChangeCount(), 1);  // the same row again
}

TEST_F(ToolkitDataDataSet, TextsAreCutToTheirSizeInCharacters) {
  ds.Edit();
  // The limit counts characters, not UTF-8 bytes: the four characters kept here take six bytes,
  // and a cut at four bytes would split the ã.
  ds.FieldByName("CDFILIAL")->SetAsString("Ação Social");
  ds.FieldByName("NRSEQORCAEVE")->SetAsString("çãé");
  ds.Post();
  EXPECT_EQ(ds.FieldByName("CDFILIAL")->AsString(), "Ação");
  EXPECT_EQ(ds.FieldByName("NRSEQORCAEVE")->AsString(), "çã");
}

TEST_F(ToolkitDataDataSet, ReadOnlyAndRequiredFields) {
  ds.FieldByName("CDFILIAL")->SetReadOnly(true);
  ds.FieldByName("NMCLIENTE")->SetRequired(true);
  ds.FieldByName("NMCLIENTE")->SetDisplayLabel("Cliente");
  ds.Edit();
  EXPECT_THROW(ds.FieldByName("CDFILIAL")->SetAsString("ZZ99"), EDatabaseError);
  // Clearing a required field is allowed during the edit; the check comes at Post and names the
  // field by its display label.
  ds.FieldByName("NMCLIENTE")->Clear();
  try {
    ds.Post();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Campo 'Cliente' deve ter um valor");
  }
  EXPECT_EQ(ds.State(), TDataSetState::dsEdit);  // nothing lost: still editing
  ds.FieldByName("NMCLIENTE")->SetAsString("Novo");
  ds.Post();
  EXPECT_EQ(Cliente(), "Novo");
}

TEST_F(ToolkitDataDataSet, InsertAppendAndDelete) {
  ds.SetRecNo(2);
  ds.Insert();
  EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
  ds.FieldByName("NRORCAEVENTO")->SetAsString("0000000200");
  ds.FieldByName("NRSEQORCAEVE")->SetAsString("00");
  ds.Post();
  EXPECT_EQ(ds.RecNo(), 2);  // in place of the row that was current
  // Append goes to the end wherever the cursor was: after the insert there are five rows, so this
  // one becomes row 6.
  ds.Append();
  ds.FieldByName("NRORCAEVENTO")->SetAsString("0000000300");
  ds.FieldByName("NRSEQORCAEVE")->SetAsString("00");
  ds.Post();
  EXPECT_EQ(ds.RecNo(), 6);
  EXPECT_EQ(Keys(ds), (std::vector<std::string>{"123/00", "200/00", "123/01", "124/00", "125/00", "300/00"}));
  ds.SetRecNo(3);
  // The row after a deleted one moves up into its number; after deleting the last row the cursor
  // falls back to the new last one, row 4.
  ds.Delete();
  EXPECT_EQ(ds.RecNo(), 3);
  EXPECT_EQ(ds.FieldByName("NRORCAEVENTO")->AsString(), "0000000124");
  ds.Last();
  ds.Delete();
  EXPECT_EQ(ds.RecNo(), 4);
  EXPECT_EQ(ds.RecordCount(), 4);
  ds.Edit();  // Edit on an empty dataset inserts; here it just edits
  ds.Cancel();
  TClientDataSet empty;
  testing::DefineBudgetFields(empty);
  empty.CreateDataSet();
  EXPECT_THROW(empty.Delete(), EDatabaseError);
  empty.Edit();
  EXPECT_EQ(empty.State(), TDataSetState::dsInsert);
  empty.Cancel();
  EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(ToolkitDataDataSet, ChangeCountCountsRowsWithPendingChanges) {
  using Step = std::function<void(TClientDataSet&)>;
  // The steps run after these builders return, so they capture the row number and text by value.
  auto edit = [](int recNo, const char* cliente) {
    return Step([=](TClientDataSet& d) {
      d.SetRecNo(recNo);
      d.Edit();
      d.FieldByName("NMCLIENTE")->SetAsString(cliente);
      d.Post();
    });
  };
  auto del = [](int recNo) {
    return Step([=](TClientDataSet& d) {
      d.SetRecNo(recNo);
      d.Delete();
    });
  };
  // The appended row becomes the fifth, hence the 5 in the cases that go on to delete or edit it.
  Step append = [](TClientDataSet& d) { d.AppendRecord({"AB01", "0000000900", "00", "n", 1.0, Variant()}); };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int changes;
  };
  // Operations on one row count once, so two edits or an edit and a delete give 1, and deleting a
  // row inserted since the load takes it out of the count.
  const Case cases[] = {
      {"nothing", {}, 0},
      {"one row edited twice", {edit(1, "a"), edit(1, "b")}, 1},
      {"two rows edited", {edit(1, "a"), edit(2, "b")}, 2},
      {"a loaded row deleted", {del(2)}, 1},
      {"edited then deleted", {edit(2, "a"), del(2)}, 1},
      {"inserted", {append}, 1},
      {"inserted then deleted", {append, del(5)}, 0},
      {"inserted then edited", {append, edit(5, "x")}, 1},
  };
  for (const Case& c : cases) {
    TClientDataSet d;
    testing::DefineBudgetFields(d);
    testing::FillBudgets(d, testing::SampleBudgets());
    for (const Step& s : c.steps) s(d);
    EXPECT_EQ(d.ChangeCount(), c.changes) << c.name;
    // Undoing must bring back deleted rows in their old places and drop appended ones, not just
    // reset the count.
    d.CancelUpdates();
    EXPECT_EQ(d.ChangeCount(), 0) << c.name;
    EXPECT_EQ(Keys(d), (std::vector<std::string>{"123/00", "123/01", "124/00", "125/00"})) << c.name;
    d.First();
    EXPECT_EQ(d.FieldByName("NMCLIENTE")->AsString(), "D'Ávila Buffet") << c.name;
    d.Next();
    EXPECT_EQ(d.FieldByName("NMCLIENTE")->AsString(), "Casa Nova") << c.name;
  }
}

TEST_F(ToolkitDataDataSet, MergeChangeLogKeepsTheValues) {
  ds.Edit();
  ds.FieldByName("NMCLIENTE")->SetAsString("merged");
  ds.Post();
  ds.Last();
  ds.Delete();
  // Merging makes the three remaining rows the new starting point, so the deleted one can no
  // longer come back.
  ds.MergeChangeLog();
  EXPECT_EQ(ds.ChangeCount(), 0);
  EXPECT_EQ(ds.RecordCount(), 3);
  ds.First();
  EXPECT_EQ(Cliente(), "merged");
  ds.Edit();
  ds.FieldByName("NMCLIENTE")->SetAsString("again");
  ds.Post();
  ds.CancelUpdates();  // back to the merged value, not the loaded one
  ds.First();
  EXPECT_EQ(Cliente(), "merged");
  EXPECT_EQ(ds.RecordCount(), 3);
}

TEST_F(ToolkitDataDataSet, MovingWhileEditingPostsFirst) {
  ds.Edit();
  ds.FieldByName("NMCLIENTE")->SetAsString("posted by Next");
  // The unposted value has to survive Next, which posts it before leaving the row.
  ds.Next();
  EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
  ds.First();
  EXPECT_EQ(Cliente(), "posted by Next");
  ds.Edit();
  ds.Close();  // closing drops an unfinished edit and the rows
  EXPECT_EQ(ds.State(), TDataSetState::dsInactive);
}

TEST_F(ToolkitDataDataSet, RowPeekReadsAnotherRowWithoutMoving) {
  int scrolls = 0;
  ds.AfterScroll = [&](TDataSet*) { ++scrolls; };
  {
    // Index 3 is the fourth row. Peeks nest: when the inner one ends, the outer row is read again,
    // and after both the cursor's row is back with no AfterScroll run.
    TDataSet::TRowPeek peek(ds, 3);
    EXPECT_EQ(Cliente(), "Zé");
    {
      TDataSet::TRowPeek inner(ds, 9);  // no such row: reads as empty
      EXPECT_TRUE(ds.FieldByName("NMCLIENTE")->IsNull());
    }
    EXPECT_EQ(Cliente(), "Zé");
  }
  EXPECT_EQ(Cliente(), "D'Ávila Buffet");
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_EQ(scrolls, 0);
  ds.Edit();
  ds.FieldByName("NMCLIENTE")->SetAsString("sendo editado");
  {
    TDataSet::TRowPeek peek(ds, 0);  // the row being edited shows its edited values
    EXPECT_EQ(Cliente(), "sendo editado");
  }
}

// An export reads the loaded blocks only while they are exactly the rows in view; after any change it must
// fall back to the fields, or it would write rows the operator no longer sees.
TEST_F(ToolkitDataDataSet, RowsAsLoadedOnlyWhileTheViewIsTheLoad) {
  struct Case {
    const char* name;
    std::function<void(TClientDataSet&)> step;
    bool asLoaded;
  };
  // Moving the cursor or writing a filter that is not switched on leaves the view equal to the
  // load. Applying the filter, starting an insert or setting a value in an edit is enough to make
  // RowsAsLoaded return null, even before Post.
  const Case cases[] = {
      {"as loaded", [](TClientDataSet&) {}, true},
      {"moved and peeked", [](TClientDataSet& d) { d.Last(); }, true},
      {"filter written but off", [](TClientDataSet& d) { d.SetFilter("NRSEQORCAEVE = '00'"); }, true},
      {"filtered",
       [](TClientDataSet& d) {
         d.SetFilter("NRSEQORCAEVE = '00'");
         d.SetFiltered(true);
       },
       false},
      {"being edited",
       [](TClientDataSet& d) {
         d.Edit();
         d.FieldByName("NMCLIENTE")->SetAsString("x");
       },
       false},
      {"edit posted",
       [](TClientDataSet& d) {
         d.Edit();
         d.FieldByName("NMCLIENTE")->SetAsString("x");
         d.Post();
       },
       false},
      {"being inserted", [](TClientDataSet& d) { d.Insert(); }, false},
      {"appended",
       [](TClientDataSet& d) {
         d.AppendRecord({"AB01", "0000000126", "00", "novo", 1.0, Variant()});
       },
       false},
      {"deleted", [](TClientDataSet& d) { d.Delete(); }, false},
      {"closed", [](TClientDataSet& d) { d.Close(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TClientDataSet d;
    testing::DefineBudgetFields(d);
    testing::FillBudgets(d, testing::SampleBudgets());
    c.step(d);
    const TColumnStore* rows = d.RowsAsLoaded();
    ASSERT_EQ(rows != nullptr, c.asLoaded);
    if (!rows) continue;
    ASSERT_EQ(rows->RowCount(), std::size_t(d.RecordCount()));
    const int cliente = rows->IndexOf("nmcliente");
    const int total = rows->IndexOf("VRTOTAL");
    // Both indexes are cast to std::size_t below, where a negative one would turn into a huge
    // column number.
    ASSERT_GE(cliente, 0);
    ASSERT_GE(total, 0);
    for (int row = 0; row < d.RecordCount(); ++row) {
      // A store row and a peek index both count from 0 in load order, so the same number must give
      // the same values.
      TDataSet::TRowPeek peek(d, row);
      const TColumnData& texts = rows->Column(std::size_t(cliente));
      EXPECT_EQ(texts.IsNull(std::size_t(row)), d.FieldByName("NMCLIENTE")->IsNull()) << row;
      if (!texts.IsNull(std::size_t(row))) {
        EXPECT_EQ(texts.Bytes(std::size_t(row)), d.FieldByName("NMCLIENTE")->AsString()) << row;
      }
      EXPECT_EQ(rows->Column(std::size_t(total)).Number(std::size_t(row)), d.FieldByName("VRTOTAL")->AsFloat()) << row;
    }
  }
}

}  // namespace
}  // namespace vcl

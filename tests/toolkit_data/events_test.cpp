/*
 * Checks which events and notices a dataset sends, how many and in what order. The dataset runs
 * its own handlers, such as AfterScroll and BeforePost, and tells attached TDataSource objects,
 * which pass the news to their handlers and listeners as a state or a data notice. DisableControls
 * holds back the second path but not the first. A separate fixture checks calculated fields, which
 * OnCalcFields fills while the dataset is in the dsCalcFields state. A source and its dataset may
 * be destroyed in either order.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Budgets.h"
#include "toolkit/data/Format.h"
#include "toolkit/data/TDataSource.h"

namespace vcl {
namespace {

// Counts what a control attached to a data source would hear.
struct Listener : TDataSourceListener {
  int states = 0, data = 0;
  std::vector<std::string> fields;
  void StateChanged(TDataSource&) override { ++states; }
  // The field is null when the notice is about the row as a whole; otherwise it is about that one
  // value, so fields can be shorter than the data count.
  void DataChanged(TDataSource&, TField* field) override {
    ++data;
    if (field) fields.push_back(field->FieldName());
  }
};

class ToolkitDataEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::DefineBudgetFields(ds);
    ds.AfterScroll = [this](TDataSet*) { ++scrolls; };
    testing::FillBudgets(ds, testing::SampleBudgets());
    // Loading the rows moved to the first one and ran the handler, so the count starts again from
    // zero.
    scrolls = 0;
  }
  TClientDataSet ds;
  int scrolls = 0;
};

TEST_F(ToolkitDataEvents, AfterScrollRunsWhenTheCurrentRowChanges) {
  using Action = std::function<void(TClientDataSet&)>;
  struct Step {
    const char* name;
    Action action;
    int scrolls;  // AfterScroll runs caused by the step
  };
  // The steps share one dataset, so each begins where the one before it ended and their order
  // matters: Last leaves row 4, so locating 01 moves to row 2, and locating it again does not
  // move. Filtering the last visible row away counts as a change, while a reload that ends with no
  // rows runs nothing.
  const Step steps[] = {
      {"First on the first row", [](auto& d) { d.First(); }, 0},
      {"Prior on the first row", [](auto& d) { d.Prior(); }, 0},
      {"Next", [](auto& d) { d.Next(); }, 1},
      {"Last", [](auto& d) { d.Last(); }, 1},
      {"Next on the last row", [](auto& d) { d.Next(); }, 0},
      {"Locate another row", [](auto& d) { d.Locate("NRSEQORCAEVE", Variant("01")); }, 1},
      {"Locate the same row", [](auto& d) { d.Locate("NRSEQORCAEVE", Variant("01")); }, 0},
      {"Locate nothing", [](auto& d) { d.Locate("NRSEQORCAEVE", Variant("99")); }, 0},
      {"SetRecNo to the current row", [](auto& d) { d.SetRecNo(2); }, 0},
      {"Edit and Post",
       [](auto& d) {
         d.Edit();
         d.FieldByName("NMCLIENTE")->SetAsString("x");
         d.Post();
       },
       0},
      {"filter keeping the current row first",
       [](auto& d) {
         d.SetFilter("NRSEQORCAEVE = '01'");
         d.SetFiltered(true);
       },
       0},
      {"filter to other rows", [](auto& d) { d.SetFilter("NRSEQORCAEVE = '00'"); }, 1},
      {"filter to no row", [](auto& d) { d.SetFilter("NRSEQORCAEVE = '99'"); }, 1},
      {"unfilter", [](auto& d) { d.SetFiltered(false); }, 1},
      {"Delete", [](auto& d) { d.Delete(); }, 1},
      {"Append", [](auto& d) { d.Append(); }, 1},
      {"Cancel", [](auto& d) { d.Cancel(); }, 0},
      {"reload with rows", [](auto& d) { testing::FillBudgets(d, testing::SampleBudgets()); }, 1},
      {"reload empty", [](auto& d) { testing::FillBudgets(d, {}); }, 0},
      {"CreateDataSet", [](auto& d) { d.CreateDataSet(); }, 0},
  };
  for (const Step& s : steps) {
    const int before = scrolls;
    s.action(ds);
    EXPECT_EQ(scrolls - before, s.scrolls) << s.name;
  }
}

TEST_F(ToolkitDataEvents, OpenRunsItsEventsInOrder) {
  std::vector<std::string> log;
  // SetUp has already opened the dataset, so filling it again closes it first. By AfterOpen the
  // rows are in place, and the move to row 1 comes last.
  ds.BeforeOpen = [&](TDataSet*) { log.push_back("BeforeOpen"); };
  ds.AfterOpen = [&](TDataSet* d) { log.push_back("AfterOpen " + std::to_string(d->RecordCount())); };
  ds.AfterScroll = [&](TDataSet* d) { log.push_back("AfterScroll " + std::to_string(d->RecNo())); };
  ds.BeforeClose = [&](TDataSet*) { log.push_back("BeforeClose"); };
  ds.AfterClose = [&](TDataSet*) { log.push_back("AfterClose"); };
  testing::FillBudgets(ds, testing::SampleBudgets());
  EXPECT_EQ(log, (std::vector<std::string>{"BeforeClose", "AfterClose", "BeforeOpen", "AfterOpen 4", "AfterScroll 1"}));
}

TEST_F(ToolkitDataEvents, BeforePostCanRefuseAndNothingIsLost) {
  std::vector<std::string> log;
  ds.BeforePost = [&](TDataSet* d) {
    log.push_back("BeforePost");
    // The exception stops Post before AfterPost is reached and keeps the edit open; the same edit
    // goes through once a name is given.
    if (d->FieldByName("NMCLIENTE")->AsString().empty()) throw EDatabaseError("cliente vazio");
  };
  ds.AfterPost = [&](TDataSet*) { log.push_back("AfterPost"); };
  ds.Edit();
  ds.FieldByName("NMCLIENTE")->SetAsString("");
  EXPECT_THROW(ds.Post(), EDatabaseError);
  EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
  ds.FieldByName("NMCLIENTE")->SetAsString("ok");
  ds.Post();
  EXPECT_EQ(log, (std::vector<std::string>{"BeforePost", "BeforePost", "AfterPost"}));
}

// The items layout: the line total is a calculated field.
class ToolkitDataCalcFields : public ::testing::Test {
 protected:
  void SetUp() override {
    items.AddField("NRITEMORCEVE", TFieldType::ftString, 10);
    items.AddField("QTITEMORCEVE", TFieldType::ftFloat);
    items.AddField("VRITEMORCEVE", TFieldType::ftFloat);
    items.AddField("VRDESCITOREV", TFieldType::ftFloat);
    items.AddField("VRACREITOREV", TFieldType::ftFloat);
    items.AddField("VRTOTALITEM", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    items.AddField("DSITEM", TFieldType::ftString, 12, TFieldKind::fkCalculated);
    // Set before LoadRows, because opening already computes the first row.
    items.OnCalcFields = [this](TDataSet* d) {
      ++calcs;
      EXPECT_EQ(d->State(), TDataSetState::dsCalcFields);
      // For the first row this is 2 times 10, less 1.5, plus 0.25: 18.75.
      d->FieldByName("VRTOTALITEM")
          ->SetAsFloat(d->FieldByName("QTITEMORCEVE")->AsFloat() * d->FieldByName("VRITEMORCEVE")->AsFloat() -
                       d->FieldByName("VRDESCITOREV")->AsFloat() + d->FieldByName("VRACREITOREV")->AsFloat());
      // Reads the value just computed, and is cut to the field's size.
      d->FieldByName("DSITEM")->SetAsString(d->FieldByName("NRITEMORCEVE")->AsString() + " = " +
                                            d->FieldByName("VRTOTALITEM")->AsString());
    };
    // DataFieldDefs leaves out the two calculated fields, so a stored row has five values.
    TColumnStore rows(items.DataFieldDefs());
    rows.AppendRow({"1", 2.0, 10.0, 1.5, 0.25});
    rows.AppendRow({"2", 1.0, 3.0, 0.0, 0.0});
    rows.AppendRow({"3", Variant(), 3.0, Variant(), Variant()});
    items.LoadRows(std::move(rows));
  }
  double Total() { return items.FieldByName("VRTOTALITEM")->AsFloat(); }
  TClientDataSet items;
  int calcs = 0;
};

TEST_F(ToolkitDataCalcFields, ComputedWhenTheRowIsReadOrChanged) {
  EXPECT_EQ(calcs, 1);  // the first row, on open
  EXPECT_DOUBLE_EQ(Total(), 18.75);
  EXPECT_EQ(items.FieldByName("DSITEM")->AsString(), "1 = 18,75");
  EXPECT_EQ(calcs, 1);  // reading again computes nothing
  items.Next();
  EXPECT_EQ(calcs, 2);
  EXPECT_DOUBLE_EQ(Total(), 3.0);
  items.Next();
  EXPECT_DOUBLE_EQ(Total(), 0.0);  // nulls read as 0
  items.First();
  items.Edit();
  const int beforeEdit = calcs;
  // The result is ready before Post: 4 times 10, less 1.5, plus 0.25 gives 38.75.
  items.FieldByName("QTITEMORCEVE")->SetAsFloat(4);
  EXPECT_EQ(calcs, beforeEdit + 1);  // a changed field recomputes at once
  EXPECT_DOUBLE_EQ(Total(), 38.75);
  // Cancel has to bring the total back along with the quantity, or the result of the dropped edit
  // would stay.
  items.Cancel();
  EXPECT_DOUBLE_EQ(Total(), 18.75);
  {
    // A peek shows the total of its own row; when it ends, the current row's total must be back.
    TDataSet::TRowPeek peek(items, 1);  // grids draw other rows
    EXPECT_DOUBLE_EQ(Total(), 3.0);
  }
  EXPECT_DOUBLE_EQ(Total(), 18.75);
  EXPECT_EQ(items.FieldByName("DSITEM")->Size(), 12);
  EXPECT_THROW(items.FieldByName("VRTOTALITEM")->SetAsFloat(1), EDatabaseError);  // only while computing
}

TEST_F(ToolkitDataCalcFields, FiltersAndLocateSeeCalculatedValues) {
  // The totals are 18.75, 3 and 0, so two rows pass; both the filter and Locate need computed
  // values for rows that are not current.
  items.SetFilter("VRTOTALITEM > 1");
  items.SetFiltered(true);
  EXPECT_EQ(items.RecordCount(), 2);
  EXPECT_TRUE(items.Locate("VRTOTALITEM", Variant(3.0)));
  EXPECT_EQ(items.FieldByName("NRITEMORCEVE")->AsString(), "2");
}

TEST_F(ToolkitDataEvents, DataSourcesHearStateAndDataChanges) {
  TDataSource source(&ds);
  Listener l;
  source.AddListener(&l);
  int stateEvents = 0;
  std::vector<std::string> dataEvents;
  source.OnStateChange = [&](TDataSource* s) {
    ++stateEvents;
    EXPECT_EQ(s, &source);
  };
  source.OnDataChange = [&](TDataSource*, TField* f) { dataEvents.push_back(f ? f->FieldName() : "-"); };
  ds.Next();
  ds.Edit();
  ds.FieldByName("NMCLIENTE")->SetAsString("x");
  ds.Post();
  EXPECT_EQ(stateEvents, 2);  // edit, browse
  EXPECT_EQ(l.states, 2);
  // Next and Post tell of the whole row, the setter names its field, and Edit sends no data
  // notice.
  EXPECT_EQ(dataEvents, (std::vector<std::string>{"-", "NMCLIENTE", "-"}));
  EXPECT_EQ(l.fields, std::vector<std::string>{"NMCLIENTE"});
  EXPECT_EQ(source.State(), TDataSetState::dsBrowse);
  std::vector<TDataSetState> seen;
  // The new handler replaces the counting one and asks the source at the time of the notice, so it
  // sees dsInactive although the dataset is still browsing.
  source.OnStateChange = [&](TDataSource* s) { seen.push_back(s->State()); };
  source.SetEnabled(false);
  EXPECT_EQ(source.State(), TDataSetState::dsInactive);
  EXPECT_EQ(seen, std::vector<TDataSetState>{TDataSetState::dsInactive});  // told, and sees it off
  const int heard = l.data;
  ds.Next();
  EXPECT_EQ(l.data, heard);
  // Removed before the source is enabled, the listener misses the notice that the handler still
  // gets.
  source.RemoveListener(&l);
  source.SetEnabled(true);
  EXPECT_EQ(l.data, heard);
  EXPECT_EQ(seen.back(), TDataSetState::dsBrowse);
}

TEST_F(ToolkitDataEvents, DisableControlsNestsAndKeepsDataSetEventsRunning) {
  TDataSource source(&ds);
  Listener l;
  source.AddListener(&l);
  ds.DisableControls();
  ds.DisableControls();
  EXPECT_TRUE(ds.ControlsDisabled());
  ds.Next();
  ds.Edit();
  ds.Cancel();
  EXPECT_EQ(scrolls, 1);  // the dataset's own events still run
  // Two DisableControls need two EnableControls; the first one tells nothing yet.
  ds.EnableControls();
  EXPECT_TRUE(ds.ControlsDisabled());
  EXPECT_EQ(l.states + l.data, 0);
  ds.EnableControls();
  EXPECT_FALSE(ds.ControlsDisabled());
  EXPECT_EQ(l.states, 0);  // back in the state the controls knew
  EXPECT_EQ(l.data, 1);    // told once
  ds.EnableControls();     // one too many: harmless
  EXPECT_FALSE(ds.ControlsDisabled());
  // The extra call must not leave the nesting count below zero, or this pair would not balance.
  ds.DisableControls();
  ds.EnableControls();  // nothing happened meanwhile: nothing to tell
  EXPECT_EQ(l.states + l.data, 1);
  ds.Next();
  EXPECT_EQ(l.data, 2);
}

// However much happens while the controls are off, they hear one data notice at the end, preceded by a
// state notice only when the state they knew is gone.
TEST_F(ToolkitDataEvents, EnableControlsTellsOnceWhatChangedMeanwhile) {
  using Action = std::function<void(TClientDataSet&)>;
  struct Case {
    const char* name;
    Action whileDisabled;
    int states, data;
    TDataSetState seen;  // the state the source's handler saw last
  };
  auto walkEditing = [](TClientDataSet& d) {
    for (d.First(); !d.Eof(); d.Next()) {
      d.Edit();
      d.FieldByName("NMCLIENTE")->SetAsString("marcado");
      d.Post();
    }
  };
  // EmptyDataSet ends in dsBrowse, as it began, yet sends a state notice because the dataset was
  // opened again in between; edits that were posted send none.
  const Case cases[] = {
      {"nothing", [](TClientDataSet&) {}, 0, 0, TDataSetState::dsBrowse},
      {"every row edited and posted", walkEditing, 0, 1, TDataSetState::dsBrowse},
      {"rows appended and deleted",
       [](TClientDataSet& d) {
         d.AppendRecord({"AB01", "0000000900", "00", "n", 1.0, Variant()});
         d.First();
         d.Delete();
       },
       0, 1, TDataSetState::dsBrowse},
      {"left editing",
       [](TClientDataSet& d) {
         d.Edit();
         d.FieldByName("NMCLIENTE")->SetAsString("x");
       },
       1, 1, TDataSetState::dsEdit},
      {"opened again with other rows", [](TClientDataSet& d) { d.EmptyDataSet(); }, 1, 1, TDataSetState::dsBrowse},
      {"closed", [](TClientDataSet& d) { d.Close(); }, 1, 1, TDataSetState::dsInactive},
  };
  for (const Case& c : cases) {
    TClientDataSet d;
    testing::DefineBudgetFields(d);
    testing::FillBudgets(d, testing::SampleBudgets());
    TDataSource source(&d);
    Listener l;
    source.AddListener(&l);
    // Starts at the state known beforehand, so a case without a state notice still has something
    // to compare.
    TDataSetState seen = TDataSetState::dsBrowse;
    source.OnStateChange = [&](TDataSource* s) { seen = s->State(); };
    d.DisableControls();
    c.whileDisabled(d);
    EXPECT_EQ(l.states + l.data, 0) << c.name;
    d.EnableControls();
    EXPECT_EQ(l.states, c.states) << c.name;
    EXPECT_EQ(l.data, c.data) << c.name;
    EXPECT_EQ(seen, c.seen) << c.name;
  }
}

TEST_F(ToolkitDataEvents, SourcesAndDataSetsMayGoInAnyOrder) {
  Listener l;
  // Held by pointer so that it can be destroyed while the fixture's dataset lives on.
  auto source = std::make_unique<TDataSource>();
  source->AddListener(&l);
  {
    // This dataset dies before its source, which must end up with no dataset rather than a
    // dangling pointer.
    TClientDataSet temporary;
    testing::DefineBudgetFields(temporary);
    temporary.CreateDataSet();
    source->SetDataSet(&temporary);
    EXPECT_EQ(source->DataSet(), &temporary);
  }
  EXPECT_EQ(source->DataSet(), nullptr);
  // Attaching to an open dataset and then losing it each change the state the listener knows.
  EXPECT_GE(l.states, 2);
  source->SetDataSet(&ds);
  source.reset();  // the dataset must not tell a source that is gone
  // Both calls send notices, which would reach freed memory if the source had stayed registered.
  ds.Next();
  ds.Close();
}

}  // namespace
}  // namespace vcl

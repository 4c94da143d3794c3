// The rows in view follow each post and delete in place: these check the view and the current row after
// each kind of change against what a fresh filtering of the same rows gives.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "Budgets.h"

namespace vcl {
namespace {

using testing::Keys;
using Step = std::function<void(TClientDataSet&)>;

// This filter and the next select the same sample rows, so one list of expected keys serves both,
// and a case failing under only one of them points to how that filter is evaluated.
const char* const kIndexed = "NRSEQORCAEVE = '00'";
const char* const kScanned = "NOT (NRSEQORCAEVE <> '00')";  // not a key equality: tested row by row

// Drops the seven leading zeros of the number, so "0000000124" with sequence "00" reads "124/00".
// A number shorter than seven characters would make substr throw. An empty view gives an empty
// string.
std::string Current(TDataSet& ds) {
  if (ds.IsEmpty()) return "";
  return ds.FieldByName("NRORCAEVENTO")->AsString().substr(7) + "/" + ds.FieldByName("NRSEQORCAEVE")->AsString();
}

// The view as a fresh filtering builds it; the cursor ends on the first row.
std::vector<std::string> Refiltered(TDataSet& ds) {
  // Going through the opposite state makes both calls real changes, whether or not the dataset was
  // filtered to begin with. Since the cursor moves, callers must read the current row first.
  const bool filtered = ds.Filtered();
  ds.SetFiltered(!filtered);
  ds.SetFiltered(filtered);
  return Keys(ds);
}

// Looks for number and sequence together, because 123/00 and 123/01 share a number. A failed
// ASSERT leaves only this step; the later steps still run, though the test is already marked as
// failed.
Step At(const char* numero, const char* seq) {
  return [=](TClientDataSet& d) {
    ASSERT_TRUE(d.Locate("NRORCAEVENTO;NRSEQORCAEVE", {std::string("0000000") + numero, seq}));
  };
}

// Changes the field the filters test, so the post can take the row out of the view.
Step SetSeq(const char* seq) {
  return [=](TClientDataSet& d) {
    d.Edit();
    d.FieldByName("NRSEQORCAEVE")->SetAsString(seq);
    d.Post();
  };
}

// Changes a field that neither filter mentions, so the row must stay in view.
Step SetCliente(const char* cliente) {
  return [=](TClientDataSet& d) {
    d.Edit();
    d.FieldByName("NMCLIENTE")->SetAsString(cliente);
    d.Post();
  };
}

Step Append(const char* numero, const char* seq) {
  return [=](TClientDataSet& d) {
    d.AppendRecord({"AB01", std::string("0000000") + numero, seq, "novo", 1.0, Variant()});
  };
}

// Unlike Append, this opens the new row at the cursor, and it fills only the number and the
// sequence.
Step Insert(const char* numero, const char* seq) {
  return [=](TClientDataSet& d) {
    d.Insert();
    d.FieldByName("NRORCAEVENTO")->SetAsString(std::string("0000000") + numero);
    d.FieldByName("NRSEQORCAEVE")->SetAsString(seq);
    d.Post();
  };
}

const Step kDelete = [](TClientDataSet& d) { d.Delete(); };

// As a list's marks are inverted: every row edited, posted and passed.
// A row kept in view by mistake must fail the case, not walk for ever.
const Step kWalkToSeq01 = [](TClientDataSet& d) {
  d.DisableControls();
  d.First();
  for (int steps = 0; !d.Eof() && steps < 10; ++steps) {
    SetSeq("01")(d);
    // Filtered, the view shrinks with each post. A call to Next after 123/00 has left would pass
    // over 124/00, which has just become current.
    if (!d.Filtered()) d.Next();  // else the row left the view: the next one is current already
  }
  d.EnableControls();
};

// The expected state after all steps: the keys in view order, the current row as Current writes
// it, and its record number, which counts from 1 and is 0 for an empty view.
struct Case {
  const char* name;
  bool filtered;  // under both forms of the filter "sequence 00", else without a filter
  std::vector<Step> steps;
  std::vector<std::string> keys;
  std::string current;
  int recNo;
};

TEST(ToolkitDataView, PostsAndDeletesKeepTheViewAndTheCurrentRow) {
  // The sample's rows: 123/00, 123/01, 124/00, 125/00.
  const std::vector<std::string> all{"123/00", "123/01", "124/00", "125/00"};
  const std::vector<std::string> seq00{"123/00", "124/00", "125/00"};
  // For a row the filter refuses, the cursor must return to where it was: after Append("301",
  // "01") or Insert("200", "01") the view does not grow. In the case with three appends, 300/00
  // and 302/00 are accepted and 301/01 is not, which gives six rows with 302/00 current.
  const Case cases[] = {
      {"an edited row that still passes stays current", true, {At("124", "00"), SetCliente("x")}, seq00, "124/00", 2},
      {"an edited row that no longer passes leaves; the next becomes current",
       true,
       {At("124", "00"), SetSeq("01")},
       {"123/00", "125/00"},
       "125/00",
       2},
      {"the last row leaving makes the one before it current",
       true,
       {At("125", "00"), SetSeq("01")},
       {"123/00", "124/00"},
       "124/00",
       2},
      {"a walk that edits every row out of the view empties it", true, {kWalkToSeq01}, {}, "", 0},
      {"an appended row that passes becomes the last",
       true,
       {At("124", "00"), Append("300", "00")},
       {"123/00", "124/00", "125/00", "300/00"},
       "300/00",
       4},
      {"an appended row the filter refuses leaves the cursor where it was",
       true,
       {At("124", "00"), Append("300", "01")},
       seq00,
       "124/00",
       2},
      {"an inserted row that passes takes the current row's place",
       true,
       {At("124", "00"), Insert("200", "00")},
       {"123/00", "200/00", "124/00", "125/00"},
       "200/00",
       2},
      {"an inserted row the filter refuses leaves the cursor where it was",
       true,
       {At("124", "00"), Insert("200", "01")},
       seq00,
       "124/00",
       2},
      {"a deleted row leaves; the next becomes current",
       true,
       {At("124", "00"), kDelete},
       {"123/00", "125/00"},
       "125/00",
       2},
      {"rows appended after an insert come last",
       true,
       {At("124", "00"), Insert("200", "00"), Append("300", "00"), Append("301", "01"), Append("302", "00")},
       {"123/00", "200/00", "124/00", "125/00", "300/00", "302/00"},
       "302/00",
       6},
      {"an edited row stays current",
       false,
       {At("124", "00"), SetSeq("01")},
       {"123/00", "123/01", "124/01", "125/00"},
       "124/01",
       3},
      {"a walk edits every row", false, {kWalkToSeq01}, {"123/01", "123/01", "124/01", "125/01"}, "125/01", 4},
      {"appended rows come last, however many",
       false,
       {At("123", "01"), Append("300", "00"), Append("301", "00")},
       {"123/00", "123/01", "124/00", "125/00", "300/00", "301/00"},
       "301/00",
       6},
      {"an appended row after a delete comes last",
       false,
       {At("123", "01"), kDelete, Append("300", "00")},
       {"123/00", "124/00", "125/00", "300/00"},
       "300/00",
       4},
      {"an inserted row after a delete takes the current row's place",
       false,
       {At("123", "01"), kDelete, Insert("200", "00")},
       {"123/00", "200/00", "124/00", "125/00"},
       "200/00",
       2},
      {"a row appended after an insert comes last",
       false,
       {At("124", "00"), Insert("200", "00"), Append("300", "00")},
       {"123/00", "123/01", "200/00", "124/00", "125/00", "300/00"},
       "300/00",
       6},
      {"the last row deleted makes the one before it current",
       false,
       {At("125", "00"), kDelete},
       {"123/00", "123/01", "124/00"},
       "124/00",
       3},
  };
  for (const Case& c : cases) {
    // Filtered cases run once under each form of the filter, the others once with an empty filter
    // text.
    for (const char* filter :
         c.filtered ? std::vector<const char*>{kIndexed, kScanned} : std::vector<const char*>{""}) {
      const std::string name = std::string(c.name) + " [" + filter + "]";
      TClientDataSet ds;
      testing::DefineBudgetFields(ds);
      testing::FillBudgets(ds, testing::SampleBudgets());
      ds.SetFilter(filter);
      ds.SetFiltered(c.filtered);
      // Confirms the starting view, since a wrong one would make the results of the steps
      // meaningless.
      ASSERT_EQ(Keys(ds), c.filtered ? seq00 : all) << name;
      for (const Step& s : c.steps) s(ds);
      // The current row and record number are read before Refiltered runs, because switching the
      // filter moves the cursor.
      EXPECT_EQ(Current(ds), c.current) << name;
      EXPECT_EQ(ds.RecNo(), c.recNo) << name;
      const std::vector<std::string> kept = Keys(ds);
      EXPECT_EQ(kept, c.keys) << name;
      // Compares the view with a rebuilt one, apart from the expected keys, so a mistake in the
      // table and a mistake in the view can be told apart.
      EXPECT_EQ(Refiltered(ds), kept) << name;
    }
  }
}

// Many changes of every kind under a filter: the view kept in place must be what filtering gives.
TEST(ToolkitDataView, ViewKeptInPlaceAgreesWithAFreshFilteringOverGeneratedChanges) {
  static const char* const kSeqs[] = {"00", "01", "02"};
  for (const char* filter : {kIndexed, kScanned}) {
    // The fixed seed makes a failure repeatable, and both filters start from the same sequence of
    // numbers.
    std::mt19937 rng(11);
    TClientDataSet ds;
    testing::DefineBudgetFields(ds);
    std::vector<testing::BudgetRow> rows;
    std::vector<std::string> numbers;
    // All the strings are in place before the next loop takes their c_str() pointers; if the
    // vector grew in between, short strings could move and leave those pointers dangling.
    for (int i = 0; i < 300; ++i) numbers.push_back(std::to_string(1000000000 + i));
    for (int i = 0; i < 300; ++i)
      rows.push_back({"AB01", numbers[std::size_t(i)].c_str(), kSeqs[rng() % 3], "x", double(i), 0});
    testing::FillBudgets(ds, rows);
    ds.SetFilter(filter);
    ds.SetFiltered(true);
    // VRTOTAL serves as the row's identity: loaded rows have 0 to 299 and new ones count up from
    // 1000, so no two are alike. The walk leaves the cursor at the end.
    auto ids = [&ds] {
      std::vector<double> v;
      for (ds.First(); !ds.Eof(); ds.Next()) v.push_back(ds.FieldByName("VRTOTAL")->AsFloat());
      return v;
    };
    double next = 1000;
    for (int i = 0; i < 600; ++i) {
      // The remainder is 0 to count - 1, so adding 1 gives a valid record number. An empty view
      // has none to choose.
      if (!ds.IsEmpty()) ds.SetRecNo(int(rng() % unsigned(ds.RecordCount())) + 1);
      // With nothing in view, an edit or delete has no row to work on, so a new row is forced.
      // Otherwise 0 edits, 1 deletes, and 2 or 3 adds.
      const unsigned op = ds.IsEmpty() ? 2 : rng() % 4;
      const char* seq = kSeqs[rng() % 3];
      if (op == 0) {
        ds.Edit();
        ds.FieldByName("NRSEQORCAEVE")->SetAsString(seq);
        ds.Post();
      } else if (op == 1) {
        ds.Delete();
      } else {
        if (rng() % 2) {
          ds.Append();
        } else {
          ds.Insert();
        }
        // New rows share one number, so only VRTOTAL tells them apart.
        ds.FieldByName("NRORCAEVENTO")->SetAsString("0000000999");
        ds.FieldByName("NRSEQORCAEVE")->SetAsString(seq);
        ds.FieldByName("VRTOTAL")->SetAsFloat(next++);
        ds.Post();
      }
      // Comparing turns the filter off and on, which rebuilds the view. Doing so after every
      // change would hide errors that build up, so up to 25 changes are kept in place between
      // checks. 599 is the last change and not a multiple of 25.
      if (i % 25 == 0 || i == 599) {
        const std::vector<double> kept = ids();
        // The expected rows come from a walk over all rows with the test written in C++, so they
        // do not depend on how the filter expression is evaluated. Order is compared as well as
        // content.
        ds.SetFiltered(false);
        std::vector<double> wanted;
        for (ds.First(); !ds.Eof(); ds.Next())
          if (ds.FieldByName("NRSEQORCAEVE")->AsString() == "00")
            wanted.push_back(ds.FieldByName("VRTOTAL")->AsFloat());
        ds.SetFiltered(true);
        ASSERT_EQ(kept, wanted) << filter << " after change " << i;
      }
    }
  }
}

}  // namespace
}  // namespace vcl

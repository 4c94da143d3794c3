/*
 * Checks that Locate moves to the first row matching one or more field values, stays put when
 * nothing matches, and rejects bad arguments. Field names come as one list separated by
 * semicolons, paired by position with the values, and the options relax case or allow a prefix.
 * Expected results are record numbers, counted from 1 within the rows in view.
 */
#include <gtest/gtest.h>

#include "Budgets.h"

namespace vcl {
namespace {

class ToolkitDataLocate : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::DefineBudgetFields(ds);
    testing::FillBudgets(ds, testing::SampleBudgets());
  }
  TClientDataSet ds;
};

TEST_F(ToolkitDataLocate, FindsRowsByOneOrSeveralFields) {
  struct Case {
    const char* fields;
    std::vector<Variant> values;
    TLocateOptions options;
    int recNo;  // 0: not found
  };
  // A null value finds the row whose client name is null. Text given for a number or date field is
  // converted first, so "250,5" finds 250.5 and "05/01/2026" is read day first.
  const Case cases[] = {
      {"CDFILIAL;NRORCAEVENTO;NRSEQORCAEVE", {"AB01", "0000000123", "01"}, 0, 2},
      {"CDFILIAL; NRORCAEVENTO ;NRSEQORCAEVE", {"AB01", "0000000124", "00"}, 0, 3},
      {"CDFILIAL;NRORCAEVENTO;NRSEQORCAEVE", {"ab01", "0000000123", "01"}, 0, 0},
      {"CDFILIAL;NRORCAEVENTO;NRSEQORCAEVE", {"ab01", "0000000123", "01"}, loCaseInsensitive, 2},
      {"cdfilial;nrorcaevento", {"Ab01", "0000000125"}, loCaseInsensitive, 4},
      {"NMCLIENTE", {"casa"}, loCaseInsensitive | loPartialKey, 2},
      {"NMCLIENTE", {"Casa"}, loPartialKey, 2},
      {"NMCLIENTE", {"casa"}, loPartialKey, 0},
      {"NMCLIENTE", {"Casa"}, 0, 0},
      {"NMCLIENTE", {"ZÉ"}, loCaseInsensitive, 4},
      {"NMCLIENTE", {"d'ávila buffet"}, loCaseInsensitive, 1},
      {"NMCLIENTE", {"D'ÁVILA BUFFET"}, loCaseInsensitive, 1},
      {"NMCLIENTE", {Variant()}, 0, 3},
      {"VRTOTAL", {250.5}, 0, 2},
      {"VRTOTAL", {"250,5"}, 0, 2},
      {"VRTOTAL", {-10}, 0, 4},
      {"DTEVENTO", {"05/01/2026"}, 0, 3},
      {"DTEVENTO", {EncodeDate(2026, 6, 30)}, 0, 4},
      {"NRORCAEVENTO;NRSEQORCAEVE", {"0000000123", "02"}, loCaseInsensitive, 0},
  };
  for (const Case& c : cases) {
    // Starting on the last row shows that the search covers rows before the current one, and that
    // a miss leaves the position at 4.
    ds.SetRecNo(4);
    const bool found = ds.Locate(c.fields, c.values, c.options);
    EXPECT_EQ(found, c.recNo != 0) << c.fields << " " << c.values[0].AsText();
    EXPECT_EQ(ds.RecNo(), c.recNo != 0 ? c.recNo : 4) << c.fields << " " << c.values[0].AsText();
  }
}

TEST_F(ToolkitDataLocate, SearchesOnlyTheRowsInView) {
  ds.SetFilter("NRSEQORCAEVE = '00'");
  ds.SetFiltered(true);
  EXPECT_FALSE(ds.Locate("NRSEQORCAEVE", Variant("01")));
  EXPECT_TRUE(ds.Locate("NRORCAEVENTO", Variant("0000000125")));
  // Number 0000000125 is the fourth row stored but the third in view, because the filter hides
  // 123/01.
  EXPECT_EQ(ds.RecNo(), 3);
}

TEST_F(ToolkitDataLocate, BadArgumentsAreErrors) {
  // Two fields with one value must throw rather than match on the first field alone.
  EXPECT_THROW(ds.Locate("NRORCAEVENTO;NRSEQORCAEVE", std::vector<Variant>{"0000000123"}), EDatabaseError);
  EXPECT_THROW(ds.Locate("XPTO", Variant("1")), EDatabaseError);
  EXPECT_THROW(ds.Locate("", Variant("1")), EDatabaseError);
  ds.Close();
  EXPECT_THROW(ds.Locate("NRORCAEVENTO", Variant("1")), EDatabaseError);
}

}  // namespace
}  // namespace vcl

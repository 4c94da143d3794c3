/*
 * Runs filter expressions over a TClientDataSet of budget rows and checks which rows remain
 * visible, in what order, and which expressions are refused with EFilterError. The fixture fills
 * the dataset, a test sets the filter text and switches filtering on, and the visible rows are
 * then read back through Keys or a First/Next walk. The later tests compare plain key equalities,
 * which an index can answer, with the same condition evaluated row by row or with a list kept
 * while the rows were made. Those comparisons identify rows by VRTOTAL, so they check order as
 * well as membership.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "Budgets.h"
#include "toolkit/data/Format.h"

namespace vcl {
namespace {

using testing::Keys;

// Gives each test its own dataset holding the four sample rows 123/00, 123/01, 124/00 and 125/00,
// so edits made by one test do not reach another.
class ToolkitDataFilter : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fields must exist before the rows that fill them.
    testing::DefineBudgetFields(ds);
    testing::FillBudgets(ds, testing::SampleBudgets());
  }
  TClientDataSet ds;
};

TEST_F(ToolkitDataFilter, ValidExpressions) {
  struct Case {
    const char* expression;
    std::vector<std::string> rows;
  };
  // The boundary cases pin the sample values: > 100 gives only 123/01 while >= 100 adds 123/00, so
  // that row holds exactly 100. A null satisfies no ordering comparison: 123/01 has no DTEVENTO
  // and is missing from the < case, and 124/00 has no NMCLIENTE and is missing from > 'C'. NOT
  // without parentheses negates the whole comparison after it, and a blank expression lets every
  // row through.
  const Case cases[] = {
      {"NRORCAEVENTO = '0000000123' AND NRSEQORCAEVE = '00'", {"123/00"}},
      {"NRORCAEVENTO = '0000000123'", {"123/00", "123/01"}},
      {"nrorcaevento = '0000000123' and NRSEQORCAEVE <> '00'", {"123/01"}},
      {"NMCLIENTE = 'D''Ávila Buffet'", {"123/00"}},
      {"'D''Ávila Buffet' = NMCLIENTE", {"123/00"}},
      {"NMCLIENTE IS NULL", {"124/00"}},
      {"NMCLIENTE IS NOT NULL", {"123/00", "123/01", "125/00"}},
      {"NMCLIENTE = 'zé'", {}},  // texts compare exactly
      {"NMCLIENTE > 'C'", {"123/00", "123/01", "125/00"}},
      {"VRTOTAL > 100", {"123/01"}},
      {"VRTOTAL >= 100", {"123/00", "123/01"}},
      {"VRTOTAL < 0", {"125/00"}},
      {"VRTOTAL <= 0", {"124/00", "125/00"}},
      {"VRTOTAL = 250.5", {"123/01"}},
      {"VRTOTAL = '250,5'", {"123/01"}},
      {"VRTOTAL = -10", {"125/00"}},
      {"DTEVENTO < '01/06/2026'", {"124/00"}},
      {"DTEVENTO IS NULL", {"123/01"}},
      {"NOT (NRSEQORCAEVE = '00')", {"123/01"}},
      {"NOT NRSEQORCAEVE = '00'", {"123/01"}},
      {"NRSEQORCAEVE = '01' OR VRTOTAL < 0", {"123/01", "125/00"}},
      {"(NRORCAEVENTO = '0000000123' OR NRORCAEVENTO = '0000000125') AND NRSEQORCAEVE = '00'", {"123/00", "125/00"}},
      {"NRORCAEVENTO = 123", {"123/00", "123/01"}},  // a number against a text field compares numbers
      {"NRORCAEVENTO = '0000000999'", {}},
      {"[NRSEQORCAEVE] = '01'", {"123/01"}},
      {"  ", {"123/00", "123/01", "124/00", "125/00"}},
  };
  for (const Case& c : cases) {
    // The text is changed while filtering is off, so each case goes through switching it on; the
    // malformed cases below change it while filtering is on.
    ds.SetFiltered(false);
    ds.SetFilter(c.expression);
    ds.SetFiltered(true);
    EXPECT_EQ(Keys(ds), c.rows) << c.expression;
    EXPECT_EQ(ds.RecordCount(), int(c.rows.size())) << c.expression;
  }
}

TEST_F(ToolkitDataFilter, MalformedExpressionsAreErrorsAndKeepThePreviousFilter) {
  // The second text is only a fragment looked for in the error message, so wording around it may
  // change, but the fragment itself may not.
  const std::pair<const char*, const char*> cases[] = {
      {"NRORCAEVENTO = '0000000123", "apóstrofo de fecho"},
      {"NRORCAEVENTO = ", "falta um valor no fim"},
      {"NRORCAEVENTO '0000000123'", "esperado um operador de comparação"},
      {"NRORCAEVENTO", "falta um operador de comparação"},
      {"NRORCAEVENTO = '1' AND", "falta um valor no fim"},
      {"(NRORCAEVENTO = '1'", "falta ')'"},
      {"NRORCAEVENTO = '1')", "')' inesperado"},
      {"CAMPO = '1'", "campo 'CAMPO' não encontrado"},
      {"VRTOTAL = 'abc'", "'abc' não é um número válido"},
      {"DTEVENTO = '31/02/2026'", "não é uma data válida"},
      {"NRORCAEVENTO == '1'", "esperado um campo ou valor antes de '='"},
      {"NRORCAEVENTO = '1' # 2", "caractere '#' não reconhecido"},
      {"NRORCAEVENTO IS '1'", "esperado NULL depois de IS"},
      {"AND = '1'", "esperado um campo ou valor antes de AND"},
      {"12abc = 1", "número mal formado"},
      {"NRORCAEVENTO = '1' NRSEQORCAEVE = '00'", "inesperado"},
  };
  // Nesting is bounded: 5000 parentheses must give an EFilterError rather than exhaust the stack,
  // while the 50 tried at the end must still be accepted.
  const std::string deep = std::string(5000, '(') + "NRSEQORCAEVE = '00'" + std::string(5000, ')');
  // A valid filter showing one row is in force first, so that a failed SetFilter that changed
  // either the text or the rows would be noticed.
  ds.SetFilter("NRSEQORCAEVE = '01'");
  ds.SetFiltered(true);
  for (const auto& [expression, fragment] : cases) {
    try {
      ds.SetFilter(expression);
      // ADD_FAILURE records the failure without leaving the test, so the remaining expressions are
      // still tried.
      ADD_FAILURE() << "accepted: " << expression;
    } catch (const EFilterError& e) {
      EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << expression << " -> " << e.what();
    }
    EXPECT_EQ(ds.Filter(), "NRSEQORCAEVE = '01'");
    EXPECT_EQ(Keys(ds), std::vector<std::string>{"123/01"}) << expression;
  }
  EXPECT_THROW(ds.SetFilter(deep), EFilterError);
  // A chain of 3000 ORs has no parentheses at all, yet it must be refused too: a limit that
  // counted only parentheses would miss it.
  std::string longChain = "NRSEQORCAEVE = '00'";
  for (int i = 0; i < 3000; ++i) longChain += " OR NRSEQORCAEVE = '00'";
  EXPECT_THROW(ds.SetFilter(longChain), EFilterError);
  ds.SetFilter(std::string(50, '(') + "NRSEQORCAEVE = '00'" + std::string(50, ')'));
  EXPECT_EQ(ds.RecordCount(), 3);
}

TEST_F(ToolkitDataFilter, MalformedFilterIsNotSwitchedOn) {
  TClientDataSet fresh;
  fresh.SetFilter("NRORCAEVENTO = ");  // no fields yet: read when filtering starts
  testing::DefineBudgetFields(fresh);
  EXPECT_THROW(fresh.SetFiltered(true), EFilterError);
  EXPECT_FALSE(fresh.Filtered());
}

TEST_F(ToolkitDataFilter, FilterStaysInForceOverNewContent) {
  ds.SetFilter("NRORCAEVENTO = '0000000123'");
  ds.SetFiltered(true);
  auto rows = testing::SampleBudgets();
  // The added row carries the filtered number, so it must appear although the filter was set
  // before the row existed.
  rows.push_back({"AB01", "0000000123", "02", "Outro", 1, 0});
  testing::FillBudgets(ds, rows);
  EXPECT_TRUE(ds.Active());
  EXPECT_EQ(Keys(ds), (std::vector<std::string>{"123/00", "123/01", "123/02"}));
}

TEST_F(ToolkitDataFilter, IndexedFilterSeesEditedInsertedAndDeletedRows) {
  ds.SetFilter("NRORCAEVENTO = '0000000123' AND NRSEQORCAEVE = '00'");
  ds.SetFiltered(true);
  // Reading the filtered rows once before changing them means that anything prepared for the old
  // content is already there and would show up if it went stale.
  ASSERT_EQ(Keys(ds), std::vector<std::string>{"123/00"});
  // With the filter on, row 124/00 would be hidden and Locate could not reach it.
  ds.SetFiltered(false);
  // Row 124/00 becomes 123/00; a new 123/00 is appended; the original 123/00 is deleted.
  ASSERT_TRUE(ds.Locate("NRORCAEVENTO", Variant("0000000124")));
  ds.Edit();
  ds.FieldByName("NRORCAEVENTO")->SetAsString("0000000123");
  ds.FieldByName("NMCLIENTE")->SetAsString("editado");
  ds.Post();
  ds.AppendRecord({"AB01", "0000000123", "00", "novo", 5.0, Variant()});
  // AppendRecord leaves the original 123/00 as the first row, so First and Delete remove that one.
  // The edited row keeps its place ahead of the appended one, hence "editado" before "novo".
  ds.First();
  ds.Delete();
  ds.SetFiltered(true);
  std::vector<std::string> names;
  for (ds.First(); !ds.Eof(); ds.Next()) names.push_back(ds.FieldByName("NMCLIENTE")->AsString());
  EXPECT_EQ(names, (std::vector<std::string>{"editado", "novo"}));
}

// The index must give exactly what evaluating the expression on every row gives.
TEST_F(ToolkitDataFilter, IndexAgreesWithAScanOverGeneratedRows) {
  // The fixed seed repeats the same rows and changes on every run.
  std::mt19937 rng(7);
  std::vector<testing::BudgetRow> rows;
  std::vector<std::string> numbers;
  // Gives 60 entries but only 20 different numbers, 0000000100 to 0000000119, so keys repeat among
  // the 600 rows.
  for (int i = 0; i < 60; ++i) numbers.push_back(std::string(7, '0') + std::to_string(100 + i % 20));
  static const char* const kSeqs[] = {"00", "01", "02"};
  for (int i = 0; i < 600; ++i)
    rows.push_back(
        {"AB01", numbers[rng() % numbers.size()].c_str(), kSeqs[rng() % 3], (rng() % 5) ? "x" : nullptr, double(i), 0});
  testing::FillBudgets(ds, rows);
  for (int i = 0; i < 40; ++i) {  // edits, inserts and deletes the index does not know about
    // Record numbers run from 1 to 500. Deletes take at most one row more than the inserts have
    // put back, so at least 599 rows remain and the number is in range.
    ds.SetRecNo(int(rng() % 500) + 1);
    if (i % 3 == 0) {
      ds.Delete();
    } else if (i % 3 == 1) {
      ds.Edit();
      ds.FieldByName("NRSEQORCAEVE")->SetAsString(kSeqs[rng() % 3]);
      ds.Post();
    } else {
      ds.Insert();
      ds.FieldByName("NRORCAEVENTO")->SetAsString(numbers[rng() % numbers.size()]);
      ds.FieldByName("NRSEQORCAEVE")->SetAsString("01");
      ds.Post();
    }
  }
  // Runs to 120, one past the highest number generated, so keys without any row are compared too.
  for (int k = 100; k < 121; ++k) {
    for (const char* seq : kSeqs) {
      const std::string key =
          "NRORCAEVENTO = " + QuotedStr("0000000" + std::to_string(k)) + " AND NRSEQORCAEVE = " + QuotedStr(seq);
      ds.SetFilter(key);
      ds.SetFiltered(true);
      std::vector<double> indexed;
      for (ds.First(); !ds.Eof(); ds.Next()) indexed.push_back(ds.FieldByName("VRTOTAL")->AsFloat());
      ds.SetFilter("NOT (NOT (" + key + "))");  // not a plain key equality: evaluated row by row
      std::vector<double> scanned;
      for (ds.First(); !ds.Eof(); ds.Next()) scanned.push_back(ds.FieldByName("VRTOTAL")->AsFloat());
      ds.SetFiltered(false);
      EXPECT_EQ(indexed, scanned) << key;
    }
  }
}

// Rows that follow a row of the same key join its rows without being hashed again: a null and an empty
// text next to each other are still two keys, and so are texts that differ only in their last byte.
TEST_F(ToolkitDataFilter, IndexTellsNeighbouringKeysApart) {
  // The rows for "x" are 4, 5 and 10: two neighbours and one that returns after other keys, so
  // both joining and finding the key again are exercised.
  const char* const clients[] = {nullptr, "", "", nullptr, "x", "x", "y", nullptr, "", "xy", "x"};
  std::vector<testing::BudgetRow> rows;
  for (int i = 0; i < 11; ++i) rows.push_back({"AB01", "0000000123", "00", clients[i], double(i), 0});
  testing::FillBudgets(ds, rows);
  for (const char* client : {"", "x", "y", "xy"}) {
    const std::string key = "NRORCAEVENTO = '0000000123' AND NMCLIENTE = " + QuotedStr(client);
    ds.SetFilter(key);
    ds.SetFiltered(true);
    std::vector<double> indexed;
    for (ds.First(); !ds.Eof(); ds.Next()) indexed.push_back(ds.FieldByName("VRTOTAL")->AsFloat());
    ds.SetFilter("NOT (NOT (" + key + "))");
    std::vector<double> scanned;
    for (ds.First(); !ds.Eof(); ds.Next()) scanned.push_back(ds.FieldByName("VRTOTAL")->AsFloat());
    ds.SetFiltered(false);
    // Without this, two empty lists would agree and the comparison would prove nothing.
    EXPECT_FALSE(scanned.empty()) << key;
    EXPECT_EQ(indexed, scanned) << key;
  }
}

// A large content's index is built in chunks of rows side by side: a key whose rows run across the end
// of a chunk, or come back again and again far apart, gives every one of its rows, in row order.
TEST_F(ToolkitDataFilter, IndexOverManyChunksGivesEveryRowOfTheKeyInOrder) {
  constexpr std::size_t kRows = 140'000;
  const auto numberOf = [](std::size_t r) {
    // Row 10 gives "S0" (10 % 7 is 3, 10 % 5 is 0), and so does every 35th row after it. The other
    // rows give r / 250, from "0" to "559".
    return r % 7 == 3 ? "S" + std::to_string(r % 5) : std::to_string(r / 250);  // far apart, or runs of 250
  };
  TColumnStore store(ds.DataFieldDefs());
  std::map<std::string, std::vector<double>> expected;
  for (std::size_t r = 0; r < kRows; ++r) {
    const std::string number = numberOf(r);
    store.Column(0).AppendBytes("AB01");
    store.Column(1).AppendBytes(number);
    store.Column(2).AppendBytes("00");
    store.Column(3).AppendNull();
    store.Column(4).AppendNumber(double(r));
    store.Column(5).AppendNull();
    expected[number].push_back(double(r));
  }
  // Each pass above appends one value to each of the six columns, nulls included, so all hold
  // kRows values when the rows are committed.
  store.CommitRows(kRows);
  ds.LoadRows(std::move(store));
  // "262" covers rows 65500 to 65749 and "524" rows 131000 to 131249, so they straddle 65536 and
  // 131072; "559" ends at the last row. "S5" is never generated, since r % 5 stops at 4.
  for (const std::string number : {"0", "262", "524", "559", "S0", "S4", "S5"}) {
    for (const std::string& filter :
         {"NRORCAEVENTO = " + QuotedStr(number), "NRORCAEVENTO = " + QuotedStr(number) + " AND NRSEQORCAEVE = '00'"}) {
      ds.SetFilter(filter);
      ds.SetFiltered(true);
      std::vector<double> shown;
      for (ds.First(); !ds.Eof(); ds.Next()) shown.push_back(ds.FieldByName("VRTOTAL")->AsFloat());
      // Every row has NRSEQORCAEVE '00', so both filters must give the same list. For "S5", the
      // map's operator[] makes an empty list, which is the expected answer.
      EXPECT_EQ(shown, expected[number]) << filter;
    }
  }
}

}  // namespace
}  // namespace vcl

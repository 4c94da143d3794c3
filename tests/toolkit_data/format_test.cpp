/*
 * Checks the conversions between values and text: numbers written and read with a decimal comma
 * and a dot for thousands, UTF-8 text measured, cut and changed in case, and quotes doubled. The
 * tests call plain functions on literal input and share no state, so they can run in any order.
 * Most are tables, and a new rule is added as a new row.
 */
#include <gtest/gtest.h>

#include "toolkit/data/CaseFold.h"
#include "toolkit/data/Errors.h"
#include "toolkit/data/Format.h"

namespace vcl {
namespace {

struct FloatCase {
  const char* pattern;
  double value;
  const char* expected;
};

// Semicolons split a pattern into positive, negative and zero sections. With
// "#,##0.00;(#,##0.00)", -5 becomes "(5,00)": the section supplies its own sign and the minus is
// dropped. Halves round away from zero, so 2.5 under "0" gives 3.
TEST(ToolkitDataFormat, FormatFloatUsesBrazilianSeparators) {
  const FloatCase cases[] = {
      {"#,##0.00", 1234.5, "1.234,50"},
      {"#,##0.00", 0, "0,00"},
      {"#,##0.00", -1234.5, "-1.234,50"},
      {"#,##0.00", 1234567.891, "1.234.567,89"},
      {"#,##0.000", 1234.5, "1.234,500"},
      {"#,##0.000", 2.0005, "2,001"},
      {"#,##0.00", 1.005, "1,01"},        // rounds as written, not as the nearest binary double
      {"#,##0.00", 999.999, "1.000,00"},  // the carry reaches a new thousands group
      {"#,##0.00", 0.004, "0,00"},
      {"#,##0.00", -0.004, "0,00"},  // rounds to zero: no minus sign
      {"0.00", 0.5, "0,50"},
      {"#.##", 0.5, ",5"},
      {"#.##", 2, "2"},
      {"0", 2.5, "3"},
      {"#,##0", 1234567, "1.234.567"},
      {"#,##0", 999, "999"},
      {"#,##0.00;(#,##0.00)", -5, "(5,00)"},
      {"0.00;-0.00;'zero'", 0, "zero"},
      {"R$ #,##0.00", 10, "R$ 10,00"},
      {"0.00%", 12.5, "12,50%"},
      {"0.00E+00", 12345, "1,23E+04"},
      {"0.00E+00", 0.00012345, "1,23E-04"},
      {"", 1234.5, "1234,5"},
  };
  for (const FloatCase& c : cases)
    EXPECT_EQ(FormatFloat(c.pattern, c.value), c.expected) << c.pattern << " " << c.value;
}

TEST(ToolkitDataFormat, FloatToStrIsShortestWithComma) {
  EXPECT_EQ(FloatToStr(1234.5), "1234,5");
  EXPECT_EQ(FloatToStr(3), "3");
  EXPECT_EQ(FloatToStr(-0.25), "-0,25");
  // In binary the sum is slightly above 0.3 and needs 17 digits to be written exactly, so this
  // pins output that drops such noise.
  EXPECT_EQ(FloatToStr(0.1 + 0.2), "0,3");
  EXPECT_EQ(FloatToStr(-0.0), "0");
}

// A dot can mean two things: in "1.234" three digits follow it and it separates thousands, giving
// 1234, while in "1.5" it is the decimal point.
TEST(ToolkitDataFormat, StrToFloatReadsBrazilianNumbers) {
  const std::pair<const char*, double> good[] = {
      {"1.234,50", 1234.5}, {"1234,5", 1234.5}, {"-3", -3},
      {" 7 ", 7},           {"+2,5", 2.5},      {"1.5", 1.5},
      {"1.234", 1234},      {"0,001", 0.001},   {"1.234.567", 1234567},
  };
  for (const auto& [text, value] : good) EXPECT_DOUBLE_EQ(StrToFloat(text), value) << text;
  for (const char* bad : {"", "abc", "1,2,3", "12a", "--1", ",", "-", "1 2"}) {
    double out = 0;
    EXPECT_FALSE(TryStrToFloat(bad, out)) << bad;
    EXPECT_THROW(StrToFloat(bad), EConvertError) << bad;
  }
}

// "Orçamento" has 9 characters but 10 bytes, since ç takes two, so a byte count or a cut by bytes
// would fail here. The signs × and ÷ lie 0x20 apart, just like the upper and lower case letters
// around them, and must not be converted into each other.
TEST(ToolkitDataFormat, TextsCountAndCutWholeCharacters) {
  EXPECT_EQ(Utf8Length("Orçamento"), 9u);
  EXPECT_EQ(Utf8Left("Orçamento", 3), "Orç");
  EXPECT_EQ(Utf8Left("ção", 10), "ção");
  EXPECT_EQ(Utf8Left("ação", 0), "");
  EXPECT_EQ(UpperCase("ação çé ÿ x"), "AÇÃO ÇÉ Ÿ X");
  EXPECT_EQ(LowerCase("AÇÃO Ü"), "ação ü");
  EXPECT_EQ(UpperCase("×÷"), "×÷");
}

// One case rule for the whole system: what the client's locate and searches match, the server's
// text criteria match too.
TEST(ToolkitDataFormat, CaseOfLatinLettersAndTheFoldBothSidesShare) {
  // Folding is not the same as lower case: ı and ſ stay as they are in lower case but fold to i
  // and s. The last row holds bytes that are not valid UTF-8, which must pass through unchanged.
  struct Case {
    const char* text;
    const char* upper;
    const char* lower;
    const char* folded;
  } cases[] = {
      {"Orçamento nº 5", "ORÇAMENTO Nº 5", "orçamento nº 5", "orçamento nº 5"},
      {"ÀÉÎÕÜ àéîõü", "ÀÉÎÕÜ ÀÉÎÕÜ", "àéîõü àéîõü", "àéîõü àéîõü"},
      {"Łódź Ŝŝ Ňň Žž", "ŁÓDŹ ŜŜ ŇŇ ŽŽ", "łódź ŝŝ ňň žž", "łódź ŝŝ ňň žž"},
      {"ÿŸ", "ŸŸ", "ÿÿ", "ÿÿ"},
      {"×÷ ß µ ĸ ŉ", "×÷ ß µ ĸ ŉ", "×÷ ß µ ĸ ŉ", "×÷ ß µ ĸ ŉ"},
      {"ı İ ſ", "I İ S", "ı i ſ", "i i s"},
      {"日本 Ωω", "日本 Ωω", "日本 Ωω", "日本 Ωω"},
      {"a\xff\xc3Z", "A\xff\xc3Z", "a\xff\xc3z", "a\xff\xc3z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8::UpperCase(c.text), c.upper) << c.text;
    EXPECT_EQ(utf8::LowerCase(c.text), c.lower) << c.text;
    EXPECT_EQ(utf8::FoldCase(c.text), c.folded) << c.text;
    // Folding the upper-case form must give the same text as folding the original, otherwise a
    // search would depend on how the text was typed.
    EXPECT_EQ(utf8::FoldCase(c.upper), c.folded) << c.text;
  }
  // The first argument is raw text, but the second must already be folded by the caller.
  EXPECT_TRUE(utf8::ContainsFolded("Festa em ŁÓDŹ", utf8::FoldCase("łódź")));
  EXPECT_FALSE(utf8::ContainsFolded("Festa", utf8::FoldCase("festas")));
}

TEST(ToolkitDataFormat, QuotedStrDoublesQuotes) {
  EXPECT_EQ(QuotedStr("D'Ávila"), "'D''Ávila'");
  EXPECT_EQ(QuotedStr(""), "''");
  // Each of the two quotes becomes two and the enclosing pair is added: six in all.
  EXPECT_EQ(QuotedStr("''"), "''''''");
}

}  // namespace
}  // namespace vcl

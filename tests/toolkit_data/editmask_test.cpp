/*
 * Checks TEditMask, which splits a mask text into input positions and literals, then formats a
 * held value through it or strips a shown text back to that value. After the mask itself come two
 * fields set off by semicolons: whether the literals are part of the value, and the character
 * shown for an unfilled position.
 */
#include <gtest/gtest.h>

#include "toolkit/data/EditMask.h"

namespace vcl {
namespace {

TEST(ToolkitDataEditMask, FormatFillsInputPositionsAndInsertsLiterals) {
  struct Case {
    const char* mask;
    const char* value;
    const char* expected;
  };
  // Input fills from the left: 046 in a time mask leaves the last position blank, and characters
  // beyond the last position are dropped.
  const Case cases[] = {
      {">aaaa;0; ", "abc", "ABC "},
      {">aaaa;0; ", "abcdef", "ABCD"},
      {"!00:00;0; ", "1430", "14:30"},
      {"!00:00;0; ", "0430", "04:30"},
      {"!00:00;0; ", "046", "04:6 "},
      {"999.999.999-99;0;_", "12345678901", "123.456.789-01"},
      {"999.999.999-99;0;_", "1234", "123.4__.___-__"},
      {"99.999.999/9999-99;0;_", "12345678000195", "12.345.678/0001-95"},
      {"999.999.999-99;1;_", "123.456.789-01", "123.456.789-01"},  // the value carries the literals
      {"\\(99\\) 9999-9999;0;_", "1133334444", "(11) 3333-4444"},
      {"<LL;0;_", "AB", "ab"},
      {">l<l>l;0;_", "abc", "AbC"},
      {">llll;0;_", "ação", "AÇÃO"},
      {"00/00/0000;1;_", "25/12/2026", "25/12/2026"},
      {"00_00;0;*", "12", "12 **"},
      {"", "abc", "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatMaskText(c.mask, c.value), c.expected) << c.mask << " " << c.value;
}

TEST(ToolkitDataEditMask, PartsOfTheMask) {
  const TEditMask cpf("999.999.999-99;0;_");
  EXPECT_FALSE(cpf.SaveLiterals());
  EXPECT_EQ(cpf.Blank(), "_");
  EXPECT_EQ(cpf.InputCount(), 11u);
  // The three positions beyond the eleven inputs are two dots and a dash.
  EXPECT_EQ(cpf.Positions().size(), 14u);
  const TEditMask time("!00:00;0; ");
  EXPECT_EQ(time.Blank(), " ");
  EXPECT_TRUE(time.Positions()[0].Required);
  const TEditMask defaults("00/00");
  EXPECT_TRUE(defaults.SaveLiterals());
  EXPECT_EQ(defaults.Blank(), "_");
}

TEST(ToolkitDataEditMask, AcceptsCharactersByKind) {
  const TEditMask m("09#LlAaCc");
  // The nine positions follow the mask text, so p[3] is L and p[5] is A; L takes letters, accented
  // ones too, and A also digits.
  const auto& p = m.Positions();
  EXPECT_TRUE(m.Accepts(p[0], "5"));
  EXPECT_FALSE(m.Accepts(p[0], "a"));
  EXPECT_TRUE(m.Accepts(p[2], "-"));
  EXPECT_TRUE(m.Accepts(p[3], "ç"));
  EXPECT_FALSE(m.Accepts(p[3], "1"));
  EXPECT_TRUE(m.Accepts(p[5], "1"));
  EXPECT_FALSE(m.Accepts(p[5], "-"));
  EXPECT_TRUE(m.Accepts(p[7], "-"));
}

TEST(ToolkitDataEditMask, StripGivesTheHeldValue) {
  EXPECT_EQ(TEditMask("999.999.999-99;0;_").Strip("123.456.789-01"), "12345678901");
  EXPECT_EQ(TEditMask("00/00/0000;1;_").Strip("25/12/2026"), "25/12/2026");
  // The unfilled position is dropped along with the colon, since this mask does not save literals.
  EXPECT_EQ(TEditMask("!00:00;0; ").Strip("14:3 "), "143");
  EXPECT_EQ(TEditMask("999.999.999-99;0;_").Strip("123.4__.___-__"), "1234");
}

}  // namespace
}  // namespace vcl

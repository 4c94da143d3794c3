// Registration numbers, dates and rich text as the demo and the fixture write them.
#include <gtest/gtest.h>

#include "admin/Documents.h"
#include "admin/OleDate.h"
#include "admin/Rtf.h"

namespace {

// A number passes only when its two check digits follow from the digits before them and its shape
// is right.
TEST(Documents, CheckDigitsOfCpfAndCnpj) {
  struct Case {
    std::string number;
    bool cpf, valid;
  };
  // Besides a wrong last digit, the refused cases cover one digit repeated (eleven ones or
  // fourteen zeros satisfy the check-digit sums, so they need a rule of their own), a digit too
  // few, a letter and an empty text.
  const std::vector<Case> cases = {
      {"52998224725", true, true},      {"11144477735", true, true},     {"52998224724", true, false},
      {"11111111111", true, false},     {"5299822472", true, false},     {"5299822472a", true, false},
      {"11222333000181", false, true},  {"45723174000110", false, true}, {"11222333000182", false, false},
      {"00000000000000", false, false}, {"1122233300018", false, false}, {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.cpf ? oreadmin::isValidCpf(c.number) : oreadmin::isValidCnpj(c.number), c.valid) << c.number;
  }
  // For 529982247 the weights 10 to 2 give 295, remainder 9 by 11, so the first digit is 11 - 9 =
  // 2; weights 11 to 2 over the ten digits give 347, remainder 6, so the second is 5.
  EXPECT_EQ(oreadmin::completeCpf("529982247"), "52998224725");
  EXPECT_EQ(oreadmin::completeCnpj("112223330001"), "11222333000181");
  EXPECT_THROW(oreadmin::completeCpf("12345"), std::invalid_argument);
  EXPECT_THROW(oreadmin::completeCnpj("1122233300a1"), std::invalid_argument);
}

TEST(Documents, CompletedNumbersAreAlwaysValid) {
  for (int i = 1; i < 2000; i += 7) {
    // The largest i is 1996, giving 196348916, so the base keeps nine digits throughout.
    const std::string base = std::to_string(100000000 + i * 48271);
    ASSERT_TRUE(oreadmin::isValidCpf(oreadmin::completeCpf(base.substr(0, 9)))) << base;
    ASSERT_TRUE(oreadmin::isValidCnpj(oreadmin::completeCnpj(base.substr(0, 8) + "0001"))) << base;
  }
}

TEST(OleDate, CountsDaysFrom1899December30) {
  struct Case {
    int y, m, d, h, min;
    double expected;
  };
  // The time is a fraction of the day: 19:30 is 19.5 / 24 = 0.8125.
  const std::vector<Case> cases = {
      {1899, 12, 30, 0, 0, 0.0},     {1900, 1, 1, 0, 0, 2.0},           {1970, 1, 1, 0, 0, 25569.0},
      {2000, 2, 29, 12, 0, 36585.5}, {2027, 3, 20, 19, 30, 46466.8125},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(oreadmin::oleDate(c.y, c.m, c.d, c.h, c.min), c.expected) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(Rtf, EscapesWhatRtfGivesMeaningTo) {
  const std::string doc = oreadmin::rtfDocument("Ação {chave} \\ barra\nlinha 2 – fim");
  EXPECT_TRUE(doc.starts_with("{\\rtf1\\ansi"));
  EXPECT_TRUE(doc.ends_with("}"));
  EXPECT_NE(doc.find("A\\'e7\\'e3o"), std::string::npos) << doc;
  EXPECT_NE(doc.find("\\{chave\\}"), std::string::npos) << doc;
  EXPECT_NE(doc.find("\\\\ barra\\par\nlinha 2"), std::string::npos) << doc;
  EXPECT_NE(doc.find("\\u8211?"), std::string::npos) << "the en dash is outside Latin-1: " << doc;
  // Without the cast, a byte above 0x7f could be negative where char is signed and would pass.
  for (char c : doc) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "RTF is 7-bit text";
}

TEST(Rtf, AHeadingStandsAboveTheTextInBoldColour) {
  const std::string doc = oreadmin::rtfDocument("corpo", "Atenção");
  EXPECT_NE(doc.find("{\\b\\cf1 Aten\\'e7\\'e3o}\\par\ncorpo"), std::string::npos) << doc;
  // The empty first entry is colour 0, which makes the dark red the \cf1 of the heading.
  EXPECT_NE(doc.find("{\\colortbl;\\red128\\green0\\blue0;}"), std::string::npos) << doc;
  EXPECT_EQ(oreadmin::rtfDocument("corpo").find("{\\b"), std::string::npos) << "no heading, no bold";
}

}  // namespace

/*
 * Table-driven checks of small helpers: filling codes with zeros, telling blank text, rounding
 * decimals, choosing a mask by kind of person, and reading the operator's context. Most are called
 * with plain values and keep nothing between calls. The context is the exception: setContext
 * stores it for the process, and the free functions read it from there, so it must be set before
 * they are called.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "house/Context.h"
#include "house/PictPess.h"
#include "house/RoundDec.h"
#include "house/Texts.h"

namespace {

struct AjustaCase {
  const char* text;
  int width;
  const char* expected;
};

TEST(HouseAjusta, ZeroFillsCodesToTheirWidth) {
  // Blanks are stripped first and the zeros are added after, so " 12 " at width 4 becomes "0012",
  // while four blanks become empty and not "0000".
  const AjustaCase cases[] = {
      {"1", 4, "0001"},    {"12", 4, "0012"}, {"0001", 4, "0001"},   {"A1", 4, "00A1"}, {"123", 10, "0000000123"},
      {"4", 2, "04"},      {"12", 2, "12"},   {"12345", 4, "12345"},  // wider than the column: kept, never cut
      {"", 4, ""},                                                    // no code stays no code
      {"    ", 4, ""},                                                // a blank masked edit
      {" 12 ", 4, "0012"},                                            // the blanks a masked edit pads with
      {"ção", 5, "00ção"},                                            // characters, not bytes
      {"7", 0, "7"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(house::Ajusta(c.text, c.width), c.expected) << '"' << c.text << "\" / " << c.width;
}

TEST(HouseEmptyString, OnlyBlanksCarryNoValue) {
  // Tabs and line ends count as blank; a zero or an underscore is a value.
  const std::pair<const char*, bool> cases[] = {
      {"", true},     {" ", true},  {"    ", true},  {"\t \r\n", true}, {"0", false},
      {"  a", false}, {"_", false}, {"0000", false}, {"ã", false},
  };
  for (const auto& [text, empty] : cases) EXPECT_EQ(house::EmptyString(text), empty) << '"' << text << '"';
}

struct RoundCase {
  int decimals;
  double value;
  double expected;
};

TEST(HouseRoundDec, HalvesGoAwayFromZeroOnTheDecimalWriting) {
  // 1.005 is stored slightly below its written value, so scaling and rounding the binary number
  // could give 1.00; the decimal digits give 1.01. Negative decimals round to the left of the
  // point: with -1, 15 becomes 20.
  const RoundCase cases[] = {
      {2, 2.675, 2.68},  // binary 2.67499999...: the decimal writing decides
      {2, 1.005, 1.01}, {2, -2.675, -2.68}, {2, 2.674, 2.67},  {2, 2.5, 2.5},   {0, 2.5, 3.0},
      {0, -2.5, -3.0},  {0, 0.49, 0.0},     {2, 0.005, 0.01},  {2, 0.004, 0.0}, {2, 0.0004, 0.0},
      {2, 9.995, 10.0}, {2, 2.999, 3.0},    {2, 4.25, 4.25},   {1, 0.05, 0.1},  {3, 1234567.8915, 1234567.892},
      {-1, 15.0, 20.0}, {2, 0.0, 0.0},      {2, 1e300, 1e300},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(house::RoundDec(c.decimals, c.value), c.expected) << c.value << " to " << c.decimals;
}

TEST(HouseRoundDec, NegativeRoundedToZeroIsPlainZeroAndNonFiniteStays) {
  // Negative zero compares equal to zero, so only the sign bit can tell them apart. NaN likewise
  // needs isnan, as it is not equal even to itself.
  EXPECT_FALSE(std::signbit(house::RoundDec(2, -0.001)));
  EXPECT_TRUE(std::isnan(house::RoundDec(2, std::numeric_limits<double>::quiet_NaN())));
  EXPECT_EQ(house::RoundDec(2, std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
}

TEST(HousePictPess, MaskByPersonKind) {
  EXPECT_EQ(house::PictPess("F"), house::kMaskCPF);
  EXPECT_EQ(house::PictPess("J"), house::kMaskCNPJ);
  // The kind is matched whole and in upper case; anything else gives an empty mask, not an error.
  for (const char* other : {"", "f", "j", "X", "FJ"}) EXPECT_EQ(house::PictPess(other), "") << other;
}

TEST(HouseContext, FreeFunctionsReadTheLoggedInContext) {
  house::OperatorContext ctx;
  ctx.operatorCode = "DEMO";
  ctx.branchCode = "0001";
  ctx.branchName = "Matriz";
  ctx.branchFixed = true;
  ctx.serverHost = "127.0.0.1";
  ctx.serverPort = 40123;
  house::setContext(ctx);
  EXPECT_EQ(house::Operador(), "DEMO");
  EXPECT_EQ(house::FiliProc(), "0001");
  EXPECT_EQ(house::NomeFiliProc(), "Matriz");
  EXPECT_TRUE(house::ModuFili());
  EXPECT_EQ(house::WebURL(), "127.0.0.1");
  EXPECT_EQ(house::WebPort(), 40123);
}

}  // namespace

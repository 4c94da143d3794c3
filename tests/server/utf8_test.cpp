// Field sizes count characters; the text criteria ignore case, accented letters included.
#include <gtest/gtest.h>

#include "text/Utf8.h"

namespace {

using namespace oreserver::text;

TEST(ServerUtf8, FirstCharsCutsWholeCharacters) {
  const std::pair<std::pair<const char*, std::size_t>, const char*> cases[] = {
      {{"Execução", 6}, "Execuç"}, {{"Execução", 100}, "Execução"}, {{"ção", 1}, "ç"},
      {{"", 3}, ""},               {{"abc", 0}, ""},               {{"\xff" "ab", 2}, "\xff" "a"},
      {{"\xc3", 1}, "\xc3"},       {{"日本語", 2}, "日本"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(firstChars(in.first, in.second), out) << in.first;
}

TEST(ServerUtf8, FoldCaseCoversPortugueseLetters) {
  const std::pair<const char*, const char*> cases[] = {
      {"JOSÉ", "josé"}, {"AÇÃO ÀS ÔNIBUS", "ação às ônibus"}, {"Ü×", "ü×"}, {"ŁÓDŹ", "łódź"},
      {"50% 'TURMA'_A;", "50% 'turma'_a;"}, {"日本", "日本"}, {"Ÿ", "ÿ"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(foldCase(in), out) << in;
  EXPECT_TRUE(containsFolded("Casamento Maria e José", foldCase("MARIA E JOSÉ")));
  EXPECT_FALSE(containsFolded("Casamento", foldCase("casamentos")));
  EXPECT_TRUE(containsFolded("", ""));
}

}  // namespace

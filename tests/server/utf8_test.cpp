// Field sizes count characters; the text criteria ignore case, accented letters included, as the
// toolkit folds it for the client too.
#include <gtest/gtest.h>

#include "text/Utf8.h"
#include "toolkit/data/CaseFold.h"

namespace {

using namespace oreserver::text;
using vcl::utf8::ContainsFolded;
using vcl::utf8::FoldCase;

// Runs tables of inputs and expected results through the character cut, the case folding and the
// folded search. Limits count characters, not bytes: "Execução" cut at 6 gives "Execuç", which is
// 7 bytes because ç takes two. Malformed bytes are kept and counted too, so a stray 0xFF uses up
// one of the two characters allowed and only "a" follows it.
TEST(ServerUtf8, FirstCharsCutsWholeCharacters) {
  const std::pair<std::pair<const char*, std::size_t>, const char*> cases[] = {{{"Execução", 6}, "Execuç"},
                                                                               {{"Execução", 100}, "Execução"},
                                                                               {{"ção", 1}, "ç"},
                                                                               {{"", 3}, ""},
                                                                               {{"abc", 0}, ""},
                                                                               {{"\xff"
                                                                                 "ab",
                                                                                 2},
                                                                                "\xff"
                                                                                "a"},
                                                                               {{"\xc3", 1}, "\xc3"},
                                                                               {{"日本語", 2}, "日本"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(firstChars(in.first, in.second), out) << in.first;
}

TEST(ServerUtf8, FoldCaseCoversPortugueseLetters) {
  // The × lies among the accented capitals in Unicode but has no lower case; a plain offset of
  // 0x20 would turn it into ÷. Ÿ folds the other way across blocks, from U+0178 down to U+00FF.
  const std::pair<const char*, const char*> cases[] = {
      {"JOSÉ", "josé"}, {"AÇÃO ÀS ÔNIBUS", "ação às ônibus"}, {"Ü×", "ü×"},
      {"ŁÓDŹ", "łódź"}, {"50% 'TURMA'_A;", "50% 'turma'_a;"}, {"日本", "日本"},
      {"Ÿ", "ÿ"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(FoldCase(in), out) << in;
  // The caller folds the sought text beforehand, while the searched text is passed as it stands.
  EXPECT_TRUE(ContainsFolded("Casamento Maria e José", FoldCase("MARIA E JOSÉ")));
  EXPECT_FALSE(ContainsFolded("Casamento", FoldCase("casamentos")));
  // An empty criterion matches even an empty text.
  EXPECT_TRUE(ContainsFolded("", ""));
}

}  // namespace

/*
 * Feeds short RTF strings to ParseRtf and checks the plain text, the runs of equally formatted
 * characters and the colours looked up in the colour table. The two parameterised suites compare
 * whole results, text through PlainText and formats through the Runs of a single paragraph, and
 * share kHeader for the font and colour tables. The last tests cover a colour table without a
 * leading semicolon and the check by IsRtf that a text is RTF at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qtview/RtfReader.h"

namespace {

using qtview::ParseRtf;
using qtview::RtfColor;
using qtview::RtfDocument;
using qtview::RtfRun;

struct TextCase {
  const char* name;
  std::string rtf;
  std::string plain;
};

class RtfText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RtfText, ReadsTheTextAWordProcessorShows) { EXPECT_EQ(ParseRtf(GetParam().rtf).PlainText(), GetParam().plain); }

// The outer group is left open here, so whatever is appended must supply its closing brace. The
// colour table starts with a bare semicolon, which leaves entry 0 without a colour; red is \cf1
// and navy \cf2.
const std::string kHeader = R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil\fcharset0 MS Sans Serif;}{\f1 Arial;}})"
                            R"({\colortbl ;\red255\green0\blue0;\red0\green0\blue128;})";

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfText,
    ::testing::Values(
        TextCase{"paragraphs", kHeader + R"(\viewkind4\uc1\pard\f0\fs16 Primeira linha\par Segunda\par })",
                 "Primeira linha\nSegunda"},
        TextCase{"empty_paragraph_kept", R"({\rtf1 a\par\par b})", "a\n\nb"},
        TextCase{"line_break_inside_paragraph", R"({\rtf1 um\line dois})", "um\ndois"},
        TextCase{"cp1252_escapes", R"({\rtf1 Observa\'e7\'e3o \'80 \'93ok\'94})", "Observação € “ok”"},
        TextCase{"unicode_skips_its_fallback", R"({\rtf1\uc1 Execu\u231?\u227?o})", "Execução"},
        TextCase{"unicode_fallback_as_hex_escape", R"({\rtf1\uc1 a\u233\'e9b})", "aéb"},
        TextCase{"unicode_two_fallback_chars", R"({\rtf1\uc2 x\u8364??y})", "x€y"},
        TextCase{"unicode_negative_and_surrogates", R"({\rtf1\uc0 \u-10179\u-8704 \u-3})",
                 "\xF0\x9F\x98\x80\xEF\xBF\xBD"},
        TextCase{"uc_is_scoped_to_its_group", R"({\rtf1{\uc2 \u233??}\u233?x})",
                 "éé"
                 "x"},
        TextCase{"ignorable_destinations_skipped",
                 R"({\rtf1{\*\generator Riched20 10.0;}{\*\unknownthing {nested} text}visible})", "visible"},
        TextCase{"known_destinations_skipped",
                 R"({\rtf1{\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}}{\pict\wmetafile8 0102ff}ok})", "ok"},
        TextCase{"field_shows_its_result", R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt site}}})", "site"},
        TextCase{"escaped_braces_and_backslash", R"({\rtf1 a\{b\}c\\d})", "a{b}c\\d"},
        TextCase{"symbols", R"({\rtf1 a\~b\emdash c\tab d\-e})",
                 "a\xC2\xA0"
                 "b—c\tde"},
        TextCase{"raw_newlines_ignored", "{\\rtf1 um\r\ndois}", "umdois"},
        TextCase{"binary_data_skipped", "{\\rtf1 a{\\*\\blob\\bin3 }{}}b}", "ab"},
        TextCase{"unbalanced_input_keeps_what_was_read", R"({\rtf1 aberto {\b sem fim)", "aberto sem fim"},
        TextCase{"extra_closing_braces", R"({\rtf1 a}}}b)", "ab"}, TextCase{"truncated_escape", R"({\rtf1 a\')", "a"},
        TextCase{"binary_length_beyond_input", R"({\rtf1 a\bin999999 xyz)", "a"},
        TextCase{"table_rows_and_cells",
                 R"({\rtf1\trowd\cellx1000\cellx2000 Item\cell Qtd\cell\row Bolo\cell 2\cell\row})",
                 "Item\tQtd\t\nBolo\t2\t"},
        TextCase{"page_break_ends_paragraph", R"({\rtf1 um\page dois})", "um\ndois"}, TextCase{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The same values as entries 1 and 2 of the colour table in kHeader.
constexpr RtfColor kRed{255, 0, 0};
constexpr RtfColor kNavy{0, 0, 128};

struct FormatCase {
  const char* name;
  std::string body;  // after the header with the font and colour tables
  // Expected runs in order, each with text, bold, italic, underline and colour; {} means no
  // colour.
  std::vector<RtfRun> runs;
};

class RtfFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(RtfFormat, RunsCarryTheCharacterFormat) {
  RtfDocument doc = ParseRtf(kHeader + GetParam().body);
  // Must hold before Paragraphs[0] is read; a closing \par may not add a second paragraph.
  ASSERT_EQ(doc.Paragraphs.size(), 1u);
  EXPECT_EQ(doc.Paragraphs[0].Runs, GetParam().runs);
}

// Neighbouring text of equal format forms one run. \cf0 picks the empty entry and \cf9 lies past
// the table's end, so both give no colour and "auto" and "fora" join as "autofora". A closing
// brace brings back the format from before its group: after {\i c} the d is still bold and red,
// but not italic.
INSTANTIATE_TEST_SUITE_P(Cases, RtfFormat,
                         ::testing::Values(FormatCase{"bold_italic_underline",
                                                      R"(\pard a\b b\b0 c\i d\i0 e\ul f\ulnone g\ul h\ul0 i\par})",
                                                      {{"a", false, false, false, {}},
                                                       {"b", true, false, false, {}},
                                                       {"c", false, false, false, {}},
                                                       {"d", false, true, false, {}},
                                                       {"e", false, false, false, {}},
                                                       {"f", false, false, true, {}},
                                                       {"g", false, false, false, {}},
                                                       {"h", false, false, true, {}},
                                                       {"i", false, false, false, {}}}},
                                           FormatCase{"colours_from_the_table",
                                                      R"(\cf1 vermelho\cf2 azul\cf0 auto\cf9 fora\par})",
                                                      {{"vermelho", false, false, false, kRed},
                                                       {"azul", false, false, false, kNavy},
                                                       {"autofora", false, false, false, {}}}},
                                           FormatCase{"format_ends_with_its_group",
                                                      R"(a{\b\cf1 b{\i c}d}e})",
                                                      {{"a", false, false, false, {}},
                                                       {"b", true, false, false, kRed},
                                                       {"c", true, true, false, kRed},
                                                       {"d", true, false, false, kRed},
                                                       {"e", false, false, false, {}}}},
                                           FormatCase{"plain_resets",
                                                      R"(\b\i\ul\cf1 x\plain y})",
                                                      {{"x", true, true, true, kRed}, {"y", false, false, false, {}}}},
                                           FormatCase{
                                               "same_format_merges", R"(\b a\b b})", {{"ab", true, false, false, {}}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a leading semicolon the first colour is entry 0, so \cf0 means 1,2,3 here, while x,
// written before any \cf, has no colour. The closing brace ends entry 1, and \cf2 points past the
// table, which again gives no colour.
TEST(RtfColourTable, EntriesCountFromZeroAndTheLastNeedsNoSemicolon) {
  RtfDocument doc = ParseRtf(R"({\rtf1{\colortbl\red1\green2\blue3;\red4\green5\blue6}x\cf0 a\cf1 b\cf2 c})");
  ASSERT_EQ(doc.Paragraphs.size(), 1u);
  EXPECT_EQ(doc.Paragraphs[0].Runs, (std::vector<RtfRun>{{"x", false, false, false, {}},
                                                         {"a", false, false, false, RtfColor{1, 2, 3}},
                                                         {"b", false, false, false, RtfColor{4, 5, 6}},
                                                         {"c", false, false, false, {}}}));
}

TEST(RtfDetect, OnlyRtfIsReadAsRtf) {
  EXPECT_TRUE(qtview::IsRtf(R"({\rtf1\ansi x})"));
  EXPECT_TRUE(qtview::IsRtf("  \n{\\rtf1 x}"));
  EXPECT_FALSE(qtview::IsRtf("Nota antiga sem formatação"));
  // Without the backslash the brace is plain text.
  EXPECT_FALSE(qtview::IsRtf("{rtf1}"));
  EXPECT_FALSE(qtview::IsRtf(""));
}

}  // namespace

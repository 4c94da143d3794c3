#pragma once
// A small reader of the rich text the budget notes are stored in (RTF as word processors write it).
// It keeps what a read-only viewer shows: paragraphs, line breaks, bold, italic, underline and font
// colours from the colour table. Characters come from \'xx escapes in code page 1252 and \uN escapes
// (their fallback characters skipped); tables of fonts, styles and the like, pictures and every
// ignorable {\* ...} group are skipped. Malformed input never fails: what can be read is kept.
//
// Nothing here needs Qt; the viewer turns an RtfDocument into a Qt text document.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qtview {

struct RtfColor {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  friend bool operator==(const RtfColor&, const RtfColor&) = default;
};

struct RtfRun {
  std::string Text;  // UTF-8; a line break inside the paragraph is "\n"
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  std::optional<RtfColor> Color;  // empty: the viewer's text colour
  friend bool operator==(const RtfRun&, const RtfRun&) = default;
};

struct RtfParagraph {
  std::vector<RtfRun> Runs;  // neighbouring runs always differ in format
  std::string Text() const;
};

struct RtfDocument {
  std::vector<RtfParagraph> Paragraphs;
  // The paragraphs' text joined by "\n".
  std::string PlainText() const;
};

// Whether the text is RTF at all (notes written before rich text was used are plain text).
bool IsRtf(std::string_view text);

RtfDocument ParseRtf(std::string_view rtf);

}  // namespace qtview

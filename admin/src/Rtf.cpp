#include "admin/Rtf.h"

#include <cstdio>

namespace oreadmin {
namespace {

// Decodes one UTF-8 sequence at text[i]; a malformed byte stands for itself.
char32_t decode(std::string_view text, std::size_t& i) {
  const auto b = static_cast<unsigned char>(text[i++]);
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
  while (extra-- > 0 && i < text.size()) cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  return cp;
}

// Appends the UTF-8 text as RTF: 7-bit text, Latin-1 letters as \'xx escapes, the rest as \uN.
void appendText(std::string& out, std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = decode(utf8, i);
    char buffer[16];
    if (cp == '\n') {
      out += "\\par\n";
    } else if (cp == '\\' || cp == '{' || cp == '}') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x100) {  // Latin-1 letters are the same in the 1252 code page
      std::snprintf(buffer, sizeof buffer, "\\'%02x", static_cast<unsigned>(cp));
      out += buffer;
    } else {
      if (cp > 0xFFFF) {  // outside the 16-bit range of RTF escapes
        out += '?';
        continue;
      }
      std::snprintf(buffer, sizeof buffer, "\\u%d?", static_cast<int>(cp <= 0x7FFF ? cp : cp - 0x10000));
      out += buffer;
    }
  }
}

}  // namespace

std::string rtfDocument(std::string_view utf8, std::string_view heading) {
  // Colour 1 of the table is the dark red the budget editors use for headings.
  std::string out =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
      "{\\colortbl;\\red128\\green0\\blue0;}\\uc1\\pard\\f0\\fs20 ";
  if (!heading.empty()) {
    out += "{\\b\\cf1 ";
    appendText(out, heading);
    out += "}\\par\n";
  }
  appendText(out, utf8);
  out += "\\par\n}";
  return out;
}

}  // namespace oreadmin

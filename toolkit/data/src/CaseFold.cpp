/*
 * Maps the case of UTF-8 text for ASCII, Latin-1 and Latin Extended-A letters. Each conversion
 * walks the text one sequence at a time, decodes it, maps the code point and encodes the result;
 * sequences that do not decode, such as those of three bytes, are copied byte for byte. Folding
 * gives both cases of a letter one form, so that folded texts can be compared directly.
 */
#include "toolkit/data/CaseFold.h"

#include "Utf8.h"

namespace vcl::utf8 {

namespace {

// The upper case letter of each Latin Extended-A pair is the even or the odd one, by block.
bool UpperOfPair(char32_t c) {
  if (c >= 0x100 && c <= 0x12F) return c % 2 == 0;
  if (c >= 0x132 && c <= 0x137) return c % 2 == 0;
  if (c >= 0x139 && c <= 0x148) return c % 2 == 1;
  if (c >= 0x14A && c <= 0x177) return c % 2 == 0;
  if (c >= 0x179 && c <= 0x17E) return c % 2 == 1;
  return false;
}

bool LowerOfPair(char32_t c) { return c > 0x100 && UpperOfPair(c - 1); }

// The code point of a whole, valid sequence of at most two bytes (all the letters covered), or none.
bool Decode(std::string_view seq, char32_t& c) {
  const auto b0 = static_cast<unsigned char>(seq[0]);
  if (seq.size() == 1 && b0 < 0x80) {
    c = b0;
    return true;
  }
  if (seq.size() != 2 || (b0 >> 5) != 0x6) return false;
  c = (char32_t(b0 & 0x1F) << 6) | (static_cast<unsigned char>(seq[1]) & 0x3F);
  // An overlong form such as C1 81, which would give 'A' (0x41), is refused and so copied
  // unchanged.
  return c >= 0x80;
}

void Append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

template <class Map>
std::string Transform(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::string_view seq = NextChar(text, i);
    char32_t c;
    if (Decode(seq, c))
      Append(out, map(c));
    else
      out.append(seq);
  }
  return out;
}

}  // namespace

char32_t ToUpper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // 0xF7 is the division sign; 32 below it lies the multiplication sign, not a letter.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c == 0x131) return 'I';
  if (c == 0x17F) return 'S';
  if (LowerOfPair(c)) return c - 1;
  return c;
}

char32_t ToLower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x178) return 0xFF;
  if (c == 0x130) return 'i';
  if (UpperOfPair(c)) return c + 1;
  return c;
}

// Going up first merges letters with a shared capital: U+017F becomes S, then s, and U+0131
// becomes I, then i.
char32_t Fold(char32_t c) { return ToLower(ToUpper(c)); }

std::string UpperCase(std::string_view text) { return Transform(text, ToUpper); }
std::string LowerCase(std::string_view text) { return Transform(text, ToLower); }
std::string FoldCase(std::string_view text) { return Transform(text, Fold); }

// The needle must already have gone through FoldCase; only the text is folded here.
bool ContainsFolded(std::string_view text, std::string_view needleFolded) {
  if (needleFolded.empty()) return true;
  return FoldCase(text).find(needleFolded) != std::string::npos;
}

}  // namespace vcl::utf8

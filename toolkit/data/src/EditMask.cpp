/*
 * Compiles an edit mask into a list of positions, each either an input slot or a fixed literal,
 * and uses that list to lay a raw value out for display and to take it back out of the displayed
 * text. The constructor does all the parsing; Format and Strip then walk the positions and the
 * text side by side, one UTF-8 character at a time. They share the save-literals flag and the
 * blank character, so a value must be stripped with the same mask that formatted it.
 */
#include "toolkit/data/EditMask.h"

#include "Utf8.h"
#include "toolkit/data/Format.h"

namespace vcl {

TEditMask::TEditMask(std::string_view editMask) {
  // The mask runs to the first ';' that is not escaped; then the save-literals flag and the blank.
  std::size_t end = 0;
  // Skipping the character after a backslash can push end beyond the text when the backslash comes
  // last, which is why the substr below is clamped.
  for (; end < editMask.size(); ++end) {
    if (editMask[end] == '\\') {
      ++end;
    } else if (editMask[end] == ';') {
      break;
    }
  }
  const std::string_view mask = editMask.substr(0, std::min(end, editMask.size()));
  if (end < editMask.size()) {
    std::string_view rest = editMask.substr(end + 1);
    const std::size_t semi = rest.find(';');
    const std::string_view flag = rest.substr(0, semi);
    // In "00/00;0;_" the flag is "0" and the blank is "_". A missing or empty part leaves the
    // member at its default.
    if (!flag.empty()) saveLiterals_ = flag[0] != '0';
    if (semi != std::string_view::npos && semi + 1 < rest.size()) {
      std::size_t i = semi + 1;
      blank_ = std::string(utf8::NextChar(rest, i));
    }
  }
  Case caseMode = Case::Keep;
  for (std::size_t i = 0; i < mask.size();) {
    const char c = mask[i];
    if (c == '>') {
      ++i;
      if (i < mask.size() && mask[i] == '<') {
        ++i;
        caseMode = Case::Keep;
      } else {
        caseMode = Case::Upper;
      }
      continue;
    }
    if (c == '<') {
      ++i;
      caseMode = Case::Lower;
      continue;
    }
    if (c == '!') {
      ++i;
      continue;
    }
    // The position takes the case mode in force at this point, so a case sign affects only what
    // follows it.
    Position pos;
    pos.CaseMode = caseMode;
    switch (c) {
      case '0':
      case '9':
      case '#':
      case 'L':
      case 'l':
      case 'A':
      case 'a':
      case 'C':
      case 'c':
        pos.Input = true;
        pos.Kind = c;
        // Only recorded here: neither Format nor Strip checks for required positions.
        pos.Required = c == '0' || c == 'L' || c == 'A' || c == 'C';
        ++i;
        break;
      case '_':
        pos.Literal = " ";
        ++i;
        break;
      case '\\':
        ++i;
        // A backslash at the very end has nothing to escape and adds no position.
        if (i >= mask.size()) continue;
        pos.Literal = std::string(utf8::NextChar(mask, i));
        break;
      default:
        pos.Literal = std::string(utf8::NextChar(mask, i));
        break;
    }
    positions_.push_back(std::move(pos));
  }
}

std::size_t TEditMask::InputCount() const {
  std::size_t n = 0;
  for (const Position& p : positions_) n += p.Input;
  return n;
}

// Judges by the first byte alone, which is enough because every byte of a multi-byte UTF-8
// character is 0x80 or above.
bool TEditMask::Accepts(const Position& position, std::string_view ch) const {
  if (!position.Input || ch.empty()) return false;
  const unsigned char c = static_cast<unsigned char>(ch[0]);
  const bool digit = c >= '0' && c <= '9';
  // Any non-ASCII character is taken as a letter: the accented letters of Portuguese are.
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
  switch (position.Kind) {
    case '0':
    case '9':
      return digit;
    case '#':
      return digit || c == '+' || c == '-';
    case 'L':
    case 'l':
      return letter;
    case 'A':
    case 'a':
      return letter || digit;
    default:
      return true;
  }
}

std::string TEditMask::ApplyCase(const Position& position, std::string_view ch) {
  switch (position.CaseMode) {
    case Case::Upper:
      return UpperCase(ch);
    case Case::Lower:
      return LowerCase(ch);
    default:
      return std::string(ch);
  }
}

// With mask "00/00", the value "1234" gives "12/34". Slots left without a character show the
// blank, and characters beyond the last slot are dropped. Accepts is not consulted, so the value
// is laid out unchecked.
std::string TEditMask::Format(std::string_view value) const {
  if (positions_.empty()) return std::string(value);
  std::string out;
  std::size_t i = 0;
  for (const Position& p : positions_) {
    if (p.Input) {
      out += i < value.size() ? ApplyCase(p, utf8::NextChar(value, i)) : blank_;
    } else {
      if (saveLiterals_ && i < value.size()) {
        // Looks ahead on a copy of the index: a saved literal is skipped if present, otherwise the
        // character is kept for the next slot.
        std::size_t j = i;
        if (utf8::NextChar(value, j) == p.Literal) i = j;
      }
      out += p.Literal;
    }
  }
  return out;
}

std::string TEditMask::Strip(std::string_view shown) const {
  if (positions_.empty()) return std::string(shown);
  std::string out;
  std::size_t i = 0;
  for (const Position& p : positions_) {
    if (i >= shown.size()) break;
    const std::string_view ch = utf8::NextChar(shown, i);
    if (p.Input) {
      // An unfilled slot becomes a space so that later characters keep their places: with
      // "000-000" and blank "_", "12_-4__" strips to "12 4", or "12 -4" when literals are saved.
      // Trailing spaces are then cut.
      out += ch == blank_ ? std::string_view(" ") : ch;
    } else if (saveLiterals_) {
      out += p.Literal;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string FormatMaskText(std::string_view editMask, std::string_view value) {
  if (editMask.empty()) return std::string(value);
  return TEditMask(editMask).Format(value);
}

}  // namespace vcl

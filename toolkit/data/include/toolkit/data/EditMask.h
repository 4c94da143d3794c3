#pragma once
// Edit masks, shared by fields and masked edits: "<mask>;<save literals>;<blank>", e.g. ">aaaa;0; ",
// "!00:00;0; ", "999.999.999-99;0;_".
//
// Mask characters: 0 digit (required), 9 digit, # digit or sign, L letter (required), l letter,
// A letter or digit (required), a letter or digit, C any character (required), c any character;
// > upper case from here on, < lower case, <> no case change; \ makes the next character a literal;
// ! is a marker for how blanks are trimmed and takes no position; "_" is a blank literal; every other
// character is a literal. The second part, "0" or "1", says whether the edited value keeps the literals
// (default 1); the third part is the character shown in unfilled positions (default "_").

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TEditMask {
 public:
  enum class Case { Keep, Upper, Lower };
  struct Position {
    bool Input = false;     // an input position (else a literal)
    char Kind = 0;          // for input positions: one of 0 9 # L l A a C c
    bool Required = false;  // 0 L A C
    Case CaseMode = Case::Keep;
    std::string Literal;  // for literal positions: the UTF-8 character shown
  };

  TEditMask() = default;
  explicit TEditMask(std::string_view editMask);

  bool Empty() const { return positions_.empty(); }
  const std::vector<Position>& Positions() const { return positions_; }
  bool SaveLiterals() const { return saveLiterals_; }
  const std::string& Blank() const { return blank_; }
  std::size_t InputCount() const;

  // Whether a (UTF-8) character is accepted at an input position, and the character as stored there
  // (case applied).
  bool Accepts(const Position& position, std::string_view character) const;
  static std::string ApplyCase(const Position& position, std::string_view character);

  // The value shown through the mask: the value's characters fill the input positions from left to
  // right (when the mask saves literals, a value character equal to the literal at a literal position is
  // taken as that literal), the literals are inserted between them, and unfilled positions show the
  // blank character. Characters beyond the last position are dropped.
  std::string Format(std::string_view value) const;
  // The value held for a text shown through the mask: the input characters (and the literals when the
  // mask saves them), with trailing blanks removed.
  std::string Strip(std::string_view shown) const;

 private:
  std::vector<Position> positions_;
  bool saveLiterals_ = true;
  std::string blank_ = "_";
};

// FormatMaskText(">aaaa;0; ", "abc") gives "ABC "; FormatMaskText("999.999.999-99;0;_", "12345678901")
// gives "123.456.789-01". An empty mask returns the value unchanged.
std::string FormatMaskText(std::string_view editMask, std::string_view value);

}  // namespace vcl

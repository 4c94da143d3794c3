/*
 * Edits a right-aligned number whose text is its only store: GetNumber parses it, and SetNumber
 * rounds and formats it back. Changing the decimals or the format, or leaving the field, rewrites
 * the text that way, while a blank field stays blank. Digits lost to a smaller decimal count
 * therefore do not return when it grows.
 */
#include "house/TNumberEdit.h"

#include "house/RoundDec.h"
#include "house/Texts.h"
#include "toolkit/data/Format.h"

namespace house {

TNumberEdit::TNumberEdit(vcl::TComponent* AOwner) : vcl::TCustomEdit(AOwner) {
  Alignment = vcl::TAlignment::taRightJustify;
}

std::string TNumberEdit::Pattern() const {
  if (!format_.empty()) return format_;
  std::string p = "#,##0";
  // Two decimals give "#,##0.00" and none gives "#,##0"; an explicit display format replaces both.
  if (decimals_ > 0) p += "." + std::string(static_cast<std::size_t>(decimals_), '0');
  return p;
}

double TNumberEdit::GetNumber() const {
  double v = 0;
  if (EmptyString(Text()) || !vcl::TryStrToFloat(Text(), v)) return 0;
  return v;
}

void TNumberEdit::SetNumber(double value) { SetText(vcl::FormatFloat(Pattern(), RoundDec(decimals_, value))); }

void TNumberEdit::SetDecimals(int decimals) {
  decimals_ = decimals < 0 ? 0 : decimals;
  if (!EmptyString(Text())) SetNumber(GetNumber());
}

void TNumberEdit::SetDisplayFormat(const std::string& format) {
  format_ = format;
  if (!EmptyString(Text())) SetNumber(GetNumber());
}

void TNumberEdit::DoExit() {
  if (!EmptyString(Text())) SetNumber(GetNumber());
  vcl::TCustomEdit::DoExit();
}

bool TNumberEdit::AcceptChar(char32_t& ch, int position) {
  if (ch >= U'0' && ch <= U'9') return vcl::TCustomEdit::AcceptChar(ch, position);
  // Changed through the reference, so the tests below and the base class see a comma.
  if (ch == U'.') ch = U',';  // the keypad's decimal key
  if (ch == U',')
    return decimals_ > 0 && Text().find(',') == std::string::npos && vcl::TCustomEdit::AcceptChar(ch, position);
  if (ch == U'-')
    return position == 0 && Text().find('-') == std::string::npos && vcl::TCustomEdit::AcceptChar(ch, position);
  return false;
}

}  // namespace house

#pragma once
// Number and text formatting with Brazilian conventions: "," is the decimal separator and "." groups
// thousands, so FormatFloat("#,##0.00", 1234.5) gives "1.234,50".

#include <string>
#include <string_view>

namespace vcl {

constexpr char DecimalSeparator = ',';
constexpr char ThousandSeparator = '.';

// Patterns as the display formats write them: "0" a digit always shown, "#" a digit shown when
// significant, "." the place of the decimal separator, "," anywhere in the integer part turns on
// thousands grouping, "E+00" scientific notation; quoted text and other characters are copied. Up to
// three sections "positive;negative;zero". An empty pattern gives FloatToStr.
std::string FormatFloat(std::string_view pattern, double value);

// The shortest text that reads back as the same double (at most 15 significant digits), with ",":
// 1234.5 gives "1234,5", 3 gives "3".
std::string FloatToStr(double value);

// Reads "1234,5", "1.234,50", "-3", " 7 " (blanks around are ignored); EConvertError otherwise.
double StrToFloat(std::string_view text);
bool TryStrToFloat(std::string_view text, double& result);

// Whole UTF-8 characters: the number of code points, and the text cut to at most n code points.
std::size_t Utf8Length(std::string_view text);
std::string Utf8Left(std::string_view text, std::size_t n);
// Upper and lower case of the Latin letters (ASCII, Latin-1, Latin Extended-A), as utf8::UpperCase and
// utf8::LowerCase give them (toolkit/data/CaseFold.h).
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// A text quoted for a filter expression: QuotedStr("D'Ávila") gives 'D''Ávila'.
std::string QuotedStr(std::string_view text);

}  // namespace vcl

#pragma once
// UTF-8 helpers of the toolkit's own sources.

#include <string>
#include <string_view>

namespace vcl::text {

bool EqualsNoCase(std::string_view a, std::string_view b);  // ASCII letters only
std::u32string Decode(std::string_view utf8);               // invalid bytes become U+FFFD
std::string Encode(std::u32string_view text);
std::string Encode(char32_t ch);
// Upper and lower case of Latin letters, accented ones included (the Latin-1 range).
char32_t Upper(char32_t ch);
char32_t Lower(char32_t ch);
bool IsLetter(char32_t ch);
bool IsDigit(char32_t ch);

}  // namespace vcl::text

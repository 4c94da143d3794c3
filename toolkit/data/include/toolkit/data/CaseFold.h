#pragma once
// Letter case of UTF-8 text, the one rule for every comparison "without regard to case" in the system:
// the client's locate and searches, and the server's text criteria, fold alike, so a budget the server
// lists by a name is the one the screen finds by it.
//
// The letters covered are those of Portuguese and its neighbours: ASCII, Latin-1 and Latin Extended-A
// (À..þ, Ā..ž, Ÿ). Other characters, and bytes that are not valid UTF-8, stay as they are.

#include <string>
#include <string_view>

namespace vcl::utf8 {

// The upper and lower case of one character (code point); the character itself when it has none.
char32_t ToUpper(char32_t c);
char32_t ToLower(char32_t c);
// The form two characters share when they differ only in case: the lower case of the upper case, so
// that "ı" and "i", "ſ" and "s", "İ" and "i" meet.
char32_t Fold(char32_t c);

std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
std::string FoldCase(std::string_view text);

// Whether `needleFolded` (already folded) occurs in the text, without regard to case.
bool ContainsFolded(std::string_view text, std::string_view needleFolded);

}  // namespace vcl::utf8

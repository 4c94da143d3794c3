#pragma once
// The few UTF-8 operations the server needs: field sizes count characters, and the text filters match
// without regard to case, accented letters included.
#include <cstddef>
#include <string>
#include <string_view>

namespace oreserver::text {

// The first `chars` characters of the text (whole code points; a broken sequence counts byte by byte).
std::string_view firstChars(std::string_view utf8, std::size_t chars);

// Lower case for the Latin letters of Portuguese and its neighbours (ASCII, Latin-1, Latin Extended-A);
// other characters stay as they are.
std::string foldCase(std::string_view utf8);

// Whether `needleFolded` (already folded) occurs in the text, without regard to case.
bool containsFolded(std::string_view utf8, std::string_view needleFolded);

}  // namespace oreserver::text

#pragma once
// Notes are kept as rich text, as the budget editors write them.
#include <string>
#include <string_view>

namespace oreadmin {

// A plain RTF document holding the UTF-8 text; line breaks become paragraphs.
std::string rtfDocument(std::string_view utf8);

}  // namespace oreadmin

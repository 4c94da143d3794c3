#pragma once
// Notes are kept as rich text, as the budget editors write them.
#include <string>
#include <string_view>

namespace oreadmin {

// An RTF document holding the UTF-8 text; line breaks become paragraphs. A heading, when given, stands
// above the text in bold dark red.
std::string rtfDocument(std::string_view utf8, std::string_view heading = {});

}  // namespace oreadmin

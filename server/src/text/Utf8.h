#pragma once
// Field sizes count characters: texts are cut by whole characters. (Matching without regard to case is
// the toolkit's, vcl::utf8::FoldCase, shared with the client.)
#include <cstddef>
#include <string>
#include <string_view>

namespace oreserver::text {

// The first `chars` characters of the text (whole code points; a broken sequence counts byte by byte).
std::string_view firstChars(std::string_view utf8, std::size_t chars);

}  // namespace oreserver::text

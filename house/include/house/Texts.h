#pragma once
// Small text services every screen uses on codes typed into edits.
#include <string>
#include <string_view>

namespace house {

// True when the text carries no value: empty, or only blanks as a masked edit leaves an untouched field.
bool EmptyString(std::string_view text);

// A code brought to the width of its column: surrounding blanks dropped, then zeros on the left up to
// `width` characters (counted as characters, not bytes). An empty or blank text stays empty, so an
// untyped code is never mistaken for code "0000"; a text already as wide or wider is returned as it is.
std::string Ajusta(std::string_view text, int width);

}  // namespace house

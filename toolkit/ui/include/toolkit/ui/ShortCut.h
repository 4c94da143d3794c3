#pragma once
// Keyboard shortcuts of menu items: a key code combined with Shift, Ctrl and Alt bits, written as
// "Ctrl+L", "Shift+F9", "Ctrl+Alt+Del".

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/ui/Types.h"

namespace vcl {

using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

constexpr TShortCut ShortCut(WORD key, TShiftState shift) {
  return TShortCut((key & 0xFF) | (Has(shift, ssShift) ? scShift : 0) | (Has(shift, ssCtrl) ? scCtrl : 0) |
                   (Has(shift, ssAlt) ? scAlt : 0));
}
constexpr WORD ShortCutKey(TShortCut sc) { return WORD(sc & 0xFF); }
constexpr TShiftState ShortCutShift(TShortCut sc) {
  return ((sc & scShift) ? ssShift : 0u) | ((sc & scCtrl) ? ssCtrl : 0u) | ((sc & scAlt) ? ssAlt : 0u);
}

std::string ShortCutToText(TShortCut sc);
// scNone for a text that names no shortcut.
TShortCut TextToShortCut(std::string_view text);

// The accelerator of a caption: the character after a single '&' ("Fi&ltrar" gives 'L'), upper case;
// 0 when there is none. "&&" is a literal ampersand.
char32_t Accelerator(std::string_view caption);
// The caption without its accelerator marks.
std::string StripHotkey(std::string_view caption);

}  // namespace vcl

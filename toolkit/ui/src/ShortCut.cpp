/*
 * Converts shortcuts between a key code combined with modifier bits and text such as "Ctrl+F5",
 * and reads the ampersand marks in captions. One key table serves both directions, so a name that
 * is written can be read back. The caption functions share the rule that "&&" stands for a plain
 * ampersand, while a single one marks the character after it.
 */
#include "toolkit/ui/ShortCut.h"

#include <utility>

#include "Text.h"

namespace vcl {

namespace {

const std::pair<WORD, const char*> kKeyNames[] = {
    {VK_BACK, "BkSp"},  {VK_TAB, "Tab"},     {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},   {VK_END, "End"},      {VK_HOME, "Home"},  {VK_LEFT, "Left"},
    {VK_UP, "Up"},      {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},    {VK_INSERT, "Ins"}, {VK_DELETE, "Del"},
    {VK_F1, "F1"},      {VK_F2, "F2"},       {VK_F3, "F3"},        {VK_F4, "F4"},      {VK_F5, "F5"},
    {VK_F6, "F6"},      {VK_F7, "F7"},       {VK_F8, "F8"},        {VK_F9, "F9"},      {VK_F10, "F10"},
    {VK_F11, "F11"},    {VK_F12, "F12"},
};

std::string KeyName(WORD key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, char(key));
  for (const auto& [k, name] : kKeyNames)
    if (k == key) return name;
  return {};
}

WORD KeyOfName(std::string_view name) {
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return WORD(c);
  }
  for (const auto& [k, n] : kKeyNames)
    if (text::EqualsNoCase(n, name)) return k;
  return 0;
}

}  // namespace

std::string ShortCutToText(TShortCut sc) {
  const std::string key = KeyName(ShortCutKey(sc));
  if (key.empty()) return {};
  std::string out;
  if (sc & scShift) out += "Shift+";
  if (sc & scCtrl) out += "Ctrl+";
  if (sc & scAlt) out += "Alt+";
  return out + key;
}

// For "ctrl+shift+a" the loop strips two modifiers into mods and leaves "a", which KeyOfName turns
// into 'A'. Modifiers may come in any order and letter case; an unknown one makes the whole text
// scNone.
TShortCut TextToShortCut(std::string_view s) {
  TShortCut mods = 0;
  for (;;) {
    const auto plus = s.find('+');
    // A plus sign at the very end is not a separator, so the key name is never cut down to
    // nothing.
    if (plus == std::string_view::npos || plus + 1 == s.size()) break;
    const std::string_view part = s.substr(0, plus);
    if (text::EqualsNoCase(part, "Shift"))
      mods |= scShift;
    else if (text::EqualsNoCase(part, "Ctrl"))
      mods |= scCtrl;
    else if (text::EqualsNoCase(part, "Alt"))
      mods |= scAlt;
    else
      return scNone;
    s.remove_prefix(plus + 1);
  }
  const WORD key = KeyOfName(s);
  return key == 0 ? scNone : TShortCut(key | mods);
}

char32_t Accelerator(std::string_view caption) {
  const std::u32string s = text::Decode(caption);
  // The loop stops before the last character, so an ampersand at the end marks nothing.
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != U'&') continue;
    if (s[i + 1] == U'&') {
      ++i;
      continue;
    }
    return text::Upper(s[i + 1]);
  }
  return 0;
}

// "Save && &Exit" becomes "Save & Exit", and a lone ampersand at the end is dropped.
std::string StripHotkey(std::string_view caption) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out.push_back('&');
        ++i;
      }
      continue;
    }
    out.push_back(caption[i]);
  }
  return out;
}

}  // namespace vcl

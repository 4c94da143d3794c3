/*
 * Stores a multi-line edit's content as the one newline-separated text of TCustomEdit and converts
 * between that string and a list of lines.
 */
#include "toolkit/ui/TMemo.h"

namespace vcl {

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner) {
  SetBounds(0, 0, 185, 89);
  AutoSelect = false;
}

// Empty text gives no lines at all, while a trailing newline gives a final empty one: "a\n" yields
// "a" and "".
std::vector<std::string> TMemo::Lines() const {
  std::vector<std::string> lines;
  const std::string& text = Text();
  if (text.empty()) return lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

void TMemo::SetLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += '\n';
    text += lines[i];
  }
  SetText(text);
}

void TMemo::AddLine(const std::string& line) { SetText(Text().empty() ? line : Text() + "\n" + line); }

void TMemo::KeyDownDefault(WORD& key, TShiftState shift) {
  if (key == VK_RETURN && WantReturns) {
    // Zeroing the key marks it handled; the line break then goes through KeyPress like a typed
    // character.
    key = 0;
    KeyPress(U'\n');
    return;
  }
  TCustomEdit::KeyDownDefault(key, shift);
}

}  // namespace vcl

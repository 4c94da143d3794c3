/*
 * Implements text editing: selection, caret, clipboard and keys. Positions count decoded
 * characters, not bytes, and the shown text may hold literals that the stored text lacks, so
 * ShownPosition translates between them. Typed and pasted characters pass through TypeChar, which
 * checks them, then ReplaceSelection, which edits the text, then ChangeText, which stores it and
 * raises OnChange. selStart_ is the left end of the selection, and caretAtStart_ tells at which
 * end the caret stands.
 */
#include "toolkit/ui/TCustomEdit.h"

#include <algorithm>

#include "System.h"
#include "Text.h"

namespace vcl {

namespace {

std::u32string ApplyCase(std::u32string s, TEditCharCase charCase) {
  if (charCase == TEditCharCase::ecUpperCase)
    for (char32_t& c : s) c = text::Upper(c);
  else if (charCase == TEditCharCase::ecLowerCase)
    for (char32_t& c : s) c = text::Lower(c);
  return s;
}

}  // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
  SetColor(clWindow);
}

int TCustomEdit::Length() const { return int(text::Decode(Text()).size()); }

void TCustomEdit::SetText(const std::string& value) {
  ChangeText(text::Encode(ApplyCase(text::Decode(value), charCase_)));
}

// Letter case is not applied here, so callers pass text that is already converted. Equal text
// returns early and raises no OnChange.
void TCustomEdit::ChangeText(const std::string& value) {
  if (value == Text()) return;
  StoreText(value);
  // A caret past the new text's end goes to its end (a masked edit's blanks after it included).
  const int limit = CaretLimit();
  selStart_ = std::min(selStart_, std::min(limit, EndPosition()));
  selLength_ = std::min(selLength_, limit - selStart_);
  TControl::Changed(TChange::Text);
  Change();
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

// Limits typing and pasting only: TypeChar checks it, while SetText does not. A value of 0 means
// no limit, and negative values become 0.
void TCustomEdit::SetMaxLength(int length) { maxLength_ = std::max(0, length); }

void TCustomEdit::SetCharCase(TEditCharCase charCase) {
  if (charCase == charCase_) return;
  charCase_ = charCase;
  SetText(Text());
}

void TCustomEdit::SetReadOnly(bool readOnly) {
  if (readOnly == readOnly_) return;
  readOnly_ = readOnly;
  TControl::Changed(TChange::State);
}

void TCustomEdit::SetSelStart(int start) {
  selStart_ = std::clamp(start, 0, CaretLimit());
  selLength_ = 0;
  caretAtStart_ = false;
  TControl::Changed(TChange::State);
}

void TCustomEdit::SetSelLength(int length) {
  selLength_ = std::clamp(length, 0, CaretLimit() - selStart_);
  caretAtStart_ = false;
  TControl::Changed(TChange::State);
}

// The anchor may lie on either side of the caret: Select(5, 2) on a long enough text gives start
// 2, length 3 and the caret at the start, so that extending with Shift goes on from the caret.
void TCustomEdit::Select(int anchor, int caret) {
  const int limit = CaretLimit();
  anchor = std::clamp(anchor, 0, limit);
  caret = std::clamp(caret, 0, limit);
  selStart_ = std::min(anchor, caret);
  selLength_ = std::abs(caret - anchor);
  caretAtStart_ = caret < anchor;
  TControl::Changed(TChange::State);
}

void TCustomEdit::SelectAll() { Select(0, CaretLimit()); }

// A position just behind a word counts as part of it: in "ab cd", position 2 is the space, so the
// search steps back to 1 and selects 0 to 2. With no word on either side, everything is selected.
void TCustomEdit::SelectWordAt(int position) {
  const std::u32string s = text::Decode(Text());
  const int n = int(s.size());
  position = std::clamp(position, 0, n);
  auto inWord = [&](int i) { return i >= 0 && i < n && s[std::size_t(i)] != U' '; };
  int from = position;
  int to = position;
  if (!inWord(position) && inWord(position - 1)) --from, --to;
  if (!inWord(from)) {
    SelectAll();
    return;
  }
  while (inWord(from - 1)) --from;
  while (inWord(to)) ++to;
  Select(from, to);
}

int TCustomEdit::PositionAtShown(int shown) const {
  const int limit = CaretLimit();
  const int end = std::min(limit, EndPosition());
  for (int p = 0; p <= end; ++p)
    if (ShownPosition(p) >= shown) return p;
  return end;
}

// If text positions 0 to 3 are shown at 0, 1, 3 and 4, selecting the first two characters gives 0
// to 2. Using ShownPosition(2) as the end would give 3 and take in the literal.
void TCustomEdit::ShownSelection(int& from, int& to) const {
  from = ShownPosition(selStart_);
  // The selection ends after its last character, not at the next position (a literal between them
  // is not selected).
  to = selLength_ == 0 ? from : ShownPosition(selStart_ + selLength_ - 1) + 1;
}

std::string TCustomEdit::SelText() const {
  const std::u32string s = text::Decode(ShownText());
  int from = 0;
  int to = 0;
  ShownSelection(from, to);
  const std::size_t a = std::min(std::size_t(from), s.size());
  const std::size_t b = std::min(std::size_t(to), s.size());
  return text::Encode(s.substr(a, b - a));
}

void TCustomEdit::CopyToClipboard() const {
  if (PasswordChar || selLength_ == 0) return;
  if (TWindowSystem* ws = detail::System()) ws->SetClipboardText(SelText());
}

void TCustomEdit::CutToClipboard() {
  // These checks must come before the copy, which gives up silently: otherwise text that never
  // reached the clipboard would still be deleted.
  if (readOnly_ || PasswordChar || selLength_ == 0) return;
  CopyToClipboard();
  DeleteSelection();
}

void TCustomEdit::PasteFromClipboard() {
  TWindowSystem* ws = detail::System();
  if (readOnly_ || !ws) return;
  // The first character taken replaces the selection, as typing does.
  bool typed = false;
  for (char32_t ch : text::Decode(ws->ClipboardText()))
    if (ch >= 32 && TypeChar(ch)) typed = true;
  // When no character was accepted, the selection has not been replaced yet and is removed here.
  if (!typed) DeleteSelection();
}

void TCustomEdit::PlaceCaretAtEnd() { SetSelStart(EndPosition()); }

void TCustomEdit::DoEnter() {
  if (AutoSelect) SelectAll();
  TWinControl::DoEnter();
}

bool TCustomEdit::AcceptChar(char32_t&, int) { return true; }

// With "abcd", start 1 and length 2, inserting "X" gives "aXd" and caret 2. The caret is set
// before ChangeText, so that an OnChange handler already sees it behind the new text.
void TCustomEdit::ReplaceSelection(const std::u32string& with) {
  std::u32string s = text::Decode(Text());
  const std::size_t start = std::min(std::size_t(selStart_), s.size());
  s.replace(start, std::min(std::size_t(selLength_), s.size() - start), with);
  const int caret = int(start + with.size());
  selLength_ = 0;
  selStart_ = caret;
  caretAtStart_ = false;
  ChangeText(text::Encode(s));
  // ChangeText may have moved the caret, and a handler may have changed the text, so the caret is
  // set again within the present length.
  selStart_ = std::min(caret, Length());
}

void TCustomEdit::DeleteSelection() {
  if (selLength_ > 0) ReplaceSelection({});
}

bool TCustomEdit::TypeChar(char32_t ch) {
  ch = ApplyCase(std::u32string(1, ch), charCase_)[0];
  if (!AcceptChar(ch, selStart_)) return false;
  // Selected characters are about to go and do not count: with 5 characters and a limit of 5, a
  // selection of 2 gives 5 - 2 + 1 = 4 and is accepted, while no selection gives 6 and is refused.
  if (maxLength_ > 0 && Length() - selLength_ + 1 > maxLength_) return false;
  ReplaceSelection(std::u32string(1, ch));
  return true;
}

void TCustomEdit::KeyPress(char32_t ch) {
  if (readOnly_) return;
  if (ch < 32 && !(ch == U'\n' && WantsReturn())) return;
  TypeChar(ch);
}

void TCustomEdit::KeyDownDefault(WORD& key, TShiftState shift) {
  // AltGr arrives as Ctrl together with Alt, so a key pressed with both must not be taken for a
  // Ctrl command.
  const bool ctrl = Has(shift, ssCtrl) && !Has(shift, ssAlt);
  const bool extend = Has(shift, ssShift);
  // The caret moves; with Shift the anchor stays and the selection follows the caret.
  auto moveTo = [&](int caret) {
    if (extend)
      Select(Anchor(), caret);
    else
      SetSelStart(caret);
  };
  const bool alt = Has(shift, ssAlt) && !Has(shift, ssCtrl);
  if (HasDropDown() && ((key == VK_F4 && shift == 0) || (key == VK_DOWN && alt))) {
    key = 0;
    DropDown();
    return;
  }
  switch (key) {
    case 'A':
      if (!ctrl) return;
      SelectAll();
      break;
    case 'C':
      if (!ctrl) return;
      CopyToClipboard();
      break;
    case 'X':
      if (!ctrl) return;
      CutToClipboard();
      break;
    case 'V':
      if (!ctrl) return;
      PasteFromClipboard();
      break;
    case VK_INSERT:
      if (ctrl)
        CopyToClipboard();
      else if (extend)
        PasteFromClipboard();
      else
        return;
      break;
    case VK_BACK:
      if (readOnly_) return;
      if (selLength_ == 0 && selStart_ > 0) Select(selStart_, selStart_ - 1);
      DeleteSelection();
      break;
    case VK_DELETE:
      if (extend && !ctrl) {
        CutToClipboard();
        break;
      }
      if (readOnly_) return;
      if (selLength_ == 0 && selStart_ < CaretLimit()) Select(selStart_, selStart_ + 1);
      DeleteSelection();
      break;
    case VK_HOME:
      moveTo(0);
      break;
    case VK_END:
      moveTo(EndPosition());
      break;
    // Without Shift, a selection collapses to the edge in the direction of the arrow: with start 2
    // and length 3, Left goes to 2 and Right to 5.
    case VK_LEFT:
      if (extend)
        moveTo(Caret() - 1);
      else
        SetSelStart(selLength_ > 0 ? selStart_ : selStart_ - 1);
      break;
    case VK_RIGHT:
      if (extend)
        moveTo(Caret() + 1);
      else
        SetSelStart(selLength_ > 0 ? selStart_ + selLength_ : selStart_ + 1);
      break;
    default:
      return;
  }
  // Clearing the key marks it as handled; the branches that return earlier leave it for others to
  // process.
  key = 0;
}

}  // namespace vcl

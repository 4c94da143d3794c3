#include "toolkit/ui/TCustomEdit.h"

#include <algorithm>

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

void TCustomEdit::ChangeText(const std::string& value) {
    if (value == Text()) return;
    StoreText(value);
    const int length = Length();
    selStart_ = std::min(selStart_, length);
    selLength_ = std::min(selLength_, length - selStart_);
    TControl::Changed(TChange::Text);
    Change();
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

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
    selStart_ = std::clamp(start, 0, Length());
    selLength_ = 0;
    TControl::Changed(TChange::State);
}

void TCustomEdit::SetSelLength(int length) {
    selLength_ = std::clamp(length, 0, Length() - selStart_);
    TControl::Changed(TChange::State);
}

void TCustomEdit::SelectAll() {
    selStart_ = 0;
    selLength_ = Length();
    TControl::Changed(TChange::State);
}

std::string TCustomEdit::SelText() const {
    const std::u32string s = text::Decode(Text());
    return text::Encode(s.substr(std::size_t(selStart_), std::size_t(selLength_)));
}

void TCustomEdit::PlaceCaretAtEnd() {
    selStart_ = Length();
    selLength_ = 0;
    TControl::Changed(TChange::State);
}

void TCustomEdit::DoEnter() {
    if (AutoSelect) SelectAll();
    TWinControl::DoEnter();
}

bool TCustomEdit::AcceptChar(char32_t&, int) { return true; }

void TCustomEdit::ReplaceSelection(const std::u32string& with) {
    std::u32string s = text::Decode(Text());
    const std::size_t start = std::min(std::size_t(selStart_), s.size());
    s.replace(start, std::min(std::size_t(selLength_), s.size() - start), with);
    const int caret = int(start + with.size());
    selLength_ = 0;
    selStart_ = caret;
    ChangeText(text::Encode(s));
    selStart_ = std::min(caret, Length());
}

void TCustomEdit::KeyPress(char32_t ch) {
    if (readOnly_) return;
    if (ch < 32 && !(ch == U'\n' && WantsReturn())) return;
    ch = ApplyCase(std::u32string(1, ch), charCase_)[0];
    if (!AcceptChar(ch, selStart_)) return;
    if (maxLength_ > 0 && Length() - selLength_ + 1 > maxLength_) return;
    ReplaceSelection(std::u32string(1, ch));
}

void TCustomEdit::KeyDownDefault(WORD& key, TShiftState) {
    const int length = Length();
    switch (key) {
        case VK_BACK:
            if (readOnly_) return;
            if (selLength_ == 0 && selStart_ > 0) {
                --selStart_;
                selLength_ = 1;
            }
            if (selLength_ > 0) ReplaceSelection({});
            break;
        case VK_DELETE:
            if (readOnly_) return;
            if (selLength_ == 0 && selStart_ < length) selLength_ = 1;
            if (selLength_ > 0) ReplaceSelection({});
            break;
        case VK_HOME: SetSelStart(0); break;
        case VK_END: SetSelStart(length); break;
        case VK_LEFT: SetSelStart(selLength_ > 0 ? selStart_ : selStart_ - 1); break;
        case VK_RIGHT: SetSelStart(selLength_ > 0 ? selStart_ + selLength_ : selStart_ + 1); break;
        default: return;
    }
    key = 0;
}

}  // namespace vcl

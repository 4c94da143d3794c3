#include "toolkit/ui/TMaskEdit.h"

#include <algorithm>
#include <vector>

#include "Text.h"
#include "toolkit/data/EditMask.h"

namespace vcl {

// The edit mask seen as input positions: the text held is kept as one slot per input position.
struct TMaskEdit::Mask {
  TEditMask mask;
  std::vector<int> inputs;  // indexes of the input positions among all positions
  bool saveLiterals;
  char32_t blank;

  explicit Mask(const std::string& text) : mask(text), saveLiterals(mask.SaveLiterals()) {
    const std::u32string b = text::Decode(mask.Blank());
    blank = b.empty() ? U' ' : b[0];
    for (std::size_t i = 0; i < mask.Positions().size(); ++i)
      if (mask.Positions()[i].Input) inputs.push_back(int(i));
  }

  const TEditMask::Position& Input(std::size_t slot) const { return mask.Positions()[std::size_t(inputs[slot])]; }

  static char32_t LiteralOf(const TEditMask::Position& p) {
    const std::u32string s = text::Decode(p.Literal);
    return s.empty() ? U' ' : s[0];
  }

  // Applies the position's case to the character and says whether it goes there.
  bool Fits(std::size_t slot, char32_t& c) const {
    const TEditMask::Position& p = Input(slot);
    const std::string ch = text::Encode(c);
    const std::u32string cased = text::Decode(TEditMask::ApplyCase(p, ch));
    if (!cased.empty()) c = cased[0];
    return mask.Accepts(p, ch);
  }

  using Slots = std::u32string;  // one entry per input position; 0 = not filled

  // The program's value of the slots: the filled characters (and literals when saved), without the
  // unfilled positions at the end.
  std::string ValueOf(const Slots& slots) const {
    int last = -1;
    for (int i = 0; i < int(slots.size()); ++i)
      if (slots[std::size_t(i)]) last = i;
    std::u32string out;
    if (saveLiterals) {
      const int end = last < 0 ? 0 : inputs[std::size_t(last)] + 1;
      std::size_t slot = 0;
      for (int i = 0; i < end; ++i) {
        const TEditMask::Position& p = mask.Positions()[std::size_t(i)];
        if (!p.Input) {
          out.push_back(LiteralOf(p));
        } else {
          out.push_back(slots[slot] ? slots[slot] : blank);
          ++slot;
        }
      }
    } else {
      for (int i = 0; i <= last; ++i) out.push_back(slots[std::size_t(i)] ? slots[std::size_t(i)] : blank);
    }
    return text::Encode(out);
  }

  // The slots of a value in the form ValueOf gives.
  Slots SlotsOf(const std::u32string& value) const {
    Slots slots(inputs.size(), 0);
    std::size_t next = 0;
    std::size_t slot = 0;
    for (const TEditMask::Position& p : mask.Positions()) {
      if (slot >= slots.size() || next >= value.size()) break;
      if (!p.Input) {
        if (saveLiterals && value[next] == LiteralOf(p)) ++next;
        continue;
      }
      const char32_t c = value[next++];
      slots[slot++] = c == blank ? 0 : c;
    }
    return slots;
  }
};

TMaskEdit::TMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

TMaskEdit::~TMaskEdit() { delete mask_; }

void TMaskEdit::SetEditMask(const std::string& mask) {
  const std::string current = Text();
  delete mask_;
  mask_ = nullptr;
  editMask_ = mask;
  if (!mask.empty()) mask_ = new Mask(mask);
  StoreText("");
  SetText(current);
  TControl::Changed(TChange::Appearance);
}

void TMaskEdit::SetText(const std::string& value) {
  if (!mask_) {
    TCustomEdit::SetText(value);
    return;
  }
  // Code may set any text: only the mask's case is applied, nothing is refused.
  Mask::Slots slots = mask_->SlotsOf(text::Decode(value));
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i]) mask_->Fits(i, slots[i]);
  ChangeText(mask_->ValueOf(slots));
}

std::string TMaskEdit::EditText() const {
  if (!mask_) return Text();
  const Mask::Slots slots = mask_->SlotsOf(text::Decode(Text()));
  std::u32string out;
  std::size_t slot = 0;
  for (const TEditMask::Position& p : mask_->mask.Positions()) {
    if (!p.Input) {
      out.push_back(Mask::LiteralOf(p));
      continue;
    }
    out.push_back(slots[slot] ? slots[slot] : mask_->blank);
    ++slot;
  }
  return text::Encode(out);
}

bool TMaskEdit::AcceptChar(char32_t& ch, int position) {
  if (!mask_) return true;
  if (position < 0 || position >= int(mask_->inputs.size())) return false;
  return mask_->Fits(std::size_t(position), ch);
}

int TMaskEdit::CaretLimit() const { return mask_ ? int(mask_->inputs.size()) : TCustomEdit::CaretLimit(); }

int TMaskEdit::EndPosition() const {
  if (!mask_) return TCustomEdit::EndPosition();
  const Mask::Slots slots = mask_->SlotsOf(text::Decode(Text()));
  int end = 0;
  for (int i = 0; i < int(slots.size()); ++i)
    if (slots[std::size_t(i)]) end = i + 1;
  return end;
}

int TMaskEdit::ShownPosition(int position) const {
  if (!mask_) return position;
  if (position < 0) return 0;
  if (position >= int(mask_->inputs.size())) return int(mask_->mask.Positions().size());
  return mask_->inputs[std::size_t(position)];
}

void TMaskEdit::SelectWordAt(int position) {
  if (mask_)
    SelectAll();
  else
    TCustomEdit::SelectWordAt(position);
}

void TMaskEdit::KeyPress(char32_t ch) {
  if (!mask_) {
    TCustomEdit::KeyPress(ch);
    return;
  }
  if (ReadOnly() || ch < 32) return;
  TypeChar(ch);
}

bool TMaskEdit::TypeChar(char32_t ch) {
  if (!mask_) return TCustomEdit::TypeChar(ch);
  Mask::Slots slots = mask_->SlotsOf(text::Decode(Text()));
  const int start = SelStart();
  if (!AcceptChar(ch, start)) return false;
  const std::size_t at = std::size_t(start);
  if (SelLength() > 0) {
    for (int i = start; i < start + SelLength() && i < int(slots.size()); ++i) slots[std::size_t(i)] = 0;
  } else if (slots[at]) {
    // Inserting: the characters up to the next free position move along by one, each into a
    // position that takes it.
    std::size_t free = at;
    while (free < slots.size() && slots[free]) ++free;
    if (free == slots.size()) return false;
    for (std::size_t i = free; i > at; --i) {
      char32_t moved = slots[i - 1];
      if (!mask_->Fits(i, moved)) return false;
      slots[i] = moved;
    }
  }
  slots[at] = ch;
  ChangeText(mask_->ValueOf(slots));
  SetSelStart(start + 1);
  return true;
}

void TMaskEdit::DeleteSelection() {
  if (!mask_) {
    TCustomEdit::DeleteSelection();
    return;
  }
  if (SelLength() == 0) return;
  Mask::Slots slots = mask_->SlotsOf(text::Decode(Text()));
  const int start = SelStart();
  for (int i = start; i < start + SelLength() && i < int(slots.size()); ++i) slots[std::size_t(i)] = 0;
  // Deleting closes the gap, as deleting from a text does.
  Mask::Slots rest;
  for (std::size_t i = std::size_t(start); i < slots.size(); ++i)
    if (slots[i]) rest.push_back(slots[i]);
  for (std::size_t i = std::size_t(start), j = 0; i < slots.size(); ++i, ++j) slots[i] = j < rest.size() ? rest[j] : 0;
  ChangeText(mask_->ValueOf(slots));
  SetSelStart(start);
}

}  // namespace vcl

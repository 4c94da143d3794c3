/*
 * Keeps the chosen index and the text of a combo box in step, with -1 for no chosen item. Program
 * code sets the value through SetItemIndex or SetText, which do not raise OnChange; arrow keys and
 * typing go through Select and KeyPress, which do.
 */
#include "toolkit/ui/TComboBox.h"

#include <algorithm>
#include <stdexcept>

#include "Text.h"

namespace vcl {

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  SetColor(clWindow);
}

void TComboBox::SetItems(const std::vector<std::string>& items) {
  items_ = items;
  if (itemIndex_ >= int(items_.size())) itemIndex_ = -1;
  Changed(TChange::Items);
}

void TComboBox::AddItem(const std::string& item) {
  items_.push_back(item);
  Changed(TChange::Items);
}

void TComboBox::SetItemIndex(int index) {
  if (index < -1 || index >= int(items_.size()))
    throw std::out_of_range("Item " + std::to_string(index) + " is outside the list of " + Name());
  itemIndex_ = index;
  // StoreText is used because SetText would look the text up again: with the items a, b, a, index
  // 2 would turn into 0.
  StoreText(index >= 0 ? items_[std::size_t(index)] : std::string());
  Changed(TChange::State);
  Changed(TChange::Text);
}

void TComboBox::SetText(const std::string& text) {
  auto it = std::find(items_.begin(), items_.end(), text);
  const int index = it == items_.end() ? -1 : int(it - items_.begin());
  // Empty text is let through so that the choice in a drop-down list can still be cleared.
  if (Style == TComboBoxStyle::csDropDownList && index < 0 && !text.empty()) return;
  itemIndex_ = index;
  TControl::SetText(text);
  Changed(TChange::State);
}

void TComboBox::Select(int index) {
  SetItemIndex(index);
  if (OnChange) OnChange(this);
}

void TComboBox::KeyDownDefault(WORD& key, TShiftState) {
  if (key != VK_UP && key != VK_DOWN) return;
  const int next = itemIndex_ + (key == VK_DOWN ? 1 : -1);
  // The key counts as handled even at either end of the list. From index -1, Down picks item 0.
  key = 0;
  if (next >= 0 && next < int(items_.size())) Select(next);
}

void TComboBox::KeyPress(char32_t ch) {
  if (Style != TComboBoxStyle::csDropDown || ch < 32) return;
  SetText(Text() + text::Encode(ch));
  if (OnChange) OnChange(this);
}

}  // namespace vcl

#pragma once
// Combo boxes: a list of items and a text. Choosing an item (input::SelectItem) sets ItemIndex and Text
// and runs OnChange; setting ItemIndex or Text from code runs nothing.

#include <string>
#include <vector>

#include "toolkit/ui/TWinControl.h"

namespace vcl {

class TComboBox : public TWinControl {
 public:
  explicit TComboBox(TComponent* AOwner);
  bool FocusOnClick() const override { return true; }

  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(const std::vector<std::string>& items);
  void AddItem(const std::string& item);

  // -1: no item chosen.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);                    // throws std::out_of_range beyond the items
  void SetText(const std::string& text) override;  // also chooses the item with that text, if any

  TComboBoxStyle Style = TComboBoxStyle::csDropDown;
  int DropDownCount = 8;

  TNotifyEvent OnChange;

  // What choosing an item does (used by input::SelectItem).
  void Select(int index);
  void KeyDownDefault(WORD& key, TShiftState shift) override;
  // Typing into a drop-down combo edits its text (and runs OnChange).
  void KeyPress(char32_t ch) override;

 private:
  std::vector<std::string> items_;
  int itemIndex_ = -1;
};

}  // namespace vcl

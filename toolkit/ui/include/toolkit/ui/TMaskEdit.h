#pragma once
// Masked edits. The edit mask is the one fields use: "<mask>;<save literals 0|1>;<blank char>", e.g.
// ">aaaa;0; " (up to four letters or digits, upper case, no literals). The caret and the selection count
// the mask's input positions. A typed character replaces the selection, or goes in at the caret,
// pushing the characters after it along to the next free position; it is refused when it does not fit
// its position, or when the field is full and nothing is selected. Case follows the mask's > and <.
// Deleting closes the gap, as in a text.
//
// Text is what the program reads and writes: the entered characters (with the mask's literals when
// they are saved), without the unfilled positions at the end. EditText is what the operator sees,
// literals and blanks included. Without a mask the control is a plain edit.

#include <string>

#include "toolkit/ui/TCustomEdit.h"

namespace vcl {

class TMaskEdit : public TCustomEdit {
 public:
  explicit TMaskEdit(TComponent* AOwner);
  ~TMaskEdit() override;

  const std::string& EditMask() const { return editMask_; }
  void SetEditMask(const std::string& mask);
  bool IsMasked() const { return !editMask_.empty(); }

  void SetText(const std::string& text) override;
  std::string EditText() const;

  void KeyPress(char32_t ch) override;
  void SelectWordAt(int position) override;

  std::string ShownText() const override { return EditText(); }
  int ShownPosition(int position) const override;

 protected:
  bool AcceptChar(char32_t& ch, int position) override;
  int CaretLimit() const override;
  int EndPosition() const override;
  void DeleteSelection() override;
  bool TypeChar(char32_t ch) override;

 private:
  struct Mask;
  std::string editMask_;
  Mask* mask_ = nullptr;
};

}  // namespace vcl

#pragma once
// Single-line edits. Text counts characters (code points), not bytes: MaxLength, SelStart and
// SelLength are in characters. Every change of the text, typed or set by code, runs OnChange once.
// A typed character replaces the selection; entering the edit by Tab or from code selects all of it
// (AutoSelect), a click puts the caret where it was clicked.
//
// The selection has an anchor and a caret: Shift with Left, Right, Home or End moves the caret and keeps
// the anchor; Ctrl+A selects everything. Ctrl+C (Ctrl+Insert) copies the selection to the window
// system's clipboard, Ctrl+X (Shift+Delete) cuts it, Ctrl+V (Shift+Insert) replaces it with the
// clipboard's text as typing it would (characters the edit refuses are left out). A password edit
// copies nothing.
//
// Positions "as shown" count the characters the operator sees (a masked edit shows its literals and
// blanks); the window systems use them to place the caret where the mouse is.
//
// An edit with a drop-down (HasDropDown) opens it on F4 or Alt+Down.

#include <string>

#include "toolkit/ui/TWinControl.h"

namespace vcl {

class TCustomEdit : public TWinControl {
 public:
  explicit TCustomEdit(TComponent* AOwner);
  bool FocusOnClick() const override { return true; }

  void SetText(const std::string& text) override;

  int MaxLength() const { return maxLength_; }  // 0: no limit
  void SetMaxLength(int length);
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase charCase);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  TBorderStyle BorderStyle = TBorderStyle::bsSingle;
  TAlignment Alignment = TAlignment::taLeftJustify;  // of the text in the edit
  bool AutoSelect = true;
  char32_t PasswordChar = 0;

  int SelStart() const { return selStart_; }
  int SelLength() const { return selLength_; }
  void SetSelStart(int start);
  void SetSelLength(int length);
  virtual void SelectAll();
  // The selected characters as shown.
  std::string SelText() const;
  // The caret and the other end of the selection (equal without a selection).
  int Caret() const { return caretAtStart_ ? selStart_ : selStart_ + selLength_; }
  int Anchor() const { return caretAtStart_ ? selStart_ + selLength_ : selStart_; }
  // Selects from the anchor to the caret, in either direction.
  void Select(int anchor, int caret);
  // Selects the word around the position (a masked edit: all of it), as a double-click does.
  virtual void SelectWordAt(int position);

  // Edits with a drop-down (a calendar, a list) open it on F4 or Alt+Down, or when the operator
  // clicks its button.
  virtual bool HasDropDown() const { return false; }
  virtual void DropDown() {}

  void CopyToClipboard() const;
  void CutToClipboard();
  void PasteFromClipboard();

  // What the operator sees, and the caret positions of it: ShownPosition gives where a caret
  // position is in the shown text, PositionAtShown the caret position nearest to a shown one.
  virtual std::string ShownText() const { return Text(); }
  virtual int ShownPosition(int position) const { return position; }
  virtual int PositionAtShown(int shown) const;
  // The selection in the shown text, from its first character to just after its last.
  void ShownSelection(int& from, int& to) const;

  TNotifyEvent OnChange;

  void DoEnter() override;
  void KeyDownDefault(WORD& key, TShiftState shift) override;
  void KeyPress(char32_t ch) override;
  // The caret goes to the end without selecting, as a click into the text does.
  void PlaceCaretAtEnd();

 protected:
  // Whether a typed character may go in at this position of the text; masked edits narrow it.
  virtual bool AcceptChar(char32_t& ch, int position);
  // The last caret position (the caret goes from 0 to it), and where End and a click past the text
  // put the caret.
  virtual int CaretLimit() const { return Length(); }
  virtual int EndPosition() const { return CaretLimit(); }
  // Removes the selection as Delete does.
  virtual void DeleteSelection();
  // Types one character; false when the edit refused it.
  virtual bool TypeChar(char32_t ch);
  // Applies the text and runs OnChange when it differs from the current one.
  void ChangeText(const std::string& text);
  virtual void Change();
  int Length() const;

 private:
  void ReplaceSelection(const std::u32string& with);

  int maxLength_ = 0;
  TEditCharCase charCase_ = TEditCharCase::ecNormal;
  bool readOnly_ = false;
  int selStart_ = 0;
  int selLength_ = 0;
  bool caretAtStart_ = false;  // the caret is at the start of the selection, the anchor at its end
};

class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

}  // namespace vcl

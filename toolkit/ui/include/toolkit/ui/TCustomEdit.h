#pragma once
// Single-line edits. Text counts characters (code points), not bytes: MaxLength, SelStart and
// SelLength are in characters. Every change of the text, typed or set by code, runs OnChange once.
// A typed character replaces the selection; entering the edit by Tab or from code selects all of it
// (AutoSelect), a click puts the caret at the end.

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
    bool AutoSelect = true;
    char32_t PasswordChar = 0;

    int SelStart() const { return selStart_; }
    int SelLength() const { return selLength_; }
    void SetSelStart(int start);
    void SetSelLength(int length);
    virtual void SelectAll();
    std::string SelText() const;

    TNotifyEvent OnChange;

    void DoEnter() override;
    void KeyDownDefault(WORD& key, TShiftState shift) override;
    void KeyPress(char32_t ch) override;
    // The caret goes to the end without selecting, as a click into the text does.
    void PlaceCaretAtEnd();

protected:
    // Whether a typed character may go in at this position of the text; masked edits narrow it.
    virtual bool AcceptChar(char32_t& ch, int position);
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
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

}  // namespace vcl

#pragma once
// Masked edits. The edit mask is the one fields use: "<mask>;<save literals 0|1>;<blank char>", e.g.
// ">aaaa;0; " (up to four letters or digits, upper case, no literals). Typed characters go to the next
// input position of the mask and are refused when they do not fit it; case follows the mask's > and <.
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

    void KeyDownDefault(WORD& key, TShiftState shift) override;
    void KeyPress(char32_t ch) override;
    void SelectAll() override;

protected:
    bool AcceptChar(char32_t& ch, int position) override;

private:
    struct Mask;
    std::string editMask_;
    Mask* mask_ = nullptr;
};

}  // namespace vcl

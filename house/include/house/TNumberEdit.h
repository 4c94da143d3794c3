#pragma once
// A number field: the operator types digits, one decimal comma and a leading minus; leaving the field
// shows the number in its display format (Brazilian separators, "#,##0.00" shows 1.234,50). Numbers
// align right.
#include <string>

#include "toolkit/ui/TCustomEdit.h"

namespace house {

class TNumberEdit : public vcl::TCustomEdit {
 public:
  explicit TNumberEdit(vcl::TComponent* AOwner);

  // The number shown; a blank field is 0. A text that is not a number is 0 as well; the field does not
  // let one be typed.
  double GetNumber() const;
  // Shows the value rounded to Decimals in the display format.
  void SetNumber(double value);

  int Decimals() const { return decimals_; }
  void SetDecimals(int decimals);
  // A display pattern such as "#,##0.00"; empty: the pattern of Decimals ("#,##0" followed by the decimals).
  const std::string& DisplayFormat() const { return format_; }
  void SetDisplayFormat(const std::string& format);

  void DoExit() override;

 protected:
  bool AcceptChar(char32_t& ch, int position) override;

 private:
  std::string Pattern() const;
  int decimals_ = 2;
  std::string format_;
};

}  // namespace house

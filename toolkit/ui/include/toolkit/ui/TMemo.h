#pragma once
// Multi-line edits. Text holds the lines joined by "\n"; Lines() gives them one by one.

#include <string>
#include <vector>

#include "toolkit/ui/TCustomEdit.h"

namespace vcl {

class TMemo : public TCustomEdit {
 public:
  explicit TMemo(TComponent* AOwner);

  std::vector<std::string> Lines() const;
  void SetLines(const std::vector<std::string>& lines);
  void AddLine(const std::string& line);
  void Clear() { SetText(""); }

  bool WordWrap = true;
  bool WantReturns = true;
  bool WantTabs = false;
  TScrollStyle ScrollBars = TScrollStyle::ssNone;

  bool WantsTab() const override { return WantTabs; }
  bool WantsReturn() const override { return WantReturns; }
  void KeyDownDefault(WORD& key, TShiftState shift) override;
};

}  // namespace vcl

#pragma once
// A screen's message catalogue: rows "KEY|Text", the text exactly as written (trailing blanks kept).
// Every text a screen shows comes from here by key.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "toolkit/ui/TComponent.h"
#include "toolkit/ui/Dialogs.h"

namespace house {

class TMessages : public vcl::TComponent {
 public:
  explicit TMessages(vcl::TComponent* AOwner);

  // Replaces the catalogue. A row without a bar is not a row of the catalogue and is an error; of two
  // rows with the same key the first one counts, as a reader of the list would take it.
  void SetLines(const std::vector<std::string>& rows);
  void Add(std::string_view row);
  const std::vector<std::string>& Lines() const { return rows_; }

  // The text of `key`, empty for a key the catalogue does not hold.
  std::string Msg(std::string_view key) const;

  // Shows the text of `key` in a modal box of the given kind and buttons and gives the button pressed
  // (vcl::mrYes 6, vcl::mrNo 7, vcl::mrOk 1...). `help` is the help topic; 0 for none.
  int ShowMsg(std::string_view key, vcl::TMsgDlgType type, vcl::TMsgDlgButtons buttons, int help = 0) const;

 private:
  std::vector<std::string> rows_;
  std::unordered_map<std::string, std::string> texts_;
};

}  // namespace house

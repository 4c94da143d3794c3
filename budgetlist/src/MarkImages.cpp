#include "budgetlist/MarkImages.h"

#include <string>
#include <vector>

namespace ore02900 {
namespace {

// o olive background, k black edge, s light grey (shadow, and the greyed box), w white, x the check mark.
const std::vector<std::string> kCheck = {
    "oooooooooooooooo", "oooooooooooooooo", "ookkkkkkkkkkkkso", "ookwwwwwwwwwwwso",
    "ookwwwwwwwwwxwso", "ookwwwwwwwwxxwso", "ookwwwwwwwxxxwso", "ookwxwwwwxxxwwso",
    "ookwxxwwxxxwwwso", "ookwxxxxxxwwwwso", "ookwwxxxxwwwwwso", "ookwwwxxwwwwwwso",
    "ookwwwwwwwwwwwso", "ookwwwwwwwwwwwso", "oossssssssssssso", "oooooooooooooooo",
};

std::vector<std::string> interior(char fill) {
  std::vector<std::string> rows = kCheck;
  for (auto& r : rows)
    for (auto& c : r)
      if (c == 'x' || c == 'w') c = fill;
  return rows;
}

vcl::TBitmap draw(const std::vector<std::string>& rows) {
  vcl::TBitmap b = vcl::TBitmap::FromText(
      rows, {{'o', vcl::clOlive}, {'k', vcl::clBlack}, {'s', vcl::clSilver}, {'w', vcl::clWhite}, {'x', vcl::clBlack}});
  b.Transparent = true;
  b.TransparentColor = vcl::clOlive;
  return b;
}

}  // namespace

vcl::TBitmap ImagemCheck() { return draw(kCheck); }
vcl::TBitmap ImagemUncheck() { return draw(interior('w')); }
vcl::TBitmap ImagemDescheck() { return draw(interior('s')); }

}  // namespace ore02900

/*
 * Keeps a message catalogue read from "key|text" rows. Add splits at the first bar, so "A|b|c"
 * gives key "A" and text "b|c", and it throws on a row without one before storing it. Msg returns
 * an empty string for an unknown key.
 */
#include "house/TMessages.h"

#include <stdexcept>

namespace house {

TMessages::TMessages(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}

void TMessages::SetLines(const std::vector<std::string>& rows) {
  rows_.clear();
  texts_.clear();
  for (const auto& r : rows) Add(r);
}

void TMessages::Add(std::string_view row) {
  auto bar = row.find('|');
  if (bar == std::string_view::npos)
    throw std::invalid_argument("Linha de catálogo sem \"|\": \"" + std::string(row) + "\"");
  texts_.emplace(std::string(row.substr(0, bar)), std::string(row.substr(bar + 1)));
  rows_.emplace_back(row);
}

std::string TMessages::Msg(std::string_view key) const {
  auto it = texts_.find(std::string(key));
  return it == texts_.end() ? std::string() : it->second;
}

int TMessages::ShowMsg(std::string_view key, vcl::TMsgDlgType type, vcl::TMsgDlgButtons buttons, int help) const {
  return vcl::MessageDlg(Msg(key), type, buttons, help);
}

}  // namespace house

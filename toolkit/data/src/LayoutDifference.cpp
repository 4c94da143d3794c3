/*
 * Compares two lists of column definitions and words the first mismatch in Portuguese for an error
 * message. LayoutDifference checks the counts, then passes the columns pairwise to
 * FieldDifference, where an empty string means equal.
 */
#include "LayoutDifference.h"

namespace vcl {

namespace {

std::string Obrigatoriedade(bool required) { return required ? "obrigatório" : "opcional"; }

// Name, type, size, required and provider flags are tested in that order and the first mismatch is
// returned. A differing name is reported by position, counted from 1, since the two sides share no
// name to cite.
std::string FieldDifference(const TColumnDef& first, const TColumnDef& part, std::size_t index) {
  if (part.Name != first.Name)
    return "o campo " + std::to_string(index + 1) + " é " + part.Name + " em vez de " + first.Name;
  const std::string field = "o campo " + part.Name;
  if (part.Type != first.Type)
    return field + " é do tipo " + std::string(FieldTypeName(part.Type)) + " em vez de " +
           std::string(FieldTypeName(first.Type));
  if (part.Size != first.Size)
    return field + " tem o tamanho " + std::to_string(part.Size) + " em vez de " + std::to_string(first.Size);
  if (part.Required != first.Required)
    return field + " é " + Obrigatoriedade(part.Required) + " em vez de " + Obrigatoriedade(first.Required);
  if (part.ProviderFlags != first.ProviderFlags)
    return field + " tem as opções de atualização " + std::to_string(part.ProviderFlags) + " em vez de " +
           std::to_string(first.ProviderFlags);
  return {};
}

}  // namespace

std::string LayoutDifference(const std::vector<TColumnDef>& first, const std::vector<TColumnDef>& part) {
  // Must come before the loop, which indexes both lists with the same i.
  if (part.size() != first.size())
    return std::to_string(part.size()) + " campos em vez de " + std::to_string(first.size());
  for (std::size_t i = 0; i < part.size(); ++i) {
    std::string difference = FieldDifference(first[i], part[i], i);
    if (!difference.empty()) return difference;
  }
  return {};
}

std::string PartName(std::size_t index, std::size_t count) {
  return "a parte " + std::to_string(index + 1) + " de " + std::to_string(count);
}

}  // namespace vcl

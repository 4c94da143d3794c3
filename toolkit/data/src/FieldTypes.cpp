/*
 * Translates field types to names and back through one table, so a new type needs a single row to
 * work in both directions.
 */
#include "toolkit/data/FieldTypes.h"

namespace vcl {
namespace {
struct Named {
  TFieldType type;
  std::string_view name;
};
constexpr Named kNames[] = {
    {TFieldType::ftString, "string"},     {TFieldType::ftFixedChar, "fixedchar"}, {TFieldType::ftFloat, "float"},
    {TFieldType::ftDateTime, "datetime"}, {TFieldType::ftMemo, "memo"},           {TFieldType::ftBlob, "blob"},
    {TFieldType::ftInteger, "integer"},   {TFieldType::ftBoolean, "boolean"},
};
}  // namespace

std::string_view FieldTypeName(TFieldType type) {
  for (const Named& n : kNames)
    if (n.type == type) return n.name;
  return "unknown";
}

// Matching is case-sensitive, and type is left untouched when no row matches.
bool FieldTypeFromName(std::string_view name, TFieldType& type) {
  for (const Named& n : kNames) {
    if (n.name == name) {
      type = n.type;
      return true;
    }
  }
  return false;
}

}  // namespace vcl

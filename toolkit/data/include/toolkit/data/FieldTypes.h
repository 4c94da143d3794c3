#pragma once
// Field kinds, provider flags and the description of one column, shared by datasets and packets.

#include <cstdint>
#include <string>
#include <string_view>

namespace vcl {

enum class TFieldType : std::uint8_t {
  ftString,     // text of at most Size characters
  ftFixedChar,  // fixed-width text of Size characters
  ftFloat,
  ftDateTime,
  ftMemo,  // large text
  ftBlob,  // large raw bytes
  ftInteger,
  ftBoolean,
};

enum class TFieldKind : std::uint8_t { fkData, fkCalculated };

// How a field takes part in the application server's resolution of updates.
enum TProviderFlag : unsigned {
  pfInUpdate = 1u << 0,  // written by updates
  pfInWhere = 1u << 1,   // selects the row to update
  pfInKey = 1u << 2,     // part of the key
  pfHidden = 1u << 3,    // travels but is not shown to the client
};
using TProviderFlags = unsigned;
constexpr TProviderFlags pfDefault = pfInUpdate | pfInWhere;

// How a column's values are stored: numbers as float64, texts and blobs as bytes.
enum class TStorage : std::uint8_t { Number, Bytes };
constexpr TStorage StorageOf(TFieldType type) {
  switch (type) {
    case TFieldType::ftFloat:
    case TFieldType::ftDateTime:
    case TFieldType::ftInteger:
    case TFieldType::ftBoolean:
      return TStorage::Number;
    default:
      return TStorage::Bytes;
  }
}
constexpr bool IsTextType(TFieldType type) {
  return type == TFieldType::ftString || type == TFieldType::ftFixedChar || type == TFieldType::ftMemo;
}

// The packet name of a type ("string", "fixedchar", "float", "datetime", "memo", "blob", "integer",
// "boolean") and back; FieldTypeFromName returns false for an unknown name.
std::string_view FieldTypeName(TFieldType type);
bool FieldTypeFromName(std::string_view name, TFieldType& type);

// One column of a dataset or packet.
struct TColumnDef {
  std::string Name;
  TFieldType Type = TFieldType::ftString;
  int Size = 0;  // characters, for texts; 0 otherwise
  bool Required = false;
  TProviderFlags ProviderFlags = pfDefault;

  bool FixedWidth() const { return Type == TFieldType::ftFixedChar; }
  friend bool operator==(const TColumnDef&, const TColumnDef&) = default;
};

}  // namespace vcl

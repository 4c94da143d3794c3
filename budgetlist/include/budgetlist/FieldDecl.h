#pragma once
// How the screen declares the fields of its client datasets: one row per field, in field order. The
// packets from the server carry the same fields by name; the declaration adds what only the screen knows
// (labels, visibility, formats, which fields take part in the server's update resolution).
#include <memory>
#include <span>
#include <string_view>

namespace vcl {
class TDataSet;
class TClientDataSet;
}

namespace ore02900 {

enum class FieldKind { Text, FixedText, Float, DateTime, Blob, Memo };

struct FieldDecl {
  std::string_view Name;
  FieldKind Kind;
  int Size = 0;  // characters, for text kinds
  std::string_view Label = {};
  bool Visible = false;
  bool Update = false;  // false: takes no part in update resolution; true: the default flags
  std::string_view DisplayFormat = {};
  bool Calculated = false;
  int DisplayWidth = 0;  // 0: the size
};

using FieldDecls = std::span<const FieldDecl>;

// Gives the inactive dataset its fields as declared.
void CriaCampos(vcl::TDataSet& ds, FieldDecls decls);

// A new, closed record named `name` with the fields as declared.
std::unique_ptr<vcl::TClientDataSet> NovoRegistro(const char* name, FieldDecls decls);

// The row of `name` in `decls`, or nullptr.
const FieldDecl* FindDecl(FieldDecls decls, std::string_view name);

}  // namespace ore02900

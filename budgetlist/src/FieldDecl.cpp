/*
 * Builds dataset fields from declaration tables. NovoRegistro creates the dataset and hands it to
 * CriaCampos, which adds one field per row; FindDecl looks a row up without needing a dataset.
 */
#include "budgetlist/FieldDecl.h"

#include "toolkit/data/TClientDataSet.h"

namespace ore02900 {
namespace {

vcl::TFieldType tipo(FieldKind k) {
  switch (k) {
    case FieldKind::Text:
      return vcl::TFieldType::ftString;
    case FieldKind::FixedText:
      return vcl::TFieldType::ftFixedChar;
    case FieldKind::Float:
      return vcl::TFieldType::ftFloat;
    case FieldKind::DateTime:
      return vcl::TFieldType::ftDateTime;
    case FieldKind::Blob:
      return vcl::TFieldType::ftBlob;
    case FieldKind::Memo:
      return vcl::TFieldType::ftMemo;
  }
  // Reached only by a value outside the enumeration; a new kind needs its own case above, or it
  // would become a string field.
  return vcl::TFieldType::ftString;
}

}  // namespace

void CriaCampos(vcl::TDataSet& ds, FieldDecls decls) {
  for (const FieldDecl& s : decls) {
    // Fields are added in table order, so reordering the rows reorders the fields.
    vcl::TField* f = ds.AddField(std::string(s.Name), tipo(s.Kind), s.Size,
                                 s.Calculated ? vcl::TFieldKind::fkCalculated : vcl::TFieldKind::fkData);
    if (!s.Label.empty()) f->SetDisplayLabel(std::string(s.Label));
    f->SetVisible(s.Visible);
    // Zero clears the provider flags explicitly, so a field takes part in updates only when its
    // row says so.
    f->SetProviderFlags(s.Update ? vcl::pfDefault : 0);
    if (!s.DisplayFormat.empty()) f->SetDisplayFormat(std::string(s.DisplayFormat));
    if (s.DisplayWidth) f->SetDisplayWidth(s.DisplayWidth);
  }
}

std::unique_ptr<vcl::TClientDataSet> NovoRegistro(const char* name, FieldDecls decls) {
  auto cds = std::make_unique<vcl::TClientDataSet>();
  cds->SetName(name);
  CriaCampos(*cds, decls);
  return cds;
}

// The match is exact, letter case included, and the first row wins. The pointer leads into the
// caller's table and lasts only as long as that does.
const FieldDecl* FindDecl(FieldDecls decls, std::string_view name) {
  for (const auto& s : decls)
    if (s.Name == name) return &s;
  return nullptr;
}

}  // namespace ore02900

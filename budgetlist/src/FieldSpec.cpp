/*
 * Turns a table of field specifications into dataset fields, and finds single rows by name.
 * CriaCampos maps each row's kind through tipo and then sets only those optional properties the
 * row fills in.
 */
#include "budgetlist/FieldSpec.h"

#include "toolkit/data/TDataSet.h"

namespace ore02900 {
namespace {

vcl::TFieldType tipo(FieldKind k) {
  switch (k) {
    case FieldKind::Text: return vcl::TFieldType::ftString;
    case FieldKind::FixedText: return vcl::TFieldType::ftFixedChar;
    case FieldKind::Float: return vcl::TFieldType::ftFloat;
    case FieldKind::DateTime: return vcl::TFieldType::ftDateTime;
    case FieldKind::Blob: return vcl::TFieldType::ftBlob;
    case FieldKind::Memo: return vcl::TFieldType::ftMemo;
  }
  return vcl::TFieldType::ftString;
}

}  // namespace

void CriaCampos(vcl::TDataSet& ds, FieldSpecs specs) {
  for (const FieldSpec& s : specs) {
    // A calculated field holds values worked out on the client, so it must not be created as a
    // data field.
    vcl::TField* f = ds.AddField(std::string(s.Name), tipo(s.Kind), s.Size,
                                 s.Calculated ? vcl::TFieldKind::fkCalculated : vcl::TFieldKind::fkData);
    if (!s.Label.empty()) f->SetDisplayLabel(std::string(s.Label));
    f->SetVisible(s.Visible);
    f->SetProviderFlags(s.Update ? vcl::pfDefault : 0);
    if (!s.DisplayFormat.empty()) f->SetDisplayFormat(std::string(s.DisplayFormat));
    // Zero leaves the width the field already has.
    if (s.DisplayWidth) f->SetDisplayWidth(s.DisplayWidth);
  }
}

// Returns the first row whose name matches exactly, as a pointer into the caller's table, or
// nullptr; callers must test it.
const FieldSpec* FindSpec(FieldSpecs specs, std::string_view name) {
  for (const auto& s : specs)
    if (s.Name == name) return &s;
  return nullptr;
}

}  // namespace ore02900

/*
 * Runs a statement with named parameters and loads its whole result into a dataset that refuses
 * edits. The text comes from the lines for the connected database or, if those are empty, from the
 * common SQL. Parameters are rebuilt from that text whenever it changes, both when one is asked
 * for by name and on opening. Opening then binds them by position, matches result columns to
 * fields by name and hands over all rows together.
 */
#include "house/TADOIBQuery.h"

#include <algorithm>
#include <cctype>

#include "house/DataModule.h"
#include "toolkit/data/Errors.h"
#include "toolkit/data/Packet.h"

namespace house {
namespace {

// Compares byte by byte, so only the case of single-byte letters is ignored.
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::toupper(x) == std::toupper(y);
         });
}

void bindParam(db::Statement& st, int position, const TParam& p) {
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        // A parameter that holds no value is sent as NULL.
        if constexpr (std::is_same_v<V, std::monostate>)
          st.bindNull(position);
        else
          st.bind(position, v);
      },
      p.Value());
}

// A field for a result column the query did not declare: texts take the widest size a reference column
// has here; numbers and dates keep their kind.
vcl::TFieldType typeOf(db::Type t) {
  switch (t) {
    case db::Type::Integer:
      return vcl::TFieldType::ftInteger;
    case db::Type::Real:
      return vcl::TFieldType::ftFloat;
    case db::Type::Blob:
      return vcl::TFieldType::ftBlob;
    default:
      return vcl::TFieldType::ftString;
  }
}

void readOnly(vcl::TDataSet*) { throw vcl::EDatabaseError("A consulta é somente de leitura."); }

}  // namespace

TADOIBQuery::TADOIBQuery() {
  // Throwing from the Before events stops the change before it begins.
  BeforeEdit = readOnly;
  BeforeInsert = readOnly;
  BeforeDelete = readOnly;
}

TADOIBQuery::~TADOIBQuery() = default;

const std::vector<std::string>& TADOIBQuery::StatementLines() const {
  std::string_view dialect = dtmDBGeral().dialect();
  if (dialect == "sqlite" && !SQL_SQLITE.empty()) return SQL_SQLITE;
  if (dialect == "postgresql" && !SQL_POSTGRESQL.empty()) return SQL_POSTGRESQL;
  return SQL;
}

std::string TADOIBQuery::StatementText() const {
  std::string text;
  // The line break also ends a "--" comment, which would otherwise swallow the next line.
  for (const auto& line : StatementLines()) text += line + '\n';
  return text;
}

// Carries values over by name when the text changes: going from ":A :B" to ":B :C" keeps B's
// value, drops A and adds an unset C.
void TADOIBQuery::SyncParams() {
  std::string text = StatementText();
  if (text == parsedFrom_) return;
  std::vector<TParam> fresh;
  for (const std::string& name : ParseParams(text).params) {
    // A name used several times gets one entry, and so one value to set.
    if (std::any_of(fresh.begin(), fresh.end(), [&](const TParam& p) { return sameName(p.Name(), name); })) continue;
    auto old = std::find_if(params_.begin(), params_.end(), [&](const TParam& p) { return sameName(p.Name(), name); });
    fresh.push_back(old != params_.end() ? *old : TParam(name));
  }
  params_ = std::move(fresh);
  parsedFrom_ = std::move(text);
}

std::vector<std::string> TADOIBQuery::ParamNames() const {
  std::vector<std::string> names;
  for (const std::string& n : ParseParams(StatementText()).params)
    if (std::none_of(names.begin(), names.end(), [&](const std::string& x) { return sameName(x, n); }))
      names.push_back(n);
  return names;
}

bool TADOIBQuery::HasParam(std::string_view name) const {
  auto names = ParamNames();
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return sameName(n, name); });
}

// The reference points into params_, so it lasts only until a later sync finds a changed text and
// replaces the vector.
TParam& TADOIBQuery::ParamByName(std::string_view name) {
  SyncParams();
  for (TParam& p : params_)
    if (sameName(p.Name(), name)) return p;
  throw vcl::EDatabaseError("Parâmetro \"" + std::string(name) + "\" não existe na consulta " + Name() + ".");
}

void TADOIBQuery::InternalOpen() {
  SyncParams();
  TParsedStatement parsed = ParseParams(parsedFrom_);
  db::Statement st = dtmDBGeral().prepare(parsed.sql);
  for (std::size_t i = 0; i < parsed.params.size(); ++i) {
    // Always found, since SyncParams has just built params_ from this same text. A repeated name
    // binds the same value at each of its positions.
    auto p = std::find_if(params_.begin(), params_.end(),
                          [&](const TParam& x) { return sameName(x.Name(), parsed.params[i]); });
    bindParam(st, static_cast<int>(i + 1), *p);
  }
  // The first row is fetched here, so the loop below uses it before asking for the next.
  bool more = st.next();
  // Columns are added only when there are no fields yet; existing fields are kept, and each data
  // field must then appear in the result.
  if (FieldCount() == 0)
    for (int c = 0; c < st.columnCount(); ++c) {
      vcl::TFieldType t = typeOf(st.declaredType(c));
      AddField(st.columnName(c), t, t == vcl::TFieldType::ftString ? 255 : 0);
    }

  std::vector<vcl::TColumnDef> defs = DataFieldDefs();
  std::vector<int> source(defs.size());
  for (std::size_t f = 0; f < defs.size(); ++f) {
    auto at = st.findColumn(defs[f].Name);
    if (!at) throw vcl::EDatabaseError("A consulta " + Name() + " não traz a coluna " + defs[f].Name + ".");
    // Maps field order to result order: fields A, B over a result B, A give {1, 0}.
    source[f] = *at;
  }
  vcl::TPacketContent content;
  content.Rows = vcl::TColumnStore(defs);
  std::size_t rows = 0;
  for (; more; more = st.next(), ++rows)
    for (std::size_t f = 0; f < defs.size(); ++f) {
      vcl::TColumnData& col = content.Rows.Column(f);
      int c = source[f];
      // Each column must receive exactly one entry per row, nulls included, to agree with the
      // count committed below.
      if (st.isNull(c))
        col.AppendNull();
      else if (vcl::StorageOf(defs[f].Type) == vcl::TStorage::Number)
        col.AppendNumber(st.getDouble(c));
      else
        col.AppendBytes(st.getText(c));
    }
  content.Rows.CommitRows(rows);
  vcl::TDataSet::LoadContent(std::move(content));  // the client dataset's own reopens: not from inside Open
}

}  // namespace house

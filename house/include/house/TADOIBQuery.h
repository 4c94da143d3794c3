#pragma once
// A read-only query on the local database (dtmDBGeral), usable as any dataset: fields, a data source,
// a grid. Its statement is a list of lines: SQL for every database, or the list of the connection's
// dialect (SQL_SQLITE, SQL_POSTGRESQL) when that one is not empty. Parameters are written ":NAME" in
// the text and are always bound as values: the text sent to the database is the statement with each
// parameter replaced by a placeholder, never by its value.
//
//   qryVdFilial->SQL = {"SELECT CDFILIAL, NMFILIAL", "FROM FILIAL", "WHERE CDFILIAL = :P_CDFILIAL"};
//   qryVdFilial->Close();
//   qryVdFilial->ParamByName("P_CDFILIAL").SetAsString(code);
//   qryVdFilial->Open();
//
// Fields declared before opening (FieldDefs of the dataset: sizes, labels, visibility, display widths,
// required flags) keep their settings; a column without a declared field gets one from the result.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "toolkit/data/TClientDataSet.h"

namespace house {

class TParam {
 public:
  explicit TParam(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  void SetAsString(std::string_view v) { value_ = std::string(v); }
  void SetAsInteger(std::int64_t v) { value_ = v; }
  void SetAsFloat(double v) { value_ = v; }
  void SetAsDateTime(double v) { value_ = v; }
  void Clear() { value_ = std::monostate{}; }
  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
  const std::variant<std::monostate, std::string, std::int64_t, double>& Value() const { return value_; }

 private:
  std::string name_;
  std::variant<std::monostate, std::string, std::int64_t, double> value_;
};

class TADOIBQuery : public vcl::TClientDataSet {
 public:
  TADOIBQuery();
  ~TADOIBQuery() override;

  std::vector<std::string> SQL;
  std::vector<std::string> SQL_SQLITE;
  std::vector<std::string> SQL_POSTGRESQL;

  // The parameters of the statement in force (parsed from its text), in order of first appearance.
  std::vector<std::string> ParamNames() const;
  bool HasParam(std::string_view name) const;
  // The parameter of that name (any case); a name the statement does not have is an error.
  TParam& ParamByName(std::string_view name);

  // The statement lines in force for the local database's dialect.
  const std::vector<std::string>& StatementLines() const;

 protected:
  // Runs the statement (after BeforeOpen, so a handler there may still set parameters) and loads its rows.
  void InternalOpen() override;

 private:
  std::string StatementText() const;
  void SyncParams();
  std::vector<TParam> params_;
  std::string parsedFrom_;
};

// A statement with ":NAME" parameters as the database layer takes it: each parameter replaced by "?"
// (texts in quotes, quoted names, comments and "::" casts left alone), and the parameters' names in
// the order of the placeholders (a name used twice appears twice).
struct TParsedStatement {
  std::string sql;
  std::vector<std::string> params;
};
TParsedStatement ParseParams(std::string_view text);

}  // namespace house

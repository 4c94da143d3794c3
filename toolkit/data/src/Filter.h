#pragma once
// Filter expressions of datasets: parsed once against the dataset's fields, then evaluated per row.
//
//   expr    := term { OR term }
//   term    := factor { AND factor }
//   factor  := NOT factor | '(' expr ')' | operand ( cmp operand | IS [NOT] NULL )
//   operand := field | 'text' | number
//
// Keywords compare without regard to case; field names too. Texts compare exactly. A comparison with a
// null operand is false. A text constant compared with a number or date field is converted when the
// expression is read (a text that does not convert is an error then, not a silent mismatch).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/data/FieldTypes.h"

namespace vcl::filter {

// A value seen by the evaluator; texts are views valid while the row is being evaluated.
struct Cell {
  enum Kind : std::uint8_t { Null, Number, Text } kind = Null;
  double number = 0;
  std::string_view text;
};

struct FieldInfo {
  int index = -1;  // the dataset's field index
  TFieldType type = TFieldType::ftString;
  bool calculated = false;
};
using FieldLookup = std::function<bool(std::string_view name, FieldInfo& info)>;
using CellReader = std::function<Cell(int fieldIndex)>;

struct Node;

class Expression {
 public:
  Expression();
  ~Expression();
  Expression(Expression&&) noexcept;
  Expression& operator=(Expression&&) noexcept;

  // Throws EFilterError naming the problem and its position.
  static Expression Parse(std::string_view text, const FieldLookup& lookup);

  bool Empty() const { return root_ == nullptr; }
  bool Matches(const CellReader& read) const;

  // When the whole expression is equalities between data text fields and text constants joined by AND,
  // gives them (field index, constant) and returns true: such a filter can be answered from an index.
  bool KeyEqualities(std::vector<std::pair<int, std::string>>& terms) const;

 private:
  std::unique_ptr<Node> root_;
};

}  // namespace vcl::filter

/*
 * Compiles a filter text into a tree once and then tests records against it. Expression::Parse
 * runs a recursive-descent Parser, which pulls tokens one at a time through Advance, resolves
 * field names through the lookup and converts constants as it goes, so errors in the text surface
 * before any record is read. Matches walks the tree with Evaluate and fetches field values by
 * index through the reader it is given. KeyEqualities inspects the same tree to tell whether the
 * filter is nothing but key-like equalities.
 */
#include "Filter.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "toolkit/data/DateTime.h"
#include "toolkit/data/Errors.h"
#include "toolkit/data/Format.h"

namespace vcl::filter {

enum class Op { Eq, Ne, Lt, Gt, Le, Ge };

struct Operand {
  enum Kind { FieldRef, Constant } kind = Constant;
  FieldInfo field;
  Cell constant;
  std::string text;  // the constant's own storage
};

// Which members count depends on kind: And and Or use left and right, Not uses left alone, IsNull
// uses a and negate, and Compare uses a, b and op.
struct Node {
  enum Kind { And, Or, Not, Compare, IsNull } kind = Compare;
  std::unique_ptr<Node> left, right;
  Operand a, b;
  Op op = Op::Eq;
  bool negate = false;  // IS NOT NULL
};

namespace {

struct Token {
  enum Kind { End, Name, Text, Number, Symbol } kind = End;
  std::string value;
  std::size_t pos = 0;
};

class Parser {
 public:
  // Reads the first token at once, because the grammar methods expect tok_ to hold the next unread
  // token. The text and the lookup are only referenced and must outlive the parser.
  Parser(std::string_view text, const FieldLookup& lookup) : s_(text), lookup_(lookup) { Advance(); }

  std::unique_ptr<Node> Run() {
    auto root = Or();
    // Whatever follows a complete expression is an error, so "A = 1 B" is refused instead of being
    // cut short.
    if (tok_.kind != Token::End) Fail("'" + tok_.value + "' inesperado");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw EFilterError("Filtro inválido \"" + std::string(s_) + "\" (posição " + std::to_string(tok_.pos + 1) +
                       "): " + what);
  }

  static bool IsKeyword(const Token& t, const char* word) {
    return t.kind == Token::Name && UpperCase(t.value) == word;
  }

  // Replaces tok_ with the next token. At the end of the text the kind stays End, with pos just
  // after the last character so that messages point there.
  void Advance() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n')) ++i_;
    tok_ = Token{};
    tok_.pos = i_;
    if (i_ >= s_.size()) return;
    const char c = s_[i_];
    if (c == '\'') {
      tok_.kind = Token::Text;
      ++i_;
      for (;;) {
        if (i_ >= s_.size()) {
          tok_.pos = s_.size();
          Fail("texto sem o apóstrofo de fecho");
        }
        if (s_[i_] == '\'') {
          // Two apostrophes in a row stand for one inside the text: 'a''b' reads as a'b.
          if (i_ + 1 < s_.size() && s_[i_ + 1] == '\'') {
            tok_.value += '\'';
            i_ += 2;
            continue;
          }
          ++i_;
          break;
        }
        tok_.value += s_[i_++];
      }
    } else if ((c >= '0' && c <= '9') || (c == '-' && i_ + 1 < s_.size() && s_[i_ + 1] >= '0' && s_[i_ + 1] <= '9') ||
               (c == '.' && i_ + 1 < s_.size() && s_[i_ + 1] >= '0' && s_[i_ + 1] <= '9')) {
      tok_.kind = Token::Number;
      // A minus belongs to the number only when a digit follows directly. Only one point is taken,
      // so "1.2.3" splits into "1.2" and ".3", which the grammar then rejects.
      std::size_t j = i_ + (c == '-');
      bool point = false;
      while (j < s_.size() && ((s_[j] >= '0' && s_[j] <= '9') || (s_[j] == '.' && !point))) {
        point = point || s_[j] == '.';
        ++j;
      }
      tok_.value = std::string(s_.substr(i_, j - i_));
      i_ = j;
      if (i_ < s_.size() && (std::isalpha(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_'))
        Fail("número mal formado");
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      tok_.kind = Token::Name;
      std::size_t j = i_;
      while (j < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[j])) || s_[j] == '_')) ++j;
      tok_.value = std::string(s_.substr(i_, j - i_));
      i_ = j;
    } else if (c == '[') {
      tok_.kind = Token::Name;
      const std::size_t end = s_.find(']', i_);
      if (end == std::string_view::npos) Fail("nome de campo sem ']'");
      tok_.value = std::string(s_.substr(i_ + 1, end - i_ - 1));
      i_ = end + 1;
    } else {
      tok_.kind = Token::Symbol;
      // Two-character operators are tried first; otherwise "<=" would be read as "<" followed by a
      // stray "=".
      const std::string_view two = s_.substr(i_, 2);
      if (two == "<>" || two == "<=" || two == ">=") {
        tok_.value = std::string(two);
        i_ += 2;
      } else if (c == '=' || c == '<' || c == '>' || c == '(' || c == ')') {
        tok_.value = std::string(1, c);
        ++i_;
      } else {
        tok_.value = std::string(1, c);
        Fail("caractere '" + tok_.value + "' não reconhecido");
      }
    }
  }

  // AND and OR chains make trees as deep as they are long, and trees are walked by recursion.
  std::unique_ptr<Node> Binary(Node::Kind kind, std::unique_ptr<Node> l, std::unique_ptr<Node> r) {
    // joins_ counts over the whole text and never goes down, so the limit bounds the depth that
    // Evaluate and the tree's destruction can reach through long chains.
    if (++joins_ > kMaxJoins) Fail("expressão longa demais");
    auto n = std::make_unique<Node>();
    n->kind = kind;
    n->left = std::move(l);
    n->right = std::move(r);
    return n;
  }

  // Takes its operands from And, so AND binds tighter: "A=1 OR B=2 AND C=3" means A=1 OR (B=2 AND
  // C=3). Chains lean left, with the first comparison deepest.
  std::unique_ptr<Node> Or() {
    auto left = And();
    while (IsKeyword(tok_, "OR")) {
      Advance();
      left = Binary(Node::Or, std::move(left), And());
    }
    return left;
  }

  std::unique_ptr<Node> And() {
    auto left = Factor();
    while (IsKeyword(tok_, "AND")) {
      Advance();
      left = Binary(Node::And, std::move(left), Factor());
    }
    return left;
  }

  // Parentheses and NOTs nest by recursion: a bound keeps a pathological text from exhausting the stack.
  struct Nesting {
    explicit Nesting(Parser& p) : p_(p) {
      // If this throws, the destructor does not run and depth_ stays raised; that has no effect,
      // since the exception also ends the parse.
      if (++p_.depth_ > kMaxDepth) p_.Fail("expressão aninhada demais");
    }
    ~Nesting() { --p_.depth_; }
    Parser& p_;
  };
  static constexpr int kMaxDepth = 200;
  static constexpr int kMaxJoins = 2000;

  std::unique_ptr<Node> Factor() {
    const Nesting nesting(*this);
    if (IsKeyword(tok_, "NOT")) {
      Advance();
      auto n = std::make_unique<Node>();
      n->kind = Node::Not;
      // NOT covers just the next factor: "NOT A=1 AND B=2" means (NOT A=1) AND B=2.
      n->left = Factor();
      return n;
    }
    if (tok_.kind == Token::Symbol && tok_.value == "(") {
      Advance();
      auto inner = Or();
      if (!(tok_.kind == Token::Symbol && tok_.value == ")")) Fail("falta ')'");
      Advance();
      return inner;
    }
    auto n = std::make_unique<Node>();
    n->a = ReadOperand();
    if (IsKeyword(tok_, "IS")) {
      Advance();
      n->kind = Node::IsNull;
      if (IsKeyword(tok_, "NOT")) {
        n->negate = true;
        Advance();
      }
      if (!IsKeyword(tok_, "NULL")) Fail("esperado NULL depois de IS");
      Advance();
      return n;
    }
    // With parentheses ruled out, the symbols Advance can deliver are the six comparison
    // operators, so the last branch below can only be ">=".
    if (tok_.kind != Token::Symbol || tok_.value == "(" || tok_.value == ")")
      Fail(tok_.kind == Token::End ? "falta um operador de comparação no fim" : "esperado um operador de comparação");
    // Refers into tok_, so it must not be used after the Advance below, which replaces the token.
    const std::string& o = tok_.value;
    n->op = o == "="    ? Op::Eq
            : o == "<>" ? Op::Ne
            : o == "<"  ? Op::Lt
            : o == ">"  ? Op::Gt
            : o == "<=" ? Op::Le
                        : Op::Ge;
    Advance();
    n->b = ReadOperand();
    // Run both ways so that the constant may stand on either side of the operator.
    Bind(n->a, n->b);
    Bind(n->b, n->a);
    return n;
  }

  // The first two cases need no break because Fail does not return. Keywords are refused as
  // operands, so NULL can appear only after IS.
  Operand ReadOperand() {
    Operand op;
    switch (tok_.kind) {
      case Token::End:
        Fail("falta um valor no fim");
      case Token::Symbol:
        Fail("esperado um campo ou valor antes de '" + tok_.value + "'");
      case Token::Text:
        op.text = tok_.value;
        // Only the kind is set; Read supplies the text to its copy of the cell at evaluation time.
        op.constant.kind = Cell::Text;
        break;
      case Token::Number: {
        char* end = nullptr;
        op.constant.number = std::strtod(tok_.value.c_str(), &end);
        op.constant.kind = Cell::Number;
        break;
      }
      case Token::Name: {
        const std::string upper = UpperCase(tok_.value);
        if (upper == "AND" || upper == "OR" || upper == "NOT" || upper == "IS" || upper == "NULL")
          Fail("esperado um campo ou valor antes de " + upper);
        op.kind = Operand::FieldRef;
        if (!lookup_(tok_.value, op.field)) Fail("campo '" + tok_.value + "' não encontrado");
        break;
      }
    }
    Advance();
    return op;
  }

  // A text constant compared with a number or date field becomes a number now.
  void Bind(Operand& constant, const Operand& other) {
    if (constant.kind != Operand::Constant || constant.constant.kind != Cell::Text) return;
    if (other.kind != Operand::FieldRef || StorageOf(other.field.type) != TStorage::Number) return;
    double value = 0;
    const bool ok = other.field.type == TFieldType::ftDateTime ? TryStrToDate(constant.text, value)
                                                               : TryStrToFloat(constant.text, value);
    if (!ok)
      Fail("'" + constant.text + "' não é " +
           (other.field.type == TFieldType::ftDateTime ? "uma data válida" : "um número válido"));
    constant.constant.kind = Cell::Number;
    constant.constant.number = value;
  }

  std::string_view s_;
  const FieldLookup& lookup_;
  std::size_t i_ = 0;
  int depth_ = 0;
  int joins_ = 0;
  Token tok_;
};

Cell Read(const Operand& op, const CellReader& read) {
  if (op.kind == Operand::FieldRef) return read(op.field.index);
  Cell c = op.constant;
  if (c.kind == Cell::Text) c.text = op.text;
  return c;
}

bool Compare(Op op, int order) {
  switch (op) {
    case Op::Eq:
      return order == 0;
    case Op::Ne:
      return order != 0;
    case Op::Lt:
      return order < 0;
    case Op::Gt:
      return order > 0;
    case Op::Le:
      return order <= 0;
    case Op::Ge:
      return order >= 0;
  }
  return false;
}

bool AsNumber(const Cell& c, double& out) {
  if (c.kind == Cell::Number) {
    out = c.number;
    return true;
  }
  return TryStrToFloat(c.text, out);
}

// A comparison with a null is plainly false, not unknown as in SQL. For a null A, "A <> 1" is
// false but "NOT (A = 1)" is true, so the two are not interchangeable.
bool Evaluate(const Node& n, const CellReader& read) {
  switch (n.kind) {
    case Node::And:
      return Evaluate(*n.left, read) && Evaluate(*n.right, read);
    case Node::Or:
      return Evaluate(*n.left, read) || Evaluate(*n.right, read);
    case Node::Not:
      return !Evaluate(*n.left, read);
    case Node::IsNull:
      return (Read(n.a, read).kind == Cell::Null) != n.negate;
    case Node::Compare:
      break;
  }
  const Cell a = Read(n.a, read);
  const Cell b = Read(n.b, read);
  if (a.kind == Cell::Null || b.kind == Cell::Null) return false;
  if (a.kind == Cell::Text && b.kind == Cell::Text) {
    // Two texts compare byte by byte, so case matters and "B" sorts before "a".
    const int c = a.text.compare(b.text);
    return Compare(n.op, c < 0 ? -1 : c > 0);
  }
  double x = 0, y = 0;
  // In a mixed comparison the text side is converted to a number; if that fails, the result is
  // false for every operator, "<>" included.
  if (!AsNumber(a, x) || !AsNumber(b, y)) return false;
  return Compare(n.op, x < y ? -1 : x > y ? 1 : 0);
}

// Succeeds only for equalities, alone or joined by AND, between a stored Bytes field and a text
// constant. Terms are added on the way, so "A='x' AND B>1" can leave A's term behind and still
// return false: use terms only when the result is true. A field named twice is listed twice.
bool CollectKeys(const Node& n, std::vector<std::pair<int, std::string>>& terms) {
  if (n.kind == Node::And) return CollectKeys(*n.left, terms) && CollectKeys(*n.right, terms);
  if (n.kind != Node::Compare || n.op != Op::Eq) return false;
  // Accepts the field on either side; two fields or two constants fail the check that follows.
  const Operand* field = n.a.kind == Operand::FieldRef ? &n.a : &n.b;
  const Operand* constant = n.a.kind == Operand::FieldRef ? &n.b : &n.a;
  if (field->kind != Operand::FieldRef || constant->kind != Operand::Constant) return false;
  if (field->field.calculated || StorageOf(field->field.type) != TStorage::Bytes) return false;
  if (constant->constant.kind != Cell::Text) return false;
  terms.emplace_back(field->field.index, constant->text);
  return true;
}

}  // namespace

// Defined here, where Node is a complete type, because destroying the owned tree needs its full
// definition.
Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

// Blank text gives an expression without a tree, which Matches accepts for every record and
// KeyEqualities answers with false.
Expression Expression::Parse(std::string_view text, const FieldLookup& lookup) {
  Expression e;
  bool blank = true;
  for (char c : text) blank = blank && (c == ' ' || c == '\t' || c == '\r' || c == '\n');
  if (!blank) e.root_ = Parser(text, lookup).Run();
  return e;
}

bool Expression::Matches(const CellReader& read) const { return !root_ || Evaluate(*root_, read); }

bool Expression::KeyEqualities(std::vector<std::pair<int, std::string>>& terms) const {
  terms.clear();
  return root_ && CollectKeys(*root_, terms);
}

}  // namespace vcl::filter

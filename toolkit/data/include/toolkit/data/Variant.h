#pragma once
// A field value as code passes it around: null, a number (floats, date-times, integers and booleans
// are all held as doubles) or a text (texts, memos and blobs, as bytes).

#include <string>
#include <string_view>
#include <variant>

namespace vcl {

class Variant {
 public:
  Variant() = default;  // null
  Variant(double v) : v_(v) {}
  Variant(int v) : v_(double(v)) {}
  Variant(bool v) : v_(v ? 1.0 : 0.0) {}
  Variant(std::string v) : v_(std::move(v)) {}
  Variant(std::string_view v) : v_(std::string(v)) {}
  Variant(const char* v) : v_(std::string(v)) {}

  static Variant Null() { return {}; }
  bool IsNull() const { return v_.index() == 0; }
  bool IsNumber() const { return v_.index() == 1; }
  bool IsText() const { return v_.index() == 2; }
  // 0 for null and for a text; the text of a number is FloatToStr's.
  double AsNumber() const { return IsNumber() ? std::get<1>(v_) : 0.0; }
  std::string AsText() const;
  // The text held, without a copy; empty for null and numbers.
  std::string_view TextView() const { return IsText() ? std::string_view(std::get<2>(v_)) : std::string_view(); }

  friend bool operator==(const Variant&, const Variant&) = default;

 private:
  std::variant<std::monostate, double, std::string> v_;
};

}  // namespace vcl

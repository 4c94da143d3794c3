#pragma once
// A flag raised for the length of a scope, and lowered on every way out of it (or earlier, by Libera).
namespace ore02900 {

class Bandeira {
 public:
  explicit Bandeira(bool& flag) : flag_(flag), antes_(flag) { flag_ = true; }
  ~Bandeira() { Libera(); }
  void Libera() { flag_ = antes_; }
  Bandeira(const Bandeira&) = delete;
  Bandeira& operator=(const Bandeira&) = delete;

 private:
  bool& flag_;
  bool antes_;
};

}  // namespace ore02900

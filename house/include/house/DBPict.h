#pragma once
// Masks of tree codes. The product tree (tree 0) has levels of fixed digit counts, defined in the local
// database's NIVELPRODUTO (CDNVPRODUTO the level, QTDIGNVPROD its digits); codes store the digits only
// and show them grouped by level, "99.99.999" for levels of 2, 2 and 3 digits.
#include <string>
#include <vector>

namespace house {

class TDBPictObj {
 public:
  explicit TDBPictObj(std::vector<int> digitsPerLevel);
  int GetTtNiveis() const { return static_cast<int>(digits_.size()); }
  // The edit mask: one optional digit per position, a dot between levels, literals not stored.
  std::string Mask() const;

 private:
  std::vector<int> digits_;
};

// Read once per local database connection. Only tree 0 (products) exists; another number is an error.
const TDBPictObj& DBPictObj(int tree);
std::string DBPict(int tree);

}  // namespace house

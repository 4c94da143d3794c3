/*
 * Builds the edit mask of the product code from the digits per level in the local database. The
 * levels are read on first use and kept until clearLocalCaches, so a reference from DBPictObj must
 * not be held past that call.
 */
#include "house/DBPict.h"

#include <memory>
#include <stdexcept>

#include "LocalCache.h"
#include "house/DataModule.h"

namespace house {
namespace {

std::unique_ptr<TDBPictObj>& productTree() {
  static std::unique_ptr<TDBPictObj> tree;
  return tree;
}

std::unique_ptr<TDBPictObj> readProductTree() {
  auto st = dtmDBGeral().prepare("SELECT QTDIGNVPROD FROM NIVELPRODUTO ORDER BY CDNVPRODUTO");
  std::vector<int> digits;
  while (st.next()) digits.push_back(static_cast<int>(st.getInt64(0)));
  return std::make_unique<TDBPictObj>(std::move(digits));
}

}  // namespace

namespace detail {
void clearLocalCaches() { productTree().reset(); }
}  // namespace detail

TDBPictObj::TDBPictObj(std::vector<int> digitsPerLevel) : digits_(std::move(digitsPerLevel)) {}

std::string TDBPictObj::Mask() const {
  if (digits_.empty()) return {};
  std::string mask;
  for (std::size_t i = 0; i < digits_.size(); ++i) {
    if (i) mask += '.';
    // Levels of 2 and 3 digits give "99.999;0;_". A zero or negative count adds no digits, but its
    // dot stays.
    mask.append(static_cast<std::size_t>(digits_[i] > 0 ? digits_[i] : 0), '9');
  }
  return mask + ";0;_";
}

const TDBPictObj& DBPictObj(int tree) {
  if (tree != 0) throw std::invalid_argument("Árvore de códigos " + std::to_string(tree) + " não existe.");
  auto& t = productTree();
  if (!t) t = readProductTree();
  return *t;
}

std::string DBPict(int tree) { return DBPictObj(tree).Mask(); }

}  // namespace house

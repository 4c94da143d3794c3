/*
 * Lends datasets out under numbers, for code that can pass a number but not a pointer. The
 * registry does not own the datasets, so each must outlive its scope object.
 */
#include "house/DataSetHandles.h"

#include <map>
#include <string>

namespace house {
namespace {

struct Registry {
  std::map<TDataSetHandle, vcl::TClientDataSet*> dataSets;
  TDataSetHandle last = 0;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

// Numbers count up from 1, so a handle whose scope has ended raises the error instead of finding a
// newer dataset.
TDataSetHandleScope::TDataSetHandleScope(vcl::TClientDataSet& dataSet) : handle_(++registry().last) {
  registry().dataSets.emplace(handle_, &dataSet);
}

TDataSetHandleScope::~TDataSetHandleScope() { registry().dataSets.erase(handle_); }

vcl::TClientDataSet& ResolveDataSetHandle(TDataSetHandle handle) {
  const auto& sets = registry().dataSets;
  const auto it = sets.find(handle);
  if (it == sets.end())
    throw EDataSetHandle("O conjunto de registros " + std::to_string(handle) +
                         " não está mais disponível para o relatório.");
  return *it->second;
}

}  // namespace house

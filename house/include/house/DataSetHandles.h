#pragma once
// Handles for handing a dataset to another screen module through LoadBPL's parameters.
//
// A module that opens another screen with one of its datasets registers the dataset for the length of
// the call and passes the handle (an integer in the parameter array); the screen that receives it
// resolves the handle back to the dataset. A handle is never an address: an unknown handle, or one
// whose registration has ended, is refused with EDataSetHandle instead of reaching freed memory.
// Handles are never reused within a process. Everything runs on the user-interface thread.
#include <cstdint>
#include <stdexcept>

namespace vcl {
class TClientDataSet;
}

namespace house {

using TDataSetHandle = std::int64_t;

class EDataSetHandle : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Registers a dataset for the life of the scope. The dataset must outlive the scope.
class TDataSetHandleScope {
 public:
  explicit TDataSetHandleScope(vcl::TClientDataSet& dataSet);
  ~TDataSetHandleScope();
  TDataSetHandleScope(const TDataSetHandleScope&) = delete;
  TDataSetHandleScope& operator=(const TDataSetHandleScope&) = delete;

  TDataSetHandle Handle() const { return handle_; }

 private:
  TDataSetHandle handle_;
};

// The dataset registered under `handle`; throws EDataSetHandle when there is none.
vcl::TClientDataSet& ResolveDataSetHandle(TDataSetHandle handle);

}  // namespace house

#pragma once
// A cursor for the length of a scope: the application's cursor is set when the guard is made and the
// cursor it had before is put back on every way out, so guards nest (an hourglass inside an hourglass
// stays an hourglass until the outermost one ends).
#include "toolkit/ui/TApplication.h"

namespace house {

class TCursorScope {
 public:
  explicit TCursorScope(vcl::TCursor cursor = vcl::TCursor::crHourGlass) : saved_(vcl::Application->Cursor()) {
    vcl::Application->SetCursor(cursor);
  }
  ~TCursorScope() { vcl::Application->SetCursor(saved_); }
  TCursorScope(const TCursorScope&) = delete;
  TCursorScope& operator=(const TCursorScope&) = delete;

 private:
  vcl::TCursor saved_;
};

}  // namespace house

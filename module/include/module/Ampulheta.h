#pragma once
// The hourglass for as long as a screen is being built, back to the normal cursor on every way out.
#include "toolkit/ui/TApplication.h"

namespace ore02900 {

class Ampulheta {
 public:
  Ampulheta() { vcl::Application->SetCursor(vcl::TCursor::crHourGlass); }
  ~Ampulheta() { vcl::Application->SetCursor(vcl::TCursor::crDefault); }
  Ampulheta(const Ampulheta&) = delete;
  Ampulheta& operator=(const Ampulheta&) = delete;
};

}  // namespace ore02900

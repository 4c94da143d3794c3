#pragma once
// An application with a window system attached, as the code that drives forms outside the host needs:
// the headless one by default, the Qt view where a suite renders. Made application first (the window
// system attaches to it) and torn down application first too, so that the forms it still owns are
// destroyed while their window system can drop their windows; the window system goes last, with nothing
// left to show.
#include <memory>

#include "toolkit/headless/THeadlessSystem.h"
#include "toolkit/ui/TApplication.h"

namespace support {

template <class WindowSystem = vcl::headless::THeadlessSystem>
struct TestApplication {
  TestApplication() : app(std::make_unique<vcl::TApplication>()), ui(std::make_unique<WindowSystem>()) {}
  ~TestApplication() {
    app.reset();
    ui.reset();
  }
  TestApplication(const TestApplication&) = delete;
  TestApplication& operator=(const TestApplication&) = delete;

  std::unique_ptr<vcl::TApplication> app;
  std::unique_ptr<WindowSystem> ui;
};

}  // namespace support

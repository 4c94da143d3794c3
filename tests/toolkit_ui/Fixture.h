#pragma once
// An application with the headless window system, as every toolkit test needs.

#include "support/Headless.h"
#include "toolkit/ui/TForm.h"

namespace toolkit_test {

class ToolkitTest : public support::HeadlessTest {
 protected:
  // A shown form owned by the application.
  vcl::TForm* NewForm(const char* name = "frmTest") {
    auto* form = new vcl::TForm(app.get());
    form->SetName(name);
    return form;
  }
};

}  // namespace toolkit_test

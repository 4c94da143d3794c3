#pragma once
// An application with the headless window system, as every toolkit test needs.

#include <gtest/gtest.h>

#include <memory>

#include "toolkit/headless/THeadlessSystem.h"

namespace toolkit_test {

class ToolkitTest : public ::testing::Test {
protected:
    ToolkitTest() : app(std::make_unique<vcl::TApplication>()), ui(std::make_unique<vcl::headless::THeadlessSystem>()) {}
    ~ToolkitTest() override {
        app.reset();
        ui.reset();
    }

    // A shown form owned by the application.
    vcl::TForm* NewForm(const char* name = "frmTest") {
        auto* form = new vcl::TForm(app.get());
        form->SetName(name);
        return form;
    }

    std::unique_ptr<vcl::TApplication> app;
    std::unique_ptr<vcl::headless::THeadlessSystem> ui;
};

}  // namespace toolkit_test

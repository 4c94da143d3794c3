#pragma once
// An application with the headless window system, for the suites that drive forms.
#include <gtest/gtest.h>

#include <memory>

#include "toolkit/headless/THeadlessSystem.h"
#include "toolkit/ui/TApplication.h"

namespace housetest {

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<vcl::TApplication>();
    ui_ = std::make_unique<vcl::headless::THeadlessSystem>();
  }
  void TearDown() override {
    ui_.reset();
    app_.reset();
  }
  vcl::headless::THeadlessSystem& ui() { return *ui_; }

 private:
  std::unique_ptr<vcl::TApplication> app_;
  std::unique_ptr<vcl::headless::THeadlessSystem> ui_;
};

}  // namespace housetest

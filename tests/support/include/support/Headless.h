#pragma once
// A test with the application and the headless window system alive from its construction to its end
// (support/TestApplication.h tells the order they are made and torn down in).
#include <gtest/gtest.h>

#include "support/TestApplication.h"

namespace support {

class HeadlessTest : public ::testing::Test, protected TestApplication<> {};

}  // namespace support

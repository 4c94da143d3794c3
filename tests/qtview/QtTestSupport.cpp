/*
 * Gives the path of a screenshot's PNG file, creating the folder first.
 */
#include "QtTestSupport.h"

#include <filesystem>

namespace qttest {

std::string ScreenshotPath(const std::string& name) {
  std::filesystem::create_directories(ORE_SCREENSHOT_DIR);
  return std::string(ORE_SCREENSHOT_DIR) + "/" + name + ".png";
}

}  // namespace qttest

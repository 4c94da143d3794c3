/*
 * Asks the window system for a file name and completes it with the default extension.
 */
#include "toolkit/ui/TSaveDialog.h"

#include <filesystem>

#include "System.h"
#include "toolkit/ui/EAbort.h"

namespace vcl {

// The extension is given without its dot: "report" and "txt" give "report.txt".
std::string WithDefaultExtension(const std::string& fileName, const std::string& defaultExt) {
  if (defaultExt.empty() || std::filesystem::path(fileName).has_extension()) return fileName;
  return fileName + "." + defaultExt;
}

bool TSaveDialog::Execute() {
  TWindowSystem* ws = detail::System();
  if (!ws) throw EInvalidOperation("No window system to ask for a file name");
  const std::optional<std::string> chosen = ws->SaveFileName(TSaveDialogRequest{Title, FileName, Filters, DefaultExt});
  // Without a chosen name, FileName keeps its earlier value.
  if (!chosen || chosen->empty()) return false;
  FileName = WithDefaultExtension(*chosen, DefaultExt);
  return true;
}

}  // namespace vcl

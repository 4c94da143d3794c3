#pragma once
// Opening screen modules by screen code.
//
// A screen module is the shared library lib<CODE>.so in the modules folder of the operator's context
// (OperatorContext::modulesDir). It exports, with C linkage:
//   void IniProc();                // required: opens the module's screen
//   const char* ModuleTitle();     // optional: the screen's title for the host's menu
//   bool ModuleOpensAlone();       // optional: false for a screen that only other screens open, with
//                                  // their parameters (the host then leaves it out of its menu)
// Modules stay loaded until the process ends: their screens and module state outlive each call.
#include <any>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace house {

using TBplParams = std::vector<std::any>;

// A screen code that no installed module answers to, or a module that cannot be loaded.
class EModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Loads the module of `code` (once) and calls its IniProc. While IniProc runs, `params` are what
// BPLParams() gives the module; afterwards BPLParams() is empty again, also when IniProc fails.
// A code must be letters and digits only: it names a file, and nothing else may reach the path.
void LoadBPL(std::string_view code, const TBplParams& params = {});

// The parameters of the LoadBPL call now running; empty outside one.
const TBplParams& BPLParams();

struct ModuleInfo {
  std::string code;
  std::string title;  // empty when the module does not tell
  std::filesystem::path file;
  std::string error;  // why the module cannot be opened; empty when it loads
  bool opensAlone = true;
};

// The modules installed in `dir`, sorted by code. Each is loaded to read its title; one that fails to load
// is still listed, with its error, so the host can say why it cannot be opened.
std::vector<ModuleInfo> InstalledModules(const std::filesystem::path& dir);

}  // namespace house

/*
 * Runs screens kept in shared libraries and lists the ones a folder holds. LoadBPL turns a code
 * into a file path, loads the file and calls its IniProc while the given parameters are in place,
 * where the module reads them through BPLParams. InstalledModules goes the other way, from file
 * names back to codes, and loads each candidate to question it. Both share one table of open
 * handles, and failures in LoadBPL reach the caller as EModuleError.
 */
#include "house/LoadBPL.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "house/Context.h"

namespace house {
namespace {

using EntryFn = void (*)();
using TitleFn = const char* (*)();
using OpensAloneFn = bool (*)();

// Letters and digits only, so a code cannot carry a slash or a dot into the path built from it.
bool validCode(std::string_view code) {
  return !code.empty() && code.size() <= 32 &&
         std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::filesystem::path moduleFile(const std::filesystem::path& dir, std::string_view code) {
  return dir / ("lib" + std::string(code) + ".so");
}

// dlopen handles by file; never closed, since a module's screens and state live as long as the process.
void* openModule(const std::filesystem::path& file) {
  static std::map<std::filesystem::path, void*> loaded;
  // Only successful loads are stored, so a module that failed is tried again on the next call.
  if (auto it = loaded.find(file); it != loaded.end()) return it->second;
  // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a screen; RTLD_LOCAL
  // lets every module export the same names.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror clears its message when read, so it is called once and kept.
    const char* why = dlerror();
    throw EModuleError("Não foi possível carregar o módulo " + file.string() + ": " +
                       (why ? why : "erro desconhecido"));
  }
  loaded.emplace(file, handle);
  return handle;
}

TBplParams& currentParams() {
  static TBplParams params;
  return params;
}

// Restores the previous parameters on every way out, so a nested LoadBPL (a screen opening a report)
// hands the outer screen its own parameters back.
class ParamsScope {
 public:
  explicit ParamsScope(const TBplParams& p) : saved_(std::move(currentParams())) { currentParams() = p; }
  ~ParamsScope() { currentParams() = std::move(saved_); }
  ParamsScope(const ParamsScope&) = delete;
  ParamsScope& operator=(const ParamsScope&) = delete;

 private:
  TBplParams saved_;
};

}  // namespace

void LoadBPL(std::string_view code, const TBplParams& params) {
  if (!validCode(code)) throw EModuleError("Código de tela inválido: \"" + std::string(code) + "\".");
  std::filesystem::path dir = context().modulesDir;
  std::filesystem::path file = moduleFile(dir, code);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw EModuleError("Tela " + std::string(code) + " não instalada (módulo não encontrado em " +
                       (dir.empty() ? std::string("(pasta de módulos não definida)") : dir.string()) + ").");
  void* handle = openModule(file);
  auto entry = reinterpret_cast<EntryFn>(dlsym(handle, "IniProc"));
  if (!entry) throw EModuleError("O módulo " + file.string() + " não exporta IniProc.");
  // Set up only after every check has passed, and held until IniProc returns or throws.
  ParamsScope scope(params);
  entry();
}

// The reference is to the shared object, so its contents change when a nested LoadBPL starts and
// ends.
const TBplParams& BPLParams() { return currentParams(); }

std::vector<ModuleInfo> InstalledModules(const std::filesystem::path& dir) {
  std::vector<ModuleInfo> out;
  std::error_code ec;
  // With ec, a folder that cannot be opened gives an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    if (name.size() <= 6 || name.rfind("lib", 0) != 0 || !name.ends_with(".so")) continue;
    // Takes off "lib" and ".so", six characters: "libABC.so" has nine, so three are taken from
    // position 3, "ABC".
    std::string code = name.substr(3, name.size() - 6);
    if (!validCode(code)) continue;
    ModuleInfo info{code, {}, entry.path(), {}};
    try {
      void* handle = openModule(entry.path());
      if (!dlsym(handle, "IniProc")) info.error = "O módulo não exporta IniProc.";
      if (auto title = reinterpret_cast<TitleFn>(dlsym(handle, "ModuleTitle"))) info.title = title() ? title() : "";
      if (auto alone = reinterpret_cast<OpensAloneFn>(dlsym(handle, "ModuleOpensAlone"))) info.opensAlone = alone();
    } catch (const EModuleError& e) {
      // A module that does not load stays in the list with its reason, so one bad file does not
      // hide the others.
      info.error = e.what();
    }
    out.push_back(std::move(info));
  }
  std::sort(out.begin(), out.end(), [](const ModuleInfo& a, const ModuleInfo& b) { return a.code < b.code; });
  return out;
}

}  // namespace house

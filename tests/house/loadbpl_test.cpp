/*
 * Loads a sample module by its code and checks what its entry receives, how failures come back to
 * the caller, which codes are refused and what the list of installed modules holds. The fixture
 * points the context at the sample directory, and the helpers then read the module's own
 * variables, so they work only after a LoadBPL has succeeded.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "house/Context.h"
#include "house/LoadBPL.h"

namespace {

// The sample module (libTST00001.so) is built into SAMPLE_MODULES_DIR; its counters are read through dlsym
// so this test sees the very copy the loader opened.
class HouseLoadBPL : public ::testing::Test {
 protected:
  void SetUp() override {
    house::OperatorContext ctx;
    ctx.modulesDir = SAMPLE_MODULES_DIR;
    house::setContext(ctx);
  }
  static int entries() { return *static_cast<int*>(symbol("sampleEntries")); }
  static std::string lastParam() { return *static_cast<std::string*>(symbol("sampleLastParam")); }
  static void* symbol(const char* name) {
    // RTLD_NOLOAD gives a handle only if the library is already loaded and never loads a second
    // copy.
    void* h = dlopen((std::filesystem::path(SAMPLE_MODULES_DIR) / "libTST00001.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(h, nullptr);
    return dlsym(h, name);
  }
};

TEST_F(HouseLoadBPL, CallsTheEntryWithTheParametersOnlyDuringTheCall) {
  house::LoadBPL("TST00001", {std::string("primeiro")});
  // The count is read after the first load and compared with one more, so entries from earlier
  // tests in the same process do no harm.
  int after = entries();
  EXPECT_EQ(lastParam(), "primeiro");
  EXPECT_TRUE(house::BPLParams().empty());
  house::LoadBPL("TST00001");
  EXPECT_EQ(entries(), after + 1);
  EXPECT_EQ(lastParam(), "<none>");
}

TEST_F(HouseLoadBPL, AFailingEntryPassesTheFailureOnAndClearsTheParameters) {
  EXPECT_THROW(house::LoadBPL("TST00001", {std::string("fail")}), std::runtime_error);
  // The parameters must be cleared on the throwing path too, or the next module would see them.
  EXPECT_TRUE(house::BPLParams().empty());
}

TEST_F(HouseLoadBPL, UnknownAndUnsafeCodesAreClearErrors) {
  struct Case {
    const char* code;
    const char* says;
  };
  // A well-formed code with no module gets "não instalada"; one with dots, slashes or a space, or
  // none at all, is refused as "inválido".
  const Case cases[] = {
      {"ORE99999", "não instalada"}, {"../TST00001", "inválido"}, {"TST00001/..", "inválido"}, {"", "inválido"},
      {"TST 00001", "inválido"},
  };
  for (const auto& c : cases) {
    try {
      house::LoadBPL(c.code);
      ADD_FAILURE() << c.code << " loaded";
    } catch (const house::EModuleError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.code << ": " << e.what();
    }
  }
}

TEST_F(HouseLoadBPL, InstalledModulesListsCodeAndTitle) {
  auto mods = house::InstalledModules(SAMPLE_MODULES_DIR);
  ASSERT_EQ(mods.size(), 1u);
  EXPECT_EQ(mods[0].code, "TST00001");
  EXPECT_EQ(mods[0].title, "Tela de Exemplo");
  EXPECT_EQ(mods[0].error, "");
}

}  // namespace

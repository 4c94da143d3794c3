/*
 * Checks how settings files and command-line arguments become typed values, and which error text
 * refuses a bad one. The settings tests share a fixture that writes a real file with chosen
 * permissions, because loading depends on the file's mode as well as its text. The option tests
 * touch no file and pass their argument lists straight to the parser.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/Settings.h"

namespace fs = std::filesystem;

namespace {

class HostSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test programs running at the same time out of each other's
    // directory.
    dir_ = fs::temp_directory_path() / ("ore-host-settings-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    file_ = dir_ / "ore-host.conf";
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The temporary stream closes at the end of its statement, so the text is on disk before the
  // mode changes. Each call replaces both the old content and the old mode.
  void write(const std::string& text, fs::perms mode) {
    std::ofstream(file_) << text;
    fs::permissions(file_, mode);
  }
  static fs::perms modeOf(const fs::path& f) { return fs::status(f).permissions() & fs::perms::mask; }
  fs::path dir_, file_;
};

TEST_F(HostSettings, ReadsEveryKeyAndKeepsDefaultsForTheRest) {
  // Comment and blank lines are skipped, and spaces around the equals sign are optional. The group
  // may read this file, which is accepted because it holds no password.
  write("# demo\nserver.port = 40123\ndatabase.url = sqlite:/tmp/x.db\n\nmodules.dir=/m\nlogin.operator = DEMO\n",
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  auto s = orehost::loadSettings(file_);
  EXPECT_EQ(s.serverHost, "127.0.0.1");
  EXPECT_EQ(s.serverPort, 40123);
  EXPECT_EQ(s.databaseUrl, "sqlite:/tmp/x.db");
  EXPECT_EQ(s.modulesDir, "/m");
  EXPECT_EQ(s.lastOperator, "DEMO");
  EXPECT_FALSE(s.password.has_value());
}

TEST_F(HostSettings, AMissingFileGivesTheDefaults) {
  auto s = orehost::loadSettings(dir_ / "absent.conf");
  EXPECT_EQ(s.serverHost, "127.0.0.1");
  EXPECT_EQ(s.serverPort, 0);
}

TEST_F(HostSettings, BadLinesAreErrorsWithTheirLine) {
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"server.port = abc\n", ":1: porta inválida"},
      {"server.port = 70000\n", ":1: porta inválida"},
      {"\nserver.prot = 1\n", ":2: chave desconhecida \"server.prot\""},
      {"sem igual\n", ":1: linha sem \"=\""},
  };
  for (const auto& c : cases) {
    write(c.text, fs::perms::owner_read | fs::perms::owner_write);
    try {
      orehost::loadSettings(file_);
      ADD_FAILURE() << c.text;
    } catch (const orehost::ESettingsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST_F(HostSettings, APasswordIsReadOnlyFromAnOwnerOnlyFile) {
  const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
  write("login.password = s3cr3t\n", ownerOnly);
  EXPECT_EQ(orehost::loadSettings(file_).password.value_or(""), "s3cr3t");
  // Only the mode changes between rounds, so the refusal comes from the one added read bit, for
  // the group or for others.
  for (fs::perms leaky : {ownerOnly | fs::perms::group_read, ownerOnly | fs::perms::others_read}) {
    fs::permissions(file_, leaky);
    EXPECT_THROW(orehost::loadSettings(file_), orehost::ESettingsError);
  }
}

TEST_F(HostSettings, RememberLoginKeepsTheOtherLinesAndThePermissions) {
  const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
  write("# comentário\nserver.port = 5\nlogin.operator = ANA\nlogin.password = x\n", ownerOnly);
  // The operator's line is replaced, while the branch has no line yet and must be added.
  orehost::rememberLogin(file_, "DEMO", "0002");
  auto s = orehost::loadSettings(file_);
  EXPECT_EQ(s.lastOperator, "DEMO");
  EXPECT_EQ(s.lastBranch, "0002");
  EXPECT_EQ(s.serverPort, 5);
  EXPECT_EQ(s.password.value_or(""), "x");
  EXPECT_EQ(modeOf(file_), ownerOnly);
  std::ifstream in(file_);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "# comentário");
}

}  // namespace

#include "host/Options.h"

namespace {

TEST(HostOptions, ParsesOverridesAndScreens) {
  auto o = orehost::parseOptions({"--settings", "/tmp/a.conf", "--port", "40123", "--open", "ORE02900", "--open",
                                  "ORE00610", "--host", "127.0.0.1", "--screenshot", "/tmp/s.png"});
  EXPECT_EQ(o.settingsFile, "/tmp/a.conf");
  EXPECT_EQ(o.serverPort.value_or(0), 40123);
  EXPECT_EQ(o.serverHost.value_or(""), "127.0.0.1");
  // A repeated --open adds to the list, in the order given.
  EXPECT_EQ(o.open, (std::vector<std::string>{"ORE02900", "ORE00610"}));
  EXPECT_EQ(o.screenshot, "/tmp/s.png");
}

TEST(HostOptions, WrongArgumentsAreNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Port 0 is refused here, although it is the default when the settings file names no port.
  const Case cases[] = {
      {{"--port", "0"}, "porta inválida: 0"},
      {{"--port", "12x"}, "porta inválida: 12x"},
      {{"--open"}, "falta o valor de --open"},
      {{"--xyz"}, "argumento desconhecido: --xyz"},
  };
  for (const auto& c : cases) {
    try {
      orehost::parseOptions(c.args);
      ADD_FAILURE() << c.says;
    } catch (const orehost::EUsageError& e) {
      EXPECT_EQ(std::string(e.what()), c.says);
    }
  }
}

}  // namespace

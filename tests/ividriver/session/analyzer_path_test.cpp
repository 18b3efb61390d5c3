// Where the library finds the analyzer program: the user's "Path", else the machine's, when it
// names an executable regular file by an absolute path; else "../app/orbel" from the folder of
// the library (here the test program, which the build tree keeps beside the library's folder).
#include "ividriver/session/analyzer_program.h"

#include "platform/ipc/registry.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orbel::test {
namespace {

namespace fs = std::filesystem;

std::string PathEntry(const std::string& value) {
  return "[Software\\Stellwicktech\\PXI Orbel]\n\"Path\"=\"" + value + "\"\n";
}

TEST(AnalyzerPathTest, UnusablePathsCountAsMissing) {
  TempDir home("orbel-analyzer-path");
  const ScopedEnv config("XDG_CONFIG_HOME", (home / "config").string());
  const ScopedEnv machine("ORBEL_MACHINE_REGISTRY", (home / "machine.reg").string());
  // Programs of the build tree (a temporary folder may forbid running programs).
  const fs::path program = ORBEL_FAKE_ANALYZER;
  const std::string another = ORBEL_ZELNA_C_CLIENT;
  const auto plain = writeFile(home / "bin" / "plain", "not a program\n");
  const std::string beside = (fs::canonical(fs::path(ORBEL_BINARY_DIR)) / "app" / "orbel").string();

  struct Case {
    const char* what;
    std::string user, machine;  // the "Path" values; empty: none
    std::string found;
  };
  const Case cases[] = {
      {"none", "", "", beside},
      {"the user's", program.string(), another, program.string()},
      {"the machine's", "", another, another},
      {"relative", fs::relative(program).string(), "", beside},
      {"a folder", (home / "bin").string(), "", beside},
      {"not executable", plain.string(), "", beside},
      {"a shell's text", "orbel; rm x", "", beside},
      {"a shell's text after a path", program.string() + "; rm x", "", beside},
      {"a user's unusable, the machine's taken", "bin/plain", another, another},
  };
  for (const Case& c : cases) {
    fs::remove(platform::RegistryFilePath(platform::RegistryRoot::CurrentUser));
    fs::remove(home / "machine.reg");
    if (!c.user.empty()) writeFile(platform::RegistryFilePath(platform::RegistryRoot::CurrentUser), PathEntry(c.user));
    if (!c.machine.empty()) writeFile(home / "machine.reg", PathEntry(c.machine));
    EXPECT_EQ(zelna::AnalyzerPath(), c.found) << c.what;
  }
}

}  // namespace
}  // namespace orbel::test

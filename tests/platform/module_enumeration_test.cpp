/*
 * Checks the search for PXI modules, which fills the caller's array and count from an emulated
 * list or through a library, both chosen by environment variables, and the name a module is shown
 * under.
 */
#include "platform/syscfg/module_enumeration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace orbel::test {
namespace {

using platform::FindPxiModules;
using platform::PxiModuleInfo;

// Clears both variables even when an ASSERT leaves the test early, so they don't affect later
// tests.
struct EnvGuard {
  ~EnvGuard() {
    unsetenv("ORBEL_EMULATED_MODULES");
    unsetenv(platform::kNiSysCfgLibraryEnv);
  }
};

TEST(FindPxiModules, ListsTheEmulatedModulesUpToTheLimit) {
  EnvGuard env;
  // The blank after a comma is trimmed and the empty entry skipped: four fields give three
  // modules, of which the limit of 2 lets two through.
  setenv("ORBEL_EMULATED_MODULES", "PXI1Slot2, PXI1Slot3,,PXI1Slot4", 1);
  std::vector<PxiModuleInfo> records(2);
  int count = -1;
  auto running = [](const std::string& name) { return name == "PXI1Slot3"; };
  EXPECT_TRUE(FindPxiModules(records.data(), 2, count, running));
  ASSERT_EQ(count, 2);
  EXPECT_EQ(platform::ModuleName(records[0]), "PXI1Slot2");
  EXPECT_EQ(records[0].productId, 0x7A36u);
  EXPECT_FALSE(records[0].running);
  EXPECT_TRUE(records[1].running);
  EXPECT_STREQ(records[1].linkName, "PXI1");
  records.resize(16);
  EXPECT_TRUE(FindPxiModules(records.data(), 16, count, running));
  EXPECT_EQ(count, 3);
}

TEST(FindPxiModules, MissingLibraryFailsWithNoModules) {
  EnvGuard env;
  setenv(platform::kNiSysCfgLibraryEnv, "/nonexistent/libnisyscfg.so", 1);
  PxiModuleInfo records[4];
  // Starts at 7 so that the 0 below proves the failing call wrote it.
  int count = 7;
  EXPECT_FALSE(FindPxiModules(records, 4, count, nullptr));
  EXPECT_EQ(count, 0);
}

TEST(ModuleName, AliasElseResourceName) {
  PxiModuleInfo m;
  std::strcpy(m.resourceName, "PXI1Slot5");
  EXPECT_EQ(platform::ModuleName(m), "PXI1Slot5");
  std::strcpy(m.userAlias, "VNA");
  EXPECT_EQ(platform::ModuleName(m), "VNA");
}

}  // namespace
}  // namespace orbel::test

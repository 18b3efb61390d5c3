// Entry of every test program: each test gets a fresh, empty data root and lock folder, and each
// suite a configuration folder (the registry) of its own, so that no test reads or writes the
// user's own files, locks or registrations, nor what an earlier test of the same process left
// behind (ctest runs a whole suite in one process). A suite's set-up
// (SetUpTestSuite) gets a pair of its own, which its tests' pairs replace while they run.
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

class FreshDataRoot {
public:
  // A suite's or the program's pair comes with a registry: what a suite's set-up registers
  // serves all its tests.
  explicit FreshDataRoot(bool withRegistry) : dataRoot_("orbel-data"), runtimeDir_("orbel-run") {
    if (withRegistry) configDir_.emplace("orbel-config");
    Apply(true);
  }
  // Points the process at this pair again (after an inner pair ended); the registry only when
  // the suite or program begins or is returned to, so a suite's own choice of it holds.
  void Apply(bool registry) const {
    setenv("ORBEL_DATA_DIR", dataRoot_.path().c_str(), 1);
    // Named locks of tests stay apart from those of a running analyzer.
    setenv("XDG_RUNTIME_DIR", runtimeDir_.path().c_str(), 1);
    // Registrations (a server's /regserver, the driver's program path) stay in the test's own
    // registry: parallel test programs never meet in the user's.
    if (registry && configDir_) setenv("XDG_CONFIG_HOME", configDir_->path().c_str(), 1);
  }

private:
  orbel::test::TempDir dataRoot_;
  orbel::test::TempDir runtimeDir_;
  std::optional<orbel::test::TempDir> configDir_;
};

class FreshDataRootPerTest : public testing::EmptyTestEventListener {
public:
  void OnTestProgramStart(const testing::UnitTest&) override { program_.emplace(true); }
  void OnTestSuiteStart(const testing::TestSuite&) override { suite_.emplace(true); }
  void OnTestStart(const testing::TestInfo&) override { test_.emplace(false); }
  void OnTestEnd(const testing::TestInfo&) override { Leave(test_, suite_, false); }
  void OnTestSuiteEnd(const testing::TestSuite&) override { Leave(suite_, program_, true); }
  void OnTestProgramEnd(const testing::UnitTest&) override { program_.reset(); }

private:
  // Removes the inner pair and points the process at the outer one.
  static void Leave(std::optional<FreshDataRoot>& inner, const std::optional<FreshDataRoot>& outer, bool registry) {
    inner.reset();
    if (outer) outer->Apply(registry);
  }

  std::optional<FreshDataRoot> program_;
  std::optional<FreshDataRoot> suite_;
  std::optional<FreshDataRoot> test_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  unsetenv("XDG_DATA_HOME");
  // No test, and no program a test starts, sees the machine's USB bus: the emulated modules.
  setenv("ORBEL_LIBUSB_LIBRARY", ORBEL_BINARY_DIR "/lib/liborbel_libusb_emu.so", 1);
  // Global environments (the GUI suites' application) set up under the program's pair.
  testing::UnitTest::GetInstance()->listeners().Append(std::make_unique<FreshDataRootPerTest>().release());
  return RUN_ALL_TESTS();
}

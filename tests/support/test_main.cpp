// Entry of every test program: each test gets a fresh, empty data root and lock folder, so that
// no test reads or writes the user's own files or locks, nor what an earlier test of the same
// process left behind (ctest runs a whole suite in one process). A suite's set-up
// (SetUpTestSuite) gets a pair of its own, which its tests' pairs replace while they run.
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

class FreshDataRoot {
public:
  FreshDataRoot() : dataRoot_("orbel-data"), runtimeDir_("orbel-run") { Apply(); }
  // Points the process at this pair again (after an inner pair ended).
  void Apply() const {
    setenv("ORBEL_DATA_DIR", dataRoot_.path().c_str(), 1);
    // Named locks of tests stay apart from those of a running analyzer.
    setenv("XDG_RUNTIME_DIR", runtimeDir_.path().c_str(), 1);
  }

private:
  orbel::test::TempDir dataRoot_;
  orbel::test::TempDir runtimeDir_;
};

class FreshDataRootPerTest : public testing::EmptyTestEventListener {
public:
  void OnTestProgramStart(const testing::UnitTest&) override { program_.emplace(); }
  void OnTestSuiteStart(const testing::TestSuite&) override { suite_.emplace(); }
  void OnTestStart(const testing::TestInfo&) override { test_.emplace(); }
  void OnTestEnd(const testing::TestInfo&) override { Leave(test_, suite_); }
  void OnTestSuiteEnd(const testing::TestSuite&) override { Leave(suite_, program_); }
  void OnTestProgramEnd(const testing::UnitTest&) override { program_.reset(); }

private:
  // Removes the inner pair and points the process at the outer one.
  static void Leave(std::optional<FreshDataRoot>& inner, const std::optional<FreshDataRoot>& outer) {
    inner.reset();
    if (outer) outer->Apply();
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

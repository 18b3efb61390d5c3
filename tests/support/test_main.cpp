// Entry of every test program: each test process gets a fresh, empty data root and lock
// folder, so that no test reads or writes the user's own files or locks.
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  orbel::test::TempDir dataRoot("orbel-data");
  setenv("ORBEL_DATA_DIR", dataRoot.path().c_str(), 1);
  // Named locks of tests stay apart from those of a running analyzer.
  orbel::test::TempDir runtimeDir("orbel-run");
  setenv("XDG_RUNTIME_DIR", runtimeDir.path().c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  return RUN_ALL_TESTS();
}

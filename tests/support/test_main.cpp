// Entry of every test program: each test process gets a fresh, empty data root so that
// no test ever reads or writes the user's own files.
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  orbel::test::TempDir dataRoot("orbel-data");
  setenv("ORBEL_DATA_DIR", dataRoot.path().c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  return RUN_ALL_TESTS();
}

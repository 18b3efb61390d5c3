#pragma once
// Tests that read and write the shared "Setup.dat" start and end with an empty data root, so
// no test sees another's settings.
#include "foundation/files/data_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orbel::test {

class CleanDataRootTest : public ::testing::Test {
protected:
  void SetUp() override { std::filesystem::remove_all(GetDataRoot()); }
  void TearDown() override { std::filesystem::remove_all(GetDataRoot()); }
};

}  // namespace orbel::test

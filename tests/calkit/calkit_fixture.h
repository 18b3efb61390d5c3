#pragma once
// What the kit tests share: an empty data root per test, an installed device module of a
// chosen hardware family, and the errors the kit operations raise.
#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "link/device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace orbel::test {

class KitTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::remove_all(GetDataRoot());
    TDevice::Install(&device);
  }
  void TearDown() override {
    TDevice::Install(nullptr);
    std::filesystem::remove_all(GetDataRoot());
  }
  TDevice device;
};

// The SCPI number of the EAbort that fn raises, or -1 when it raises none.
inline int ErrorOf(const std::function<void()>& fn, std::string* message = nullptr) {
  try {
    fn();
  } catch (const EAbort& e) {
    if (message) *message = e.what();
    return e.HelpContext();
  }
  return -1;
}

}  // namespace orbel::test

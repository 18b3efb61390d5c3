// The 2-Port VoviZor key of a main window on the calibrating bench: the window is given the
// bench's module front end and collection, engine, kits and measurement record, as the program
// gives them; the key's handler waits nested, its pump driving the engine, and the module
// switches through the search and the standards in their order before the terms that give the
// known device back are installed.
#include <string>

#include <gtest/gtest.h>

#include "support/vovizor/keyed_module_window.h"

namespace orbel::test {
namespace vovizor_key_test {

constexpr double kTolerance = 1e-4;

using VoviZorKey = KeyedModuleWindow;

TEST_F(VoviZorKey, TwoPortsSwitchTheSearchAndTheStandardsInTheirOrder) {
  PlugCrossed();
  ecal->SetAutoOrientation(true);
  const int updates = h.swept.scanner->Run().UpdateCount();
  Click(PageId::bbECal, KeyId::btECal2Port);
  EXPECT_FALSE(ecal->ProcedureRunning());
  EXPECT_EQ(ecal->LastError().number, 0) << ecal->LastError().message;
  EXPECT_EQ(SwitchedStates(), kCrossedTwoPortSwitches);
  EXPECT_EQ(window.lockCaption, "2-Port VoviZor");
  ExpectCleanedUp(updates);
  EXPECT_LT(DeviceError(), kTolerance);
}

}  // namespace vovizor_key_test
}  // namespace orbel::test

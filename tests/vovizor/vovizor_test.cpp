// VoviZor and the orientation search on the bench: the analyzer behind known error boxes, the
// module cabled crosswise (A to port 2, B to port 1) with a characterization equal to its
// standards. A 2-port VoviZor with the search finds the cabling, measures the module's
// standards in their order and installs terms that give a known device back; the orientation
// cases of the settings and the search, and failures that keep the former calibration.
#include <array>
#include <complex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "foundation/errors.h"
#include "model/scan_range.h"
#include "support/calkit/table_file.h"
#include "support/vovizor/calibrating_bench.h"
#include "sweep/scanner/scanner.h"
#include "vovizor/modules/module_types.h"

namespace orbel::test {
namespace vovizor_test {

constexpr double kTolerance = 1e-4;

using VoviZor = CalibratingBench;

TEST_F(VoviZor, TwoPortsWithTheSearchOnCrossedCablesGiveAKnownDeviceBack) {
  PlugCrossed();
  const int updates = h.swept.scanner->Run().UpdateCount();
  ecal->SetAutoOrientation(true);
  ASSERT_TRUE(ecal->StartVoviZor(2, {0, 1}, false));
  EXPECT_EQ(window.lockCaption, "2-Port VoviZor");
  ASSERT_TRUE(RunProcedure()) << ecal->LastError().message;
  EXPECT_EQ(ecal->GetOrientation(0), 1);
  EXPECT_EQ(ecal->GetOrientation(1), 0);
  EXPECT_EQ(SwitchedStates(), kCrossedTwoPortSwitches);
  ExpectCleanedUp(updates);
  EXPECT_EQ(h.Range().Raw().CalTrigSource, 0);
  EXPECT_LT(DeviceError(), kTolerance);
}

TEST_F(VoviZor, OrientationCasesOfTheSettingsAndTheSearch) {
  PlugCrossed();
  ecal->SetAutoOrientation(false);
  struct Case {
    std::array<int, 2> table;
    std::vector<int> ports;
    int number;
    std::string message;
  };
  const Case cases[] = {
      {{0, 0}, {0, 1}, 231, "Orientation Settings Error for Analyzer Port(s): 1"},
      {{1, -1}, {1}, 231, "Orientation Settings Error for Analyzer Port(s): 2"},
      {{-1, 0}, {1}, 0, ""},
  };
  for (const Case& c : cases) {
    ecal->SetOrientation(0, c.table[0]);
    ecal->SetOrientation(1, c.table[1]);
    const bool started = ecal->StartVoviZor(static_cast<int>(c.ports.size()), c.ports, false);
    const bool ok = started && RunProcedure();
    EXPECT_EQ(ok, c.number == 0) << c.message;
    EXPECT_EQ(ecal->LastError().number, c.number);
    EXPECT_EQ(ecal->LastError().message, c.message);
  }
  // The search alone: crossed cables give {B, A}; with no module port cabled nothing is found.
  ASSERT_TRUE(ecal->StartAutoOrientation());
  ASSERT_TRUE(RunProcedure());
  EXPECT_EQ(ecal->GetOrientation(0), 1);
  EXPECT_EQ(ecal->GetOrientation(1), 0);
  ASSERT_TRUE(emu.command("cable bench none"));
  ASSERT_TRUE(ecal->StartAutoOrientation());
  EXPECT_FALSE(RunProcedure());
  EXPECT_EQ(ecal->LastError().number, 230);
}

TEST_F(VoviZor, FailuresKeepTheFormerCalibrationAndGiveTheKitBack) {
  PlugCrossed();
  OrientCrossed();
  const int updates = h.swept.scanner->Run().UpdateCount();
  // Cancelled through the lock during the standards: 232.
  ASSERT_TRUE(ecal->StartVoviZor(2, {0, 1}, false));
  ASSERT_TRUE(DriveUntil([&] { return h.state.State == 1; }));
  ecal->CancelProcedure();
  EXPECT_FALSE(RunProcedure());
  EXPECT_EQ(ecal->LastError().number, 232);
  ExpectCleanedUp(updates);
  // A second start while one runs: 200, the first completes.
  ASSERT_TRUE(ecal->StartVoviZor(1, {0}, false));
  EXPECT_FALSE(ecal->StartVoviZor(1, {1}, false));
  EXPECT_EQ(ecal->LastError().number, 200);
  EXPECT_TRUE(RunProcedure()) << ecal->LastError().message;
  ExpectCleanedUp(updates);
  // The module pulled during the standards: the change sets the cancel flag.
  ASSERT_TRUE(ecal->StartVoviZor(1, {1}, false));
  ASSERT_TRUE(emu.command("unplug bench"));
  modules->RefreshModules();
  EXPECT_FALSE(RunProcedure());
  EXPECT_EQ(ecal->LastError().number, 232);
  ExpectCleanedUp(updates);
  // Without a module: 241 at the start.
  EXPECT_FALSE(ecal->StartVoviZor(1, {0}, false));
  EXPECT_EQ(ecal->LastError().number, 241);
}

}  // namespace vovizor_test
}  // namespace orbel::test

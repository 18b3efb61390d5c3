// The built program on the emulated module with a calibration module cabled crosswise to its
// ports (A to port 2, B to port 1), its standards equal to its characterization, type 0 with its
// 500 ms settle on the real clock: a remote 2-port VoviZor finds the cabling and installs the
// terms a manual SOLT installs on the same error boxes and switch terms (tests/program/
// solt_program.h), without the leak (the VoviZor measures no isolation, so the ports do not
// leak here); and a preset from another connection while a VoviZor is parked ends it, the
// user's kit selected again and the preset's calibration trigger kept.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "solt_program.h"
#include "support/built_module.h"
#include "support/remote_clients/line_client.h"

namespace orbel::test {
namespace vovizor_program_test {

using namespace solt_program;

// The characterization's 24-bit codes step by about 4e-7; the solve carries that into the
// terms amplified by at most a few hundred.
constexpr double kTermTolerance = 1e-4;

class VoviZorProgram : public SoltProgram {
protected:
  static void SetUpTestSuite() {
    // The characterization on a 10 MHz grid that holds the channel's points (1 to 3 GHz).
    static TempDir files("orbel-vovizor-program");
    const std::optional<std::string> plug = BuiltModuleLines(files.path(), "prog", 0, "PV000001", "241:9e8:3.3e9");
    ASSERT_TRUE(plug) << "the module image builder failed (it needs python3-numpy)";
    NextLaunch().usbControl = *plug + "cable prog A=2 B=1\n";
  }
  void SetUp() override {
    SoltProgram::SetUp();
    leak = false;
  }
  // The error boxes and switch terms set, awaited through a plain thru; the module's standards
  // take the ports again at its next switch.
  void ConnectBoxes() {
    ConnectAndAwait("connect thru", [](int) {
      emu::TwoPort s{};
      s[1][0] = s[0][1] = 1.0;
      return s;
    });
  }
};

TEST_F(VoviZorProgram, ARemoteVoviZorInstallsTheTermsOfAManualSolt) {
  SetUpSweep();
  if (HasFatalFailure()) return;
  ConnectBoxes();
  if (HasFatalFailure()) return;
  Send("SENS:CORR:COLL:ECAL:ORI:STAT ON");
  EXPECT_EQ(c->Query("SENS1:CORR:COLL:ECAL:SOLT2 1,2;*OPC?"), "1");
  EXPECT_EQ(Error(), "0,\"No error\"");
  EXPECT_EQ(c->Query("SENS1:CORR:TYPE1?"), "SOLT2,1,2");
  ExpectBoxTerms(kTermTolerance);
}

TEST_F(VoviZorProgram, APresetFromAnotherConnectionEndsAParkedVoviZor) {
  // What the preset gives the calibration trigger; the user's choice is the other.
  Send("SYST:PRES");
  const std::string presetFree = c->Query("SENS1:CORR:TRIG:FREE?").value_or("");
  ASSERT_TRUE(presetFree == "0" || presetFree == "1") << presetFree;
  SetUpSweep();
  if (HasFatalFailure()) return;
  ConnectBoxes();
  if (HasFatalFailure()) return;
  Send(std::string("SENS1:CORR:TRIG:FREE ") + (presetFree == "1" ? "OFF" : "ON") + ";:SENS1:CORR:COLL:CKIT 5");
  const std::string userKit = c->Query("SENS1:CORR:COLL:CKIT?").value_or("");

  LineClient parked;
  ASSERT_TRUE(parked.Connect(Program().port));
  ASSERT_TRUE(parked.Send("SENS1:CORR:COLL:ECAL:SOLT2 1,2;*OPC?\n"));
  // The VoviZor measures its standards with the module's kit selected.
  ASSERT_TRUE(PollUntil([&] { return c->Query("SENS1:CORR:COLL:CKIT?").value_or(userKit) != userKit; }))
      << "the VoviZor never selected the module's kit";
  Send("SYST:PRES");
  EXPECT_EQ(parked.ReadLine(), "1");
  EXPECT_EQ(parked.Query("SYST:ERR?"), "-232,\"VoviZor Execution Error\"");
  EXPECT_EQ(c->Query("SENS1:CORR:COLL:CKIT?"), userKit);
  EXPECT_EQ(c->Query("SENS1:CORR:TRIG:FREE?"), presetFree);
  EXPECT_EQ(c->Query("SENS1:CORR:TYPE1?"), "NONE");
  EXPECT_EQ(Error(), "0,\"No error\"");
}

}  // namespace vovizor_program_test
}  // namespace orbel::test

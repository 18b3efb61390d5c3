// The program on an emulated calibration module: the module plugged before the start is found
// by the start-up's scan, and the module settings set remotely are in "CalKits.dat" beside the
// kit library's section after the program ends on SIGTERM.
#include <gtest/gtest.h>

#include "foundation/settings/fast_ini.h"
#include "program/program_host.h"

namespace orbel::test {
namespace {

class ECalProgram : public ProgramClientTest {
protected:
  static void SetUpTestSuite() { NextLaunch().usbControl = "plug program type=1 serial=PG000001\n"; }
};

TEST_F(ECalProgram, TheStartUpFindsTheModuleAndItsSettingsSurviveSigterm) {
  EXPECT_EQ(Ask("SYST:COMM:ECAL:READ?"), "1");
  EXPECT_EQ(Ask("SYST:COMM:ECAL:IMP 2,OPEN;IMP? 1;:SYST:ERR?"), "OPEN;0,\"No error\"");
  // A kit selected, so that the kit library writes its own section too.
  EXPECT_EQ(Ask("SENS:CORR:COLL:CKIT 5;:SENS:CORR:COLL:ECAL:UCH CHAR2;:SENS:CORR:COLL:ECAL:ORI:STAT OFF;"
                ":SENS:CORR:COLL:ECAL:PATH 1,2;:SENS:CORR:COLL:ECAL:THER:COMP OFF;:SYST:ERR?"),
            "0,\"No error\"");
  c.reset();
  Running& r = Program();
  r.child->terminate();
  r.child->wait();
  const TFastIni calKits(DataFolder("CalKit") / "CalKits.dat");
  EXPECT_EQ(calKits.ReadInteger("ECal", "CharacterizationNum", -1), 2);
  EXPECT_FALSE(calKits.ReadBool("ECal", "AutoOrientation", true));
  EXPECT_FALSE(calKits.ReadBool("ECal", "ThermoCompensation", true));
  EXPECT_EQ(calKits.ReadInteger("ECal", "Orientation[0]", -5), 1);
  EXPECT_TRUE(calKits.SectionExists("CalKits"));
}

}  // namespace
}  // namespace orbel::test

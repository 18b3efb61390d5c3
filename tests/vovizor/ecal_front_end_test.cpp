// The module front end without a module: its settings with their clamps and change events,
// and every procedure command failing with the analyzer's or the module's reason (or refused
// for its ports) while the channel's installed correction stays as it was.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calkit/data/cal_data_parts.h"
#include "calkit/ecal_front_end.h"
#include "link/device.h"
#include "model/stages/correction_tables.h"
#include "support/expect_abort.h"
#include "support/scoped_install.h"
#include "support/scpi/sweep_host.h"
#include "support/vovizor/front_end_fixture.h"
#include "vovizor/icm_config.h"

namespace orbel::test {
namespace ecal_front_end_test {

TEST(ECalWithoutModule, SettingsClampAndFireOnlyWhenTheyChange) {
  FrontEndWithoutModules none;
  TECalFrontEnd& ecal = none.ecal;
  int changes = 0;
  ecal.OnChange = [&] { ++changes; };
  EXPECT_EQ(ecal.GetOrientation(0), 0);
  EXPECT_EQ(ecal.GetOrientation(1), 1);
  ecal.SetOrientation(0, 2);
  ecal.SetOrientation(0, 2);
  EXPECT_EQ(changes, 1);
  ecal.SetOrientation(1, 99);  // four module ports without a module
  EXPECT_EQ(ecal.GetOrientation(1), 3);
  ecal.SetOrientation(1, -2147483647);
  EXPECT_EQ(ecal.GetOrientation(1), -1);
  EXPECT_EQ(changes, 3);
  ExpectAbort([&] { ecal.SetOrientation(2, 0); }, 221, "Invalid port index");
  ExpectAbort([&] { ecal.SetOrientation(-1, 0); }, 221, "Invalid port index");
  ExpectAbort([&] { (void)ecal.GetOrientation(2); }, 221, "Invalid port index");

  for (const char* bad : {"CHAR4", "char1", "CHAR", "CHAR11", "", " CHAR1"})
    ExpectAbort([&] { ecal.SetCharacterizationByName(bad); }, 220, "Parameter error");
  EXPECT_EQ(ecal.GetCharacterizationName(), "CHAR0");
  ecal.SetCharacterizationByName("CHAR3");
  ecal.SetCharacterizationByName("CHAR3");
  EXPECT_EQ(ecal.GetCharacterizationName(), "CHAR3");
  EXPECT_EQ(changes, 4);

  EXPECT_TRUE(ecal.AutoOrientation());
  EXPECT_TRUE(ecal.ThermoCompensation());
  EXPECT_FALSE(ecal.ForceUnknThru());
  ecal.SetAutoOrientation(false);
  ecal.SetThermoCompensation(false);
  ecal.SetThermoCompensation(false);
  EXPECT_FALSE(ecal.AutoOrientation());
  EXPECT_FALSE(ecal.ThermoCompensation());
  EXPECT_EQ(changes, 6);
  EXPECT_FALSE(ecal.IsModulePresent());
  EXPECT_EQ(ecal.GetCharacterizationInfo(), "");
}

TEST(ECalWithoutModule, TheSoftKeysOptionsClampNotifyOnlyOnAChangeAndNoModuleIsSeen) {
  FrontEndWithoutModules none;
  TECalFrontEnd& ecal = none.ecal;
  int changes = 0;
  ecal.OnChange = [&] { ++changes; };
  const struct {
    int asked, kept;
  } characterizations[] = {{2, 2}, {2, 2}, {9, 3}, {-4, 0}}, ports[] = {{1, 1}, {5, 1}, {-1, 0}};
  for (const auto& c : characterizations) {
    ecal.SetCharacterization(c.asked);
    EXPECT_EQ(ecal.CharacterizationNum(), c.kept) << c.asked;
  }
  EXPECT_EQ(ecal.GetCharacterizationName(), "CHAR0");
  for (const auto& p : ports) {
    ecal.SetRemotePort(p.asked);
    EXPECT_EQ(ecal.RemotePort(), p.kept) << p.asked;
  }
  ecal.SetRemoteHideAux(true);
  ecal.SetRemoteHideAux(true);
  EXPECT_EQ(changes, 6);
  // Three steps of 0.5 s and the fixed 0.1 s, then the extra time stored on top (0.3..100 s).
  EXPECT_DOUBLE_EQ(ecal.GetRemoteCycleTime(), 2.1);
  ecal.SetRemoteCycleTime(2.5);
  EXPECT_DOUBLE_EQ(ecal.GetRemoteCycleTime(), 2.5);
  EXPECT_EQ(changes, 7);
  ecal.SetRemoteCycleTime(0);
  EXPECT_DOUBLE_EQ(ecal.Settings().RemoteCycleTime, 0.3);

  EXPECT_EQ(ecal.GetModuleType(), -1);
  EXPECT_TRUE(ecal.IsStandardModule());
  EXPECT_EQ(ecal.GetModuleDescription(), "");
  EXPECT_EQ(ecal.GetManualState(), -1);
  EXPECT_FALSE(ecal.IsStateAvailable(0));
  EXPECT_EQ(ecal.GetModulePortCount(), 4);
  EXPECT_EQ(ecal.GetPortOrientationText(0), "A");
  ecal.SetOrientation(0, -1);
  EXPECT_EQ(ecal.GetPortOrientationText(0), "None");
  ecal.SetOrientation(1, 2);
  EXPECT_EQ(ecal.GetPortOrientationText(1), "C");
  ExpectAbort([&] { (void)ecal.GetPortOrientationText(2); }, 221, "Invalid port index");
}

TEST(IcmConfigWithoutModules, ItsSettingsClampAndNotifyOnlyOnAChange) {
  FrontEndWithoutModules noModule;
  TInLineModuleConfig icm{noModule.modules, noModule.ecal, nullptr};
  // Both switches start on: off first, so each setting below is a change.
  icm.SetAutoConfig(false);
  icm.SetSameCharacterization(false);
  int changes = 0;
  icm.OnChange = [&] { ++changes; };
  icm.SetAutoConfig(true);
  icm.SetAutoConfig(true);
  icm.SetSameCharacterization(true);
  for (int scope : {7, 1, -3}) icm.SetRecorrectionScope(scope);
  EXPECT_TRUE(icm.AutoConfig());
  EXPECT_TRUE(icm.SameCharacterization());
  EXPECT_EQ(icm.RecorrectionScope(), kRecorrectActiveChannel);
  EXPECT_EQ(changes, 4);
  icm.ExecuteAutoConfig();
  icm.Recorrect();
  icm.RunReferenceCalibration(2, {0, 1});
  EXPECT_EQ(changes, 4) << "no module: the operations change nothing";
}

TEST(ECalWithoutModule, UnknownThruIsForcedOffOnFamilyOne) {
  for (int family : {1, 21}) {
    SCOPED_TRACE(family);
    TDevice device;
    device.HardwareFamily = family;
    TDevice::Install(&device);
    FrontEndWithoutModules none;
    int changes = 0;
    none.ecal.OnChange = [&] { ++changes; };
    none.ecal.SetForceUnknThru(true);
    EXPECT_EQ(none.ecal.ForceUnknThru(), family != 1);
    EXPECT_EQ(changes, family != 1 ? 1 : 0);
    TDevice::Install(nullptr);
  }
}

// The module pages' procedures fail as the others do (the analyzer first), the module's own
// operations for want of a module; the orientation cycles through the four ports of no module.
TEST(ECalWithoutModule, TheModulePagesProceduresFailAndTheOrientationCycles) {
  FrontEndWithoutModules none;
  TECalFrontEnd& ecal = none.ecal;
  struct Row {
    std::function<bool()> run;
    int number;
  };
  const Row rows[] = {
      {[&] { return ecal.CharacterizeModule(); }, 240},    {[&] { return ecal.StartCharacterization(19, 3); }, 240},
      {[&] { return ecal.EraseCharacterization(); }, 240}, {[&] { return ecal.EraseAllUserCharacterizations(); }, 240},
      {[&] { return ecal.SetSwitchState(3); }, 241},       {[&] { return ecal.Backup("m.acm"); }, 241},
      {[&] { return ecal.Restore("m.acm"); }, 241},
  };
  for (const Row& row : rows) {
    ecal.SetLastError(0, "");
    EXPECT_FALSE(row.run());
    EXPECT_EQ(ecal.LastError().number, row.number);
  }
  EXPECT_EQ(ecal.GetBackupFileName(), "");
  for (const int expected : {1, 2, 3, -1, 0}) {
    ecal.CycleOrientation(0);
    EXPECT_EQ(ecal.GetOrientation(0), expected);
  }
  EXPECT_EQ(ecal.GetOrientation(1), 1);
}

// The channels' calibration data exist before the host makes the channels.
struct NoModuleCalParts {
  CalDataChannelParts parts;
  test::ScopedInstall partsSeam{InstallChannelParts, &parts};
};

class NoModuleHost : private NoModuleCalParts, public SweepHost {
protected:
  NoModuleHost() {
    context.ecal = &none.ecal;
    context.engine = module.get();
  }
  FrontEndWithoutModules none{&context};
};

TEST_F(NoModuleHost, ProceduresFailWithTheReasonAndLeaveTheCorrection) {
  const std::vector<std::string> procedures = {
      "SENS:CORR:COLL:ECAL:SOLT1 1",  "SENS:CORR:COLL:ECAL:SOLT2 1,2", "SENS:CORR:COLL:ECAL:ERES 2,1",
      "SENS:CORR:COLL:ECAL:ORI:EXEC", "SENS:CORR:COLL:ECAL:CCH",       "SENS:CORR:OFFS:COLL:ECAL 1,2",
      "SENS:CORR:VMC:COLL:ECAL:SAVE \"mix\"",
  };
  // A one-port calibration of port 1 is installed; nothing the commands do may touch it.
  const int ports[2] = {0, 0};
  Range(0).Corrections().SetCorrection(0, 0, std::make_unique<TCorrRange>(3, ports, Range(0).Plan()));
  const TCorrRange* installed = Range(0).Corrections().GetCorrRange(0, 0);
  ASSERT_NE(installed, nullptr);
  for (bool connected : {false, true}) {
    SCOPED_TRACE(connected ? "ready" : "not ready");
    if (connected) Connect();
    auto c = Client();
    Range(0).SetCorrectionEnabled(true);
    const std::string expected =
        connected ? "-241,\"VoviZor Module not ready\"" : "-240,\"Analyzer not ready\"";
    const auto correctionStays = [&] {
      EXPECT_TRUE(Range(0).Switches().CorrectionEnabled);
      EXPECT_EQ(Range(0).Corrections().GetCorrRange(0, 0), installed);
      EXPECT_EQ(Range(0).Corrections().GetCorrRange(1, 1), nullptr);
    };
    for (const std::string& message : procedures) {
      SCOPED_TRACE(message);
      EXPECT_EQ(c->Query(message + ";:SYST:ERR?"), expected);
      correctionStays();
    }
    // More ports than the analyzer has: refused before the module is asked.
    for (const char* message : {"SENS:CORR:COLL:ECAL:SOLT3 1,2,3", "SENS:CORR:COLL:ECAL:SOLT4 1,2,3,4"}) {
      SCOPED_TRACE(message);
      EXPECT_EQ(c->Query(std::string(message) + ";:SYST:ERR?").value_or("").substr(0, 5), "-221,");
      correctionStays();
    }
    EXPECT_EQ(c->Query("SENS:CORR:COLL:ECAL:INF?;:SYST:ERR?"), "\"\";-241,\"VoviZor Module is not ready\"");
  }
}

// Without a module the remote states, temperature and data refuse with 241; the module is not
// ready and its characterizations have no points.
TEST_F(NoModuleHost, ModuleStatesAndDataAnswerThatNoModuleIsReady) {
  auto c = Client();
  const std::string notReady = "-241,\"VoviZor Module not ready\"";
  struct Row {
    std::string message, reply;
  };
  const std::vector<Row> rows = {
      {"SYST:COMM:ECAL:IMP 1,OPEN;:SYST:ERR?", notReady},
      {"SYST:COMM:ECAL:IMP? 1;:SYST:ERR?", notReady},
      {"SYST:COMM:ECAL:THRU 1,2;:SYST:ERR?", notReady},
      {"SYST:COMM:ECAL:CHEC;:SYST:ERR?", notReady},
      {"SYST:COMM:ECAL:TEMP:SENS?;:SYST:ERR?", notReady},
      {"SYST:COMM:ECAL:FREQ:DATA?;:SYST:ERR?", notReady},
      {"SYST:COMM:ECAL:DATA? \"A\",\"SHOR\";:SYST:ERR?", notReady},
      {"SYST:COMM:ECAL:DATA? \"AB\",\"S21\",\"USER2\";:SYST:ERR?", notReady},
      {"SYST:COMM:ECAL:DATA? \"CHECK\",\"S44\";:SYST:ERR?", notReady},
      {"SYST:COMM:ECAL:READ?;:SYST:ERR?", "0;0,\"No error\""},
      {"SYST:COMM:ECAL:POIN? \"USER1\";:SYST:ERR?", "0;0,\"No error\""},
  };
  for (const Row& row : rows) EXPECT_EQ(c->Query(row.message), row.reply) << row.message;
}

}  // namespace ecal_front_end_test
}  // namespace orbel::test

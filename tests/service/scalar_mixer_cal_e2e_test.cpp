// The scalar mixer calibration end to end over the raw socket: the engine on the emulated
// module with frequency offset on (port 2 one gigahertz above port 1), receivers whose gains
// the factory tables do not know, ideal standards, the emulated NRP-Z sensor on port 1 behind
// the program's meter and the service object, and the module's converter (gain 0.5) as the
// device. After OPEN, SHORT and LOAD on both ports, THRU, PMETer and SAVE, the corrected
// conversion S21 is the converter's own gain.
#include "calkit/cal_hosts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/cal_measure.h"
#include "calkit/kits/cal_std.h"
#include "foundation/numerics/complex.h"
#include "link/power_meter/instrument_libraries.h"
#include "link/power_meter/power_meter.h"
#include "model/stages/correction_tables.h"
#include "service/power_sensor_meter.h"
#include "service/service.h"
#include "support/calkit/solt_kit.h"
#include "support/platform/emulated_sensor.h"
#include "support/scoped_field.h"
#include "support/scoped_install.h"
#include "support/scpi/sweep_host.h"
#include "support/sweep/measuring_channel.h"
#include "trace_cal_parts.h"
#include "support/link/meter_over_libraries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace orbel::test {
namespace scalar_mixer_cal_e2e_test {

constexpr int kPoints = 5;
constexpr double kOffset = 1e9;     // Hz, port 2 above port 1 and the converter's shift
constexpr double kGain = -6.0206;   // dB: the converter's 0.5

class ScalarMixerE2E : private TraceAndCalParts, public SweepHost {
protected:
  ScalarMixerE2E() {
    state.Engine = module.get();
    state.Channels = swept.views.get();
    TDevice::Install(&swept.device);
    kits = std::make_unique<TCalKitsDM>();
    SetUpMeasuringChannel(Channel(), kPoints, 1e4);
    // Receiver gains the factory tables do not know: raw S21 is 0.5 x 0.8 / 1.25 = 0.32. The
    // module's converter leaves out the driving port's tracking, so the boxes stay ideal.
    for (const char* c : {"noise 0", "crosstalk 0 0", "tables neutral", "errors identity", "gain reference port1 1.25",
                          "gain test port2 0.8"})
      Command(c);
    Connect();
    // Ideal standards, as the module's own open, short, load and thru are.
    TCalKit& kit = kits->SelectedKit();
    kit.Reset();
    const int shortStd = AddWideStandard(kit, kStdShort), openStd = AddWideStandard(kit, kStdOpen),
              loadStd = AddWideStandard(kit, kStdLoad), thruStd = AddWideStandard(kit, kStdThru);
    for (int p = 0; p < 2; ++p) {
      kit.SetShortStd(p, 0, shortStd);
      kit.SetOpenStd(p, 0, openStd);
      kit.SetLoadStd(p, 0, loadStd);
    }
    kit.SetThruStd(1, 0, 0, thruStd);
    kit.SetThruStd(0, 1, 0, thruStd);
    TScanRange& r = Range(0);
    r.Plan().BeginUpdate();
    r.Raw().SetFomMultiplier(1, 1);
    r.Raw().SetFomDivider(1, 1);
    r.Raw().SetFomOffset(1, kOffset);
    r.Raw().SetFomState(true);
    r.Plan().EndUpdate();
    meter.SetPowerMeterType(PowerMeterKind::Nrpz);
    sensor.Run("nrpz NRP-Z21");
    sensor.Run("source module " + swept.env.resourceName + " port1");
    a = Client();
  }
  ~ScalarMixerE2E() override {
    a.reset();
    meter.Disconnect();
    if (state.State == 1) EndCalSweep(state);
    kits.reset();
    TDevice::Install(nullptr);
  }

  TChannel& Channel() { return *swept.channels[0]; }
  TCalData& Cal() { return GetTCalData(Channel()); }
  // The command and its completion, then the error queue: "0,\"No error\"" when all went well.
  std::string Run(const std::string& command) {
    const std::string done = a->Query(command + ";*OPC?").value_or("(none)");
    return done + " " + a->Query("SYST:ERR?").value_or("(none)");
  }
  // The corrected conversion S21 of every point after two whole sweeps.
  std::vector<double> CorrectedS21Db() {
    const int target = scanner->CycleCount() + 2;
    EXPECT_TRUE(RunUntil([&] { return scanner->CycleCount() >= target; }));
    std::vector<double> db;
    for (int i = 0; i < Range(0).Plan().Count(); ++i) {
      const Complex s = Range(0).ScanPoint(i)->Data[1][0];
      db.push_back(20 * std::log10(std::hypot(s.re, s.im)));
    }
    return db;
  }

  std::unique_ptr<TCalKitsDM> kits;
  CalMeasureState state;
  ScopedInstall stateSeam{InstallCalMeasureState, &state};
  EmulatedSensor sensor;
  MeterOverLibraries libraries;
  TPowerMeter& meter = libraries.meter;
  TPowerMeterSensor sensorMeter{meter};
  TService service{&sensorMeter};
  ScopedField<CalService*> serviceSeam{state.Service, &service};
  std::unique_ptr<LineClient> a;
};

TEST_F(ScalarMixerE2E, TheCorrectedConversionShowsTheConvertersGain) {
  const std::string ok = "1 0,\"No error\"";
  Command("connect mixer m=1 d=1 offset=" + std::to_string(kOffset) + " error=0");
  ASSERT_EQ(a->Query("SENS:CORR:STAT?").value_or(""), "0");
  for (double db : CorrectedS21Db()) EXPECT_NEAR(db, kGain + 20 * std::log10(0.8 / 1.25), 0.05) << "raw";

  const struct {
    const char* connection;
    const char* standard;
  } standards[] = {{"connect port1=open port2=open", "OPEN"},
                   {"connect port1=short port2=short", "SHOR"},
                   {"connect port1=load port2=load", "LOAD"}};
  for (const auto& s : standards) {
    Command(s.connection);
    for (const char* ports : {" 1,2", " 2,1"})
      ASSERT_EQ(Run(std::string("SENS:CORR:OFFS:COLL:") + s.standard + ports), ok) << s.standard << ports;
  }
  for (int p = 0; p < 2; ++p)
    for (int f = 0; f < 2; ++f) {
      EXPECT_TRUE(Cal().IsMixerOpenMeasured(p, f) && Cal().IsMixerShortMeasured(p, f) &&
                  Cal().IsMixerLoadMeasured(p, f))
          << p << f;
    }
  Command("connect thru");
  ASSERT_EQ(Run("SENS:CORR:OFFS:COLL:THRU 1,2"), ok);
  for (int f = 0; f < 2; ++f) EXPECT_TRUE(Cal().IsMixerThruMeasured(1, 0, f) && Cal().IsMixerThruMeasured(0, 1, f));
  // The sensor on port 1, matched: one step on each port's frequencies.
  Command("connect port1=load port2=load");
  ASSERT_EQ(Run("SENS:CORR:OFFS:COLL:PMET 1,2,0"), ok);
  for (int f = 0; f < 2; ++f) EXPECT_EQ(Cal().GetMixerPowerReadings(0, f).size(), std::size_t(kPoints)) << f;
  EXPECT_TRUE(Range(0).Raw().FomState) << "the offset mode is back on";

  ASSERT_EQ(Run("SENS:CORR:OFFS:COLL:SAVE"), ok);
  ASSERT_NE(Range(0).Corrections().GetFomCorrRange(1, 0), nullptr);
  EXPECT_EQ(a->Query("SENS:CORR:STAT?").value_or(""), "1");
  Command("connect mixer m=1 d=1 offset=" + std::to_string(kOffset) + " error=0");
  for (double db : CorrectedS21Db()) EXPECT_NEAR(db, kGain, 0.05);
}

}  // namespace scalar_mixer_cal_e2e_test
}  // namespace orbel::test

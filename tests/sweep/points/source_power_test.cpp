#include "sweep/points/dac_types.h"
#include "sweep/factory/frequency_plan.h"
#include "sweep/factory/power_module.h"
#include "sweep/factory/power_table_utils.h"

#include "support/factory_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace orbel {
namespace {

using TSetting = std::pair<std::uint16_t, std::uint16_t>;

TEST(AttenuatorWord, CodingOfEachDacType) {
  struct Case {
    int type, step, modelType;
    std::uint16_t word;
  };
  for (const Case& c : {Case{12, 5, 41, 5}, Case{12, 31, 41, 31}, Case{12, 32, 41, 0x82}, Case{12, 61, 41, 0x9F},
                        Case{12, 70, 41, 0x9F}, Case{1, 40, 0, 0x3F09}, Case{4, 62, 0, 0x3F1F},
                        Case{9, 28, 0, 28}, Case{9, 29, 0, 0x0100}, Case{9, 58, 0, 0x0300},
                        Case{10, 30, 26, 0x853B}, Case{10, 3, 26, 0x40E}, Case{13, 1, 46, 63035},
                        Case{13, 31, 46, 63035}, Case{13, 1, 53, 65535 - 8000}, Case{6, 7, 7, 7},
                        Case{7, 55, 0, 5 + 512}, Case{14, 16, 55, 66}, Case{16, 31, 58, 127},
                        Case{0, 12, 0, 0}, Case{17, 12, 0, 0}}) {
    EXPECT_EQ(AttenuatorWordOfType(c.type, c.step, c.modelType), c.word) << c.type << " " << c.step;
  }
}

TEST(AttenuatorWord, DacWordIsTheComplementWithinFullScale) {
  TPowerModule small(5);  // full scale 4095
  EXPECT_EQ(small.DacWord(100) & 0xFFFF, 0xFF9B);
  EXPECT_EQ(small.DacWord(5000) & 0xFFFF, 0xF000);
  EXPECT_EQ(small.DacWord(-20) & 0xFFFF, 0xFFFF);
  TPowerModule pxi(41);
  EXPECT_EQ(pxi.DacFullScale(), 65535);
  EXPECT_EQ(pxi.DefaultDac(), 6554);
  EXPECT_EQ(pxi.DacLowLimit(), 655);
  EXPECT_EQ(pxi.MaxDac(), 65535);
  EXPECT_EQ(pxi.DacWord(70000) & 0xFFFF, 0);
  EXPECT_EQ(pxi.AttenuatorWord(32), 0x82);
  EXPECT_TRUE(TPowerModule::IsUpperAttenuatorRange(30));
  EXPECT_FALSE(TPowerModule::IsUpperAttenuatorRange(29));
}

// The DAC curve of the fixture: relative gain y = t + t^2 / 2 with t = x / 20000, so the
// four stored points lie on one parabola and the fit reproduces it.
double CurveGainDb(double x) {
  const double t = x / 20000;
  return 10 * std::log10(1 + t + t * t / 2);
}
double CurveCode(double differenceDb) {
  const double y = std::pow(10, differenceDb / 10) - 1;
  return 20000 * (-1 + std::sqrt(1 + 2 * y));
}

// A PXI power table on plan 33, flat over frequency.
struct TPowerFixture {
  test::TFactoryImageConfig Config;
  TPowerModule Module{41};

  TPowerFixture() {
    BuildFrequencyPlan(Config.PowerPlan, Config.PowerGrid, Config.TopMHz * 1e6);
    BuildFrequencyPlan(Config.SystemPlan, Config.SystemGrid, Config.TopMHz * 1e6);
    const double a = Config.DacPoints[2], b = Config.DacPoints[3];
    const double low = DacLowLimitOfType(12) - Config.DacOffset;
    Config.DacPowerA = [a](int, int, double) { return CurveGainDb(a); };
    Config.DacPowerB = [b](int, int, double) { return CurveGainDb(b); };
    Config.LowLimitPower = [low](int, int, double) { return CurveGainDb(low); };
  }
  void Load() {
    TMemoryImage memory(test::BuildFactoryImage(Config));
    Module.LoadFactoryTables(memory, {21, true, false, Config.MemorySize});
    ASSERT_TRUE(Module.AllRfPowerLoaded());
  }
  int Dac(int step, double difference, double f = 1e9) const {
    const TFrequencyPosition at = LocateFrequency(Module.PowerGrid, f);
    return Module.DacForStep(0, at.I0, at.I1, at.T, step, difference);
  }
};

TEST(SourcePower, StepsWithoutCalibratedDacPickTheNearerStep) {
  TPowerFixture fx;
  fx.Config.CalibratedSteps.clear();
  fx.Config.StepCount = 3;
  fx.Config.StepPower = [](int, int step, double) { return 10.0 - 10 * step; };
  fx.Load();
  EXPECT_EQ(fx.Module.GetSourcePowerSetting(0, -4, 1e9), (TSetting{1, 0}));
  EXPECT_EQ(fx.Module.GetSourcePowerSetting(0, -5, 1e9), (TSetting{2, 0}));
  EXPECT_EQ(fx.Module.GetSourcePowerSetting(1, 25, 1e9), (TSetting{0, 0}));
  // Out of every step's reach: the nominal setting.
  EXPECT_EQ(fx.Module.GetSourcePowerSetting(0, 500, 1e9), (TSetting{10, 6554}));
}

TEST(SourcePower, FallBackOrderOnACalibratedTable) {
  TPowerFixture fx;
  fx.Config.StepCount = 4;
  fx.Config.CalibratedSteps = {0, 2};
  fx.Config.StepPower = [](int, int step, double) { return 10.0 - 10 * step; };
  fx.Load();
  const int limit1 = fx.Config.DacPoints[3] + fx.Config.DacOffset;
  const int limit0 = fx.Config.DacPoints[1] + fx.Config.DacOffset;

  const auto setting = [&](double target) { return fx.Module.GetSourcePowerSetting(0, target, 1e9); };
  const auto code = [](int c) { return static_cast<std::uint16_t>(c); };

  // a: the step above is nearer and its lowered code stays above the low limit.
  const int a = fx.Dac(1, -0.5);
  EXPECT_GE(a, 655);
  EXPECT_EQ(setting(-0.5), (TSetting{1, code(a)}));
  // b: the step below is nearer and its raised code stays within its B point.
  const int b = fx.Dac(2, 2);
  EXPECT_GT(b, fx.Config.DacOffset);
  EXPECT_LE(b, limit1);
  EXPECT_EQ(setting(-8), (TSetting{2, code(b)}));
  // c: above's code falls below the low limit, below's passes its B point: the nearer to
  // its own limit wins.
  const int cDown = fx.Dac(1, -1.35), cUp = fx.Dac(2, 8.65);
  EXPECT_TRUE(cDown >= 0 && cDown < 655);
  EXPECT_GT(cUp, limit1);
  EXPECT_EQ(setting(-1.35), (TSetting{1, code(cDown)}));
  // d: only a step above, its code below the low limit but not negative.
  const int d = fx.Dac(3, -1.35);
  EXPECT_EQ(setting(-21.35), (TSetting{3, code(d)}));
  // e: both exist but neither fits; the step below within full scale.
  const int e2 = fx.Dac(2, 8);
  EXPECT_LT(fx.Dac(1, -2), 0);
  EXPECT_TRUE(e2 > limit1 && e2 <= 65535);
  EXPECT_EQ(setting(-2), (TSetting{2, code(e2)}));
  // e: only a step below, past its B point but within full scale.
  const int e = fx.Dac(0, 5);
  EXPECT_GT(e, limit0);
  EXPECT_LE(e, 65535);
  EXPECT_EQ(setting(15), (TSetting{0, code(e)}));
  // f: only a step below, beyond full scale: full scale.
  EXPECT_GT(fx.Dac(0, 20), 65535);
  EXPECT_EQ(setting(30), (TSetting{0, 65535}));
  // g: only a step above, whose code would be negative: code 0.
  EXPECT_LT(fx.Dac(3, -20), 0);
  EXPECT_EQ(setting(-40), (TSetting{3, 0}));

  // Only the model's maximum power limits the request.
  fx.Module.LimitSourcePower = [](double power, double) { return std::min(power, -8.0); };
  EXPECT_EQ(fx.Module.GetSourcePowerSetting(0, 40, 1e9), (TSetting{2, static_cast<std::uint16_t>(b)}));
  EXPECT_EQ(fx.Module.AttenuatorWord(2), 2);
}

TEST(SourcePower, CalibratedCodesReproduceTheStoredCurve) {
  TPowerFixture fx;
  fx.Load();
  const int offset = fx.Config.DacOffset;
  // Calibrated steps follow the stored curve wherever it has a root.
  for (double dB : {-1.0, -0.3, 0.0, 0.7, 2.0, 3.5, 6.0})
    for (int step : {0, 10, 20}) EXPECT_NEAR(fx.Dac(step, dB), offset + CurveCode(dB), 1) << step << " " << dB;
  // Between calibrated steps and beyond the last one the codes stay finite and ordered.
  EXPECT_LT(fx.Dac(15, 0.5), fx.Dac(15, 1.5));
  EXPECT_LT(fx.Dac(35, -3), offset);
}

// The curves fitted once at load answer as fits made at each look-up would.
TEST(SourcePower, CurvesFittedAtLoadGiveTheCodesOfCurvesFittedPerLookUp) {
  TPowerFixture fx;
  const double a = fx.Config.DacPoints[2], b = fx.Config.DacPoints[3];
  fx.Config.DacPowerA = [a](int port, int k, double f) { return CurveGainDb(a) + 0.1 * k + 0.05 * port + 3e-11 * f; };
  fx.Config.DacPowerB = [b](int, int k, double f) { return CurveGainDb(b) - 0.2 * k - 2e-11 * f; };
  fx.Load();
  ASSERT_EQ(fx.Module.RfPorts[0].DacFits.size(), fx.Config.CalibratedSteps.size());
  std::vector<TSetting> kept;
  const auto settings = [&] {
    std::vector<TSetting> out;
    for (int port : {0, 1})
      for (double f : {1e6, 2.5e9, 8.9e9})
        for (double power : {-30.0, -12.3, -4.0, 0.0, 6.5}) out.push_back(fx.Module.GetSourcePowerSetting(port, power, f));
    return out;
  };
  kept = settings();
  for (TRfPowerPort& port : fx.Module.RfPorts) port.DacFits.clear();
  EXPECT_EQ(settings(), kept);
}

}  // namespace
}  // namespace orbel

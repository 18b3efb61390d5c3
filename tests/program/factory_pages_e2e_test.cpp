// The factory test's settling, isolation and transient pages on the emulated module under the
// main window with the session's service object: each item's verdict on a bench inside the
// limits and on one outside them.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "factory_test_on_module.h"
#include "verify/factorytest/factory_test.h"
#include "verify/factorytest/port_isolation.h"
#include "verify/factorytest/settling_time.h"
#include "verify/factorytest/transients.h"

namespace orbel::test {
namespace {
namespace factory_pages_e2e_test {

using FactoryPagesOnTheModule = FactoryTestOnModule;

// The module has no synthesizer object: each row's delay reaches its step records through the
// service object's override. Points settled shorter than the bench's time are ten times as
// noisy, so the settling time is the row above it.
TEST_F(FactoryPagesOnTheModule, SettlingTimeFollowsTheBenchsSettleTimeThroughTheDelayOverride) {
  ASSERT_TRUE(swept->Command("noise 1e-6"));
  ASSERT_TRUE(swept->Command("connect port1=open port2=open"));
  auto& page = form->TestPageOf<TSettlingTimePage>(FactoryPage::Settling6);
  const struct {
    const char* settle;
    const char* time;
    bool pass;
  } cases[] = {{"settle 42e-6 10", "45", true}, {"settle 58e-6 10", "60", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settle);
    ASSERT_TRUE(swept->Command(c.settle));
    ASSERT_TRUE(swept->Command("log clear"));
    page.Clear();
    page.MeasureClick();
    for (int col = 1; col <= 10; ++col) EXPECT_EQ(page.Grid().SafeGetCell(col, 12), c.time) << "column " << col;
    EXPECT_EQ(page.ResultText(), c.time);
    EXPECT_EQ(form->Protocol().Grid().SafeGetCell(3, 19), c.time);
    EXPECT_EQ(Verdict(5), c.pass ? form->Protocol().PassText() : form->Protocol().FailText());
    const std::set<std::uint32_t> delays = StepDelays();
    for (double us : TSettlingTimePage::kSettleDelays)
      EXPECT_TRUE(delays.count(static_cast<std::uint32_t>(us * 10))) << us << " µs in a step record";
    EXPECT_FALSE(service->Adjustments().SynthDelayState) << "the closing preset ends the override";
  }
}

// Crosstalk of -150 dB after a thru normalisation reads 150 dB in every band; -143 dB fails band
// 0 (145 dB) and passes bands 1 and 2.
TEST_F(FactoryPagesOnTheModule, IsolationIsTheNormalisedCrosstalkOfEachBand) {
  auto& page = form->TestPageOf<TPortIsolationPage>(FactoryPage::Isolation10);
  const struct {
    const char* crosstalk;
    const char* isolation;
    bool pass;
  } cases[] = {{"crosstalk 3.16227766e-8 3.16227766e-8", "150", true},
               {"crosstalk 7.07945784e-8 7.07945784e-8", "143", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.crosstalk);
    form->SelectPage(FactoryPage::Isolation10);
    ASSERT_TRUE(swept->Command("crosstalk 0 0"));
    ASSERT_TRUE(swept->Command("connect thru"));
    page.CalibrateClick();
    ASSERT_TRUE(swept->Command("connect port1=load port2=load"));
    ASSERT_TRUE(swept->Command(c.crosstalk));
    page.MeasureClick();
    for (int k = 0; k < 3; ++k)
      for (int col = 1; col <= 3; ++col) EXPECT_EQ(page.Grid().SafeGetCell(col, k), c.isolation) << k << " " << col;
    EXPECT_EQ(Verdict(9), c.pass ? form->Protocol().PassText() : form->Protocol().FailText());
  }
}

// The words of a run of points, joined: "|a|b|…|".
template <class Field>
std::string Joined(const std::vector<LoggedPoint>& points, Field field) {
  std::string text = "|";
  for (const auto& p : points) text += std::to_string(p.*field) + "|";
  return text;
}

// An attenuator transient of 0.6 dB shows in the ramp's row on both ports and fails item 16; the
// other set-ups see it only at their first point of the first of 20 averaged sweeps.
TEST_F(FactoryPagesOnTheModule, AnAttenuatorTransientFailsTheRampRowOnly) {
  ASSERT_TRUE(swept->Command("connect port1=load port2=load"));
  ASSERT_TRUE(swept->Command("transient attenuator 0.6"));
  auto& page = form->TestPageOf<TTransientsPage>(FactoryPage::Transients16);
  page.MeasureClick();
  const auto& limits = form->Limits().TransientLimits;
  for (int r = 0; r < 4; ++r)
    for (int col = 1; col <= 2; ++col) {
      SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(col));
      ASSERT_TRUE(page.Grid().GetIsNumber(col, r));
      const double v = page.Grid().GetValues(col, r);
      // The slow sweep's 3 Hz filter loses a few thousandths of a dB to the LO's tuning step.
      if (r == 2)
        EXPECT_NEAR(v, 0.6, 0.01);
      else
        EXPECT_LE(v, limits[static_cast<std::size_t>(r)]);
    }
  EXPECT_EQ(form->Protocol().Grid().SafeGetCell(3, 47), page.Grid().SafeGetCell(3, 2));
  EXPECT_EQ(Verdict(15), form->Protocol().FailText());

}

// The module's point commands carry each set-up of the transient page on the port measured: the
// standard one (attenuator 10, DAC 6554), the ramp 62 to 0 over 63 points (the attenuator word
// saturating at step 61) and the DAC meander 100/4000 over 11 points, its second code on every
// other tenth. Each set-up alone, as the log keeps only its last lines.
TEST_F(FactoryPagesOnTheModule, TheTransientSetUpsReachThePointCommands) {
  ASSERT_TRUE(swept->Command("connect port1=load port2=load"));
  ASSERT_TRUE(swept->Command("log points on"));
  auto& page = form->TestPageOf<TTransientsPage>(FactoryPage::Transients16);
  std::string ramp = "|61";
  for (int step = 61; step >= 0; --step) ramp += "|" + std::to_string(step);
  ramp += "|";
  const struct {
    const char* setUp;
    std::function<bool(int port)> measure;
    int LoggedPoint::*field;
    std::string run;  // a run of words the port's points carry
  } cases[] = {
      {"port switching", [&](int port) { double kept = 0; return page.MeasurePortSwitching(port, kept, 1e9); },
       nullptr, ""},
      {"attenuator ramp", [&](int port) { double kept = 0; return page.MeasureAttenuatorRamp(port, kept, 1e9); },
       &LoggedPoint::att, ramp},
      {"DAC meander", [&](int port) { double kept = 0; return page.MeasureDacMeander(port, kept, 1e9); },
       &LoggedPoint::dac, "|100|100|4000|100|4000|100|4000|100|4000|100|4000|"},
  };
  for (const auto& c : cases)
    for (int port = 0; port < 2; ++port) {
      SCOPED_TRACE(std::string(c.setUp) + " on port " + std::to_string(port + 1));
      ASSERT_TRUE(swept->Command("log clear"));
      ASSERT_TRUE(c.measure(port));
      std::vector<LoggedPoint> own;
      for (const LoggedPoint& p : LoggedPoints())
        if (p.port == port) own.push_back(p);
      if (c.field)
        EXPECT_NE(Joined(own, c.field).find(c.run), std::string::npos) << c.run;
      else
        EXPECT_TRUE(!own.empty() && own.back().att == 10 && own.back().dac == 6554) << "attenuator 10, DAC 6554";
    }
  ASSERT_TRUE(swept->Command("log points off"));
}

}  // namespace factory_pages_e2e_test
}  // namespace
}  // namespace orbel::test

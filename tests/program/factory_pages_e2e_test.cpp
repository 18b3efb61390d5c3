// The factory test's settling, isolation and transient pages on the emulated module under the
// main window with the session's service object: each item's verdict on a bench inside the
// limits and on one outside them.
#include <gtest/gtest.h>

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

}  // namespace factory_pages_e2e_test
}  // namespace
}  // namespace orbel::test

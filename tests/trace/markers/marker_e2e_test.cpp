// Markers end to end on the emulated module: on its built-in band-pass filter they find the
// -3 dB bandwidth, centre and Q of the circuit, and a tracking maximum marker follows when the
// module's connection changes from the filter to a thru.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "trace/emulated_traces.h"
#include "platform/fpga/emulator/wave_model.h"
#include "trace/markers/marker_functions.h"

namespace orbel::test {
namespace {

namespace emu = platform::fpga::emu;

constexpr int kLogMag = 0;

double S21Db(double f) { return 20 * std::log10(std::abs(emu::BandPassFilter(f)[1][0])); }

// Where the circuit's S21 crosses a level, by bisection between a frequency inside the band and
// one outside.
double Crossing(double level, double inside, double outside) {
  for (int k = 0; k < 100; ++k) {
    const double mid = (inside + outside) / 2;
    (S21Db(mid) > level ? inside : outside) = mid;
  }
  return inside;
}

TEST_F(EmulatedTraces, MarkersFindTheFilterBandwidthCentreAndQ) {
  AddChannel(401, 1e9, 3e9);
  ASSERT_TRUE(s.Command("connect dut"));
  TTrace& t = Trace(1);  // S21
  t.Scales().SetFormat(kLogMag);
  ConnectAndSweep();
  ASSERT_EQ(Count(), 401);

  // The maximum marker stands on the sweep point where the circuit is largest.
  int best = 0;
  for (int i = 1; i < Count(); ++i)
    if (S21Db(Frequency(i)) > S21Db(Frequency(best))) best = i;
  TMarkers& set = t.Markers();
  TMarker& m = set.Marker(0);
  m.SetEnabled(true);
  ASSERT_TRUE(m.SearchWithType(kSearchMax));
  EXPECT_NEAR(m.GetStimulus(), Frequency(best), 1);
  EXPECT_NEAR(m.GetValue().first, S21Db(Frequency(best)), 1e-4);

  set.SetBandwidthSearch(true);
  const MarkerBandwidthReadout bw = CalcMarkerBandwidth(t);
  ASSERT_TRUE(bw.found);
  const double level = S21Db(Frequency(best)) - 3;
  const double lower = Crossing(level, Frequency(best), 1e9), upper = Crossing(level, Frequency(best), 3e9);
  ASSERT_GT(upper - lower, 1e8) << "the filter's passband";
  // The edges are interpolated between points 5 MHz apart.
  EXPECT_NEAR(bw.bandwidth, upper - lower, 0.2e6);
  EXPECT_NEAR(bw.center, (upper + lower) / 2, 0.1e6);
  const double q = (upper + lower) / 2 / (upper - lower);
  EXPECT_NEAR(bw.q, q, q * 2e-3);
  EXPECT_NEAR(bw.loss, S21Db(Frequency(best)), 1e-4);

  // The same from the active marker as reference.
  set.SetBandwidthRef(kBandwidthRefMarker);
  const MarkerBandwidthReadout fromMarker = CalcMarkerBandwidth(t);
  EXPECT_NEAR(fromMarker.center, bw.center, 1);
}

TEST_F(EmulatedTraces, ATrackingMaximumMarkerFollowsTheConnection) {
  AddChannel(201, 1e9, 3e9);
  ASSERT_TRUE(s.Command("connect dut"));
  s.channels.at(0)->SetActiveTrace(1);
  TTrace& t = Trace(1);
  t.Scales().SetFormat(kLogMag);
  TMarker& m = t.Markers().Marker(0);
  m.SetEnabled(true);
  m.SetPosition(0);
  m.SetSearchType(kSearchMax);
  m.SetTracking(true);
  ConnectAndSweep();
  EXPECT_TRUE(m.Found);
  EXPECT_NEAR(m.GetValue().first, t.GetMaxValue(), 1e-9);
  const double filterPeak = m.GetValue().first;
  EXPECT_LT(filterPeak, -0.01) << "the filter is lossy";
  EXPECT_NEAR(m.GetStimulus(), 2e9, 0.1e9);

  ASSERT_TRUE(s.Command("connect thru"));
  Sweep();
  EXPECT_TRUE(m.Found);
  EXPECT_NEAR(m.GetValue().first, t.GetMaxValue(), 1e-9) << "on the thru's maximum";
  EXPECT_NEAR(m.GetValue().first, 0, 1e-6);

  // Moved away by hand, it finds the filter's peak again once the filter is back.
  m.SetPosition(0.95);
  EXPECT_FALSE(m.Found);
  ASSERT_TRUE(s.Command("connect dut"));
  Sweep();
  EXPECT_TRUE(m.Found);
  EXPECT_NEAR(m.GetStimulus(), 2e9, 0.1e9);
  EXPECT_NEAR(m.GetValue().first, filterPeak, 1e-6);
}

}  // namespace
}  // namespace orbel::test

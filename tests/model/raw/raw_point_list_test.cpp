// The point list: port frequencies, the synthesizer search per point with its windows and
// fall-back, and the power words, receiver factors and factory terms of every point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/abort.h"
#include "model/raw/raw_synth_search.h"
#include "model/scan_range.h"
#include "raw_services_fake.h"

namespace orbel {
namespace {

using test::FakeSweepServices;

// The lowest and highest frequency the attempts' windows reached.
std::pair<double, double> Tried(const std::vector<FakeSweepServices::Attempt>& a, std::size_t from, std::size_t to) {
  double lo = 1e300, hi = -1e300;
  for (std::size_t k = from; k < to; ++k) lo = std::min(lo, a[k].f - a[k].below), hi = std::max(hi, a[k].f + a[k].above);
  return {lo, hi};
}

TEST(SynthSearch, WindowsReachHalfwayToTheNeighboursAndAtMostAThousandSteps) {
  FakeSweepServices synth;
  synth.accept = [](double) { return false; };
  const struct {
    std::vector<double> f;
    std::size_t point;
    double lowest, highest;
  } cases[] = {
      {{1e9, 1e9 + 10}, 0, 1e9 - 1000, 1e9 + 5},           // rising: 5 Hz toward the neighbour
      {{1e9, 1e9 + 10}, 1, 1e9 + 5, 1e9 + 1010},
      {{1e9 + 10, 1e9}, 0, 1e9 + 5, 1e9 + 1010},           // falling: the windows swap
      {{2e9, 2e9, 2e9}, 1, 2e9 - 1000, 2e9 + 1000},        // all equal: the full window
  };
  for (const auto& c : cases) {
    std::vector<TSynthSetting> settings;
    synth.attempts.clear();
    BuildSynthSettings(synth, c.f, 1, settings);
    // Each point's attempts come together, in point order, the first at its own frequency.
    std::vector<std::size_t> starts;
    for (std::size_t k = 0; k < synth.attempts.size() && starts.size() < c.f.size(); ++k)
      if (synth.attempts[k].f == c.f[starts.size()] && (starts.empty() || k > starts.back())) starts.push_back(k);
    ASSERT_EQ(starts.size(), c.f.size());
    const std::size_t end = c.point + 1 < starts.size() ? starts[c.point + 1] : synth.attempts.size();
    const auto [lo, hi] = Tried(synth.attempts, starts[c.point], end);
    EXPECT_DOUBLE_EQ(lo, c.lowest) << c.f[0] << " " << c.point;
    EXPECT_DOUBLE_EQ(hi, c.highest) << c.f[0] << " " << c.point;
    EXPECT_EQ(settings.size(), c.f.size());
  }
}

TEST(SynthSearch, ARunOfEqualFrequenciesLooksPastItsOwnEnds) {
  FakeSweepServices synth;
  synth.accept = [](double) { return false; };
  std::vector<double> f(5, 1e9);
  f.push_back(1e9 + 100);
  std::vector<TSynthSetting> settings;
  BuildSynthSettings(synth, f, 1, settings);
  const auto last = std::find_if(synth.attempts.begin(), synth.attempts.end(),
                                 [](const auto& a) { return a.f == 1e9 + 100; });
  ASSERT_NE(last, synth.attempts.end());
  const auto [lo, hi] = Tried(synth.attempts, 0, static_cast<std::size_t>(last - synth.attempts.begin()));
  EXPECT_DOUBLE_EQ(lo, 1e9 - 1000);
  EXPECT_DOUBLE_EQ(hi, 1e9 + 50);  // every point of the run: half the way to the next one
}

TEST(SynthSearch, PointsWithoutASettingBorrowTheNearestValidOne) {
  FakeSweepServices synth;
  // Only 1 MHz and 3 MHz (and 7 MHz) have settings.
  synth.accept = [](double f) { return f == 1e6 || f == 3e6 || f == 7e6; };
  const std::vector<double> f = {1e6, 2e6, 3e6, 4e6, 6e6, 7e6};
  std::vector<TSynthSetting> s;
  BuildSynthSettings(synth, f, 1, s);
  auto from = [&](std::size_t i) { return FakeSweepServices::FrequencyOf(s[i].Rf); };
  EXPECT_EQ(from(1), 3e6);  // a tie goes to the point above
  EXPECT_EQ(from(3), 3e6);  // nearer below
  EXPECT_EQ(from(4), 7e6);  // nearer above, and never from another borrower
  // A model that refuses everything: no point borrows, each keeps its last attempt.
  synth.accept = [](double) { return false; };
  BuildSynthSettings(synth, f, 1, s);
  EXPECT_EQ(s.size(), f.size());
  EXPECT_NE(from(1), from(2));
}

struct PointListTest : ::testing::Test {
  PointListTest() {
    range.Plan().SetPoints(11);
    range.Plan().SetStartFrequency(1e9);
    range.Plan().SetStopFrequency(2e9);
  }
  FakeSweepServices services;
  TScanRange range;
};

TEST_F(PointListTest, WithoutOffsetModePortOneRunsAsPortZero) {
  services.attempts.clear();
  range.Plan().PlanChanged(true);
  EXPECT_EQ(services.attempts.size(), 11u);  // one search per point, for port 0 only
  for (int i = 0; i < range.Plan().Count(); ++i) {
    const TRawScanPoint& p = *range.Raw().RawPoint(i);
    EXPECT_EQ(p.PortFrequency[0], std::floor(range.Plan().GetPointFrequency(i) + 0.5));
    EXPECT_EQ(p.PortFrequency[1], p.PortFrequency[0]);
    EXPECT_EQ(p.RfWords[1], p.RfWords[0]);
    EXPECT_EQ(p.LoWords[1], p.LoWords[0]);
    EXPECT_EQ(FakeSweepServices::FrequencyOf(p.RfWords[0]), p.PortFrequency[0]);
    EXPECT_FALSE(services.attempts[static_cast<std::size_t>(i)].offsetMode);
  }
  EXPECT_EQ(range.Raw().GetRfWords(1, 3), range.Raw().RawPoint(3)->RfWords[1]);
  EXPECT_THROW(range.Raw().GetLoWords(2, 0), EAbort);
}

TEST_F(PointListTest, OffsetModeSearchesEachPortAtItsOwnFrequency) {
  range.Plan().BeginUpdate();
  range.Raw().SetFomState(true);
  range.Raw().SetFomMultiplier(1, 2);
  range.Raw().SetFomOffset(1, 0.5e6);
  range.Raw().SetFomAdjEnable(true);
  range.Raw().SetFomAdjValue(7);
  services.attempts.clear();
  range.Plan().EndUpdate();
  EXPECT_EQ(services.attempts.size(), 22u);
  EXPECT_TRUE(std::all_of(services.attempts.begin(), services.attempts.end(), [](const auto& a) { return a.offsetMode; }));
  EXPECT_FALSE(services.offsetMode);  // cleared after each port
  const TRawScanPoint& p = *range.Raw().RawPoint(10);
  EXPECT_EQ(p.PortFrequency[0], 2e9);
  EXPECT_EQ(p.PortFrequency[1], 4e9 + 0.5e6 + 7);  // the adjustment goes to port 1
  EXPECT_EQ(FakeSweepServices::FrequencyOf(p.RfWords[1]), p.PortFrequency[1]);
  EXPECT_EQ(p.Stimulus, 2e9);
}

TEST_F(PointListTest, SourceAndReceiverFrequenciesOfTheLookups) {
  range.Plan().BeginUpdate();
  range.Raw().SetFomState(true);
  range.Raw().SetOffsetType(kOffsetSrcR);
  range.Raw().SetFomMultiplier(1, 3);
  range.Plan().EndUpdate();
  services.powerAsked.clear();
  services.receiverAsked.clear();
  services.termsAsked.clear();
  range.Plan().PlanChanged(true);
  const TRawScanPoint& p = *range.Raw().RawPoint(4);
  const double fs = p.PortFrequency[0], fr = p.PortFrequency[1];
  ASSERT_NE(fs, fr);
  // Point 4's look-ups: both ports' receiver factors at the receiver frequency, terms and
  // power words at the source frequency.
  auto asked = [&](const auto& list, int port, double f) {
    return std::any_of(list.begin(), list.end(), [&](const auto& a) { return a.port == port && a.f == f; });
  };
  for (int port = 0; port < 2; ++port) {
    EXPECT_TRUE(asked(services.receiverAsked, port, fr));
    EXPECT_FALSE(asked(services.receiverAsked, port, fs));
    EXPECT_TRUE(asked(services.termsAsked, port, fs));
    EXPECT_TRUE(asked(services.powerAsked, port, fs));
  }
}

TEST_F(PointListTest, PowerWordsFollowThePowerWithItsSlope) {
  range.Plan().SetStopFrequency(5e9);
  range.Plan().SetStartFrequency(4e9);
  range.Plan().SetPortPower(0, -10);
  range.Plan().SetPowerSlope(0.5);
  services.powerAsked.clear();
  range.Plan().SetPowerSlopeEnable(true);
  ASSERT_FALSE(services.powerAsked.empty());
  EXPECT_DOUBLE_EQ(services.powerAsked.front().power, -10 + 2);  // 0.5 dB/GHz at 4 GHz
  EXPECT_EQ(range.Raw().RawPoint(0)->PowerWord[0], (TPointPowerWord{1, 92}));
  EXPECT_EQ(range.Raw().RawPoint(0)->PowerWord[1][0], 2);
}

TEST_F(PointListTest, FactoryTermsApplyToTheScaledWavesOrStayNeutral) {
  services.rcvMag[0] = 2;
  services.rcvA[0] = {0, 1};
  services.terms[0] = {{2, 0}, {0.1, 0}, {0.3, 0}};
  services.terms[1] = {{5, 0}, {0.1, 0}, {0.3, 0}};
  services.rcvMag[1] = 0;  // a table clipped to nothing
  range.Plan().PowerPlanChanged(true);
  const TRawScanPoint& p = *range.Raw().RawPoint(2);
  EXPECT_EQ(p.RcvMagFactor[0], 2);
  EXPECT_EQ(p.SysTracking[0], (Complex{0, 1}));
  EXPECT_EQ(p.SysDirectivity[0], (Complex{0, 0.05}));
  EXPECT_EQ(p.SysMatch[0], (Complex{0.3, 0}));
  EXPECT_EQ(p.SysTracking[1], (Complex{5, 0}));  // finite, as the table gives it
  range.Raw().SetSystemCorrection(false);
  for (int port = 0; port < 2; ++port) {
    EXPECT_EQ(range.Raw().RawPoint(2)->SysTracking[port], (Complex{1, 0}));
    EXPECT_EQ(range.Raw().RawPoint(2)->SysDirectivity[port], (Complex{}));
    EXPECT_EQ(range.Raw().RawPoint(2)->SysMatch[port], (Complex{}));
  }
  EXPECT_EQ(range.Raw().ApplySystemCorrection(0, 0, 2, {0.3, 0.4}), (Complex{0.3, 0.4}));
  EXPECT_EQ(range.Raw().RawPoint(2)->RcvMagFactor[0], 2);  // the receiver factors stay
  // An extender whose tables are not read: everything neutral, and the power words follow
  // the extender's drive of the analyzer's source.
  services.extender = 2;
  services.powerAsked.clear();
  range.Plan().PlanChanged(true);
  EXPECT_EQ(range.Raw().RawPoint(2)->RcvMagFactor[0], 1);
  EXPECT_EQ(range.Raw().RawPoint(2)->SysTracking[0], (Complex{1, 0}));
  const double f = range.Raw().RawPoint(2)->PortFrequency[1];
  EXPECT_TRUE(std::any_of(services.powerAsked.begin(), services.powerAsked.end(), [&](const auto& a) {
    return a.port == 1 && a.f == f / 3 && a.power == f * 1e-9;
  }));
}

TEST_F(PointListTest, AReflectionWhoseDenominatorVanishesPassesUnchanged) {
  services.terms[0] = {{1, 0}, {0.5, 0}, {1, 0}};  // (z - D) M + T = 0 at z = -0.5
  range.Plan().PowerPlanChanged(true);
  EXPECT_EQ(range.Raw().ApplySystemCorrection(0, 0, 0, {-0.5, 0}), (Complex{-0.5, 0}));
  EXPECT_EQ(range.Raw().ApplySystemCorrection(1, 0, 0, {0.7, 0}), (Complex{0.7, 0}));  // a transmission
}

}  // namespace
}  // namespace orbel

namespace orbel {
namespace {

// The extender whose heads carry tables answers the magnitude factor, factor A and the terms;
// the gain-range factors stay neutral. Any other extender kind leaves everything neutral.
TEST_F(PointListTest, TheHeadTablesExtenderTakesItsFactorsAndTerms) {
  services.rcvMag[0] = 2;
  services.rcvA[0] = {0, 2};
  services.rcvB[0] = {3, 0};
  services.rcvC[0] = {4, 0};
  services.terms[0] = {{1, 0}, {0.1, 0}, {0.2, 0}};
  struct Case {
    int extender;
    double mag;
    Complex a, b, tracking, match;
  } cases[] = {
      {0, 2, {0, 2}, {3, 0}, {0, 1}, {0.2, 0}},
      {kHeadTablesExtender, 2, {0, 2}, {1, 0}, {0, 1}, {0.2, 0}},
      {3, 1, {1, 0}, {1, 0}, {1, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extender);
    services.extender = c.extender;
    range.Plan().PlanChanged(true);
    const TRawScanPoint& p = *range.Raw().RawPoint(1);
    EXPECT_EQ(p.RcvMagFactor[0], c.mag);
    EXPECT_EQ(p.RcvFactorA[0], c.a);
    EXPECT_EQ(p.RcvFactorB[0], c.b);
    EXPECT_EQ(p.RcvFactorC[0], (c.extender == 0 ? Complex{4, 0} : Complex{1, 0}));
    EXPECT_EQ(p.SysTracking[0], c.tracking);  // scaled by factor A over the magnitude factor
    EXPECT_EQ(p.SysMatch[0], c.match);
  }
}

}  // namespace
}  // namespace orbel

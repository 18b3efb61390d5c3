// The eight analysis functions on synthetic traces: statistics of known values, extremes,
// every peak and every target crossing, and the traces on which a search used to run away.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "trace/searches/analysis_functions.h"
#include "support/special_values.h"

namespace orbel {
namespace {

using ::orbel::test::kNaN;

struct Trace {
  std::vector<double> s, y;
  double start = 0, stop = 0;
  TAnalysisTrace View() const { return {s, y, start, stop}; }
};

// n points evenly from start to stop, values f(stimulus).
template <typename F>
Trace Sampled(int n, double start, double stop, F f) {
  Trace t{{}, {}, start, stop};
  for (int i = 0; i < n; ++i) {
    t.s.push_back(start + (stop - start) * i / (n - 1));
    t.y.push_back(f(t.s.back()));
  }
  return t;
}

std::vector<TFuncResult> Execute(TAnalysisFunction f, const Trace& t, TAnalysisSettings settings = {}) {
  return ExecuteAnalysisFunction(f, t.View(), settings);
}

TEST(AnalysisFunctions, TypeTexts) {
  const std::pair<const char*, const char*> texts[] = {
      {"maxim", "MAX"}, {"mean", "MEAN"}, {"pTp", "PTP"}, {"APEX", "APE"}, {"peaks", "PEAK"},
      {"stdeviation", "STDEV"}, {"atarget", "ATAR"}, {"MI", "MI"}, {"xyz", "xyz"}, {"", ""},
  };
  for (const auto& [text, stored] : texts) EXPECT_EQ(NormalizeFuncTypeText(text), stored) << text;
  EXPECT_EQ(FindAnalysisFunction("minimum"), TAnalysisFunction::MIN);
  EXPECT_EQ(FindAnalysisFunction("Atar"), TAnalysisFunction::ATAR);
  EXPECT_FALSE(FindAnalysisFunction("xyz"));
  EXPECT_FALSE(FindAnalysisFunction("MI"));
}

TEST(AnalysisFunctions, StatisticsAndExtremes) {
  const Trace ramp = Sampled(11, 0, 10, [](double x) { return x; });
  EXPECT_EQ(Execute(TAnalysisFunction::MEAN, ramp), (std::vector<TFuncResult>{{5, 0}}));
  EXPECT_DOUBLE_EQ(Execute(TAnalysisFunction::STDEV, ramp)[0].Value, std::sqrt(11.0));
  EXPECT_EQ(Execute(TAnalysisFunction::PTP, ramp), (std::vector<TFuncResult>{{10, 0}}));
  EXPECT_EQ(Execute(TAnalysisFunction::MAX, ramp), (std::vector<TFuncResult>{{10, 10}}));
  EXPECT_EQ(Execute(TAnalysisFunction::MIN, ramp), (std::vector<TFuncResult>{{0, 0}}));

  // A range between two points: the interpolated ends alone.
  TAnalysisSettings inside;
  inside.Domain = true;
  inside.Start = 2.25;
  inside.Stop = 2.75;
  EXPECT_DOUBLE_EQ(Execute(TAnalysisFunction::MEAN, ramp, inside)[0].Value, 2.5);
  EXPECT_DOUBLE_EQ(Execute(TAnalysisFunction::STDEV, ramp, inside)[0].Value, 0.5 / std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(Execute(TAnalysisFunction::PTP, ramp, inside)[0].Value, 0.5);

  // A flat trace's extreme is the range start; a resonance's is its centre.
  const Trace flat = Sampled(5, 1e9, 2e9, [](double) { return -3.0; });
  EXPECT_EQ(Execute(TAnalysisFunction::MAX, flat), (std::vector<TFuncResult>{{-3, 1e9}}));
  const Trace resonance = Sampled(201, 1e9, 2e9, [](double f) {
    const double q = 50, x = q * (f / 1.5e9 - 1.5e9 / f);
    return -10 * std::log10(1 + x * x);
  });
  EXPECT_EQ(Execute(TAnalysisFunction::MAX, resonance), (std::vector<TFuncResult>{{0, 1.5e9}}));
}

TEST(AnalysisFunctions, EmptyRangesFindNothing) {
  const Trace t = Sampled(11, 1e9, 2e9, [](double f) { return std::sin(f / 1e7); });
  TAnalysisSettings initial;  // the domain on with start and stop 0, below the sweep
  initial.Domain = true;
  TAnalysisSettings reversed;
  reversed.Domain = true;
  reversed.Start = 1.8e9;
  reversed.Stop = 1.2e9;
  const Trace none{{}, {}, 1e9, 2e9};
  for (int f = 0; f < 8; ++f) {
    const auto function = static_cast<TAnalysisFunction>(f);
    EXPECT_TRUE(Execute(function, t, initial).empty()) << f;
    EXPECT_TRUE(Execute(function, t, reversed).empty()) << f;
    EXPECT_TRUE(Execute(function, none).empty()) << f;
  }
}

// A sine of amplitude 10 with 5 periods over 501 points: its maxima and minima in turn.
Trace Sine() {
  return Sampled(501, 0, 1, [](double x) { return 10 * std::sin(2 * std::numbers::pi * 5 * x); });
}

TEST(AnalysisFunctions, EveryPeakInStimulusOrder) {
  const Trace t = Sine();
  TAnalysisSettings s;
  const auto near = [](const std::vector<TFuncResult>& got, std::vector<double> at, double value) {
    ASSERT_EQ(got.size(), at.size());
    for (std::size_t k = 0; k < at.size(); ++k) {
      EXPECT_NEAR(got[k].Stimulus, at[k], 1e-12) << k;
      EXPECT_NEAR(got[k].Value, value, 1e-9) << k;
    }
  };
  near(Execute(TAnalysisFunction::APE, t, s), {0.05, 0.25, 0.45, 0.65, 0.85}, 10);
  s.PeakPolarity = TPeakPolarity::Negative;
  near(Execute(TAnalysisFunction::APE, t, s), {0.15, 0.35, 0.55, 0.75, 0.95}, -10);
  // PEAK with negative polarity gives the lowest minimum with its true value.
  Trace deeper = t;
  deeper.y[375] = -12;  // the minimum at 0.75
  const auto lowest = Execute(TAnalysisFunction::PEAK, deeper, s);
  EXPECT_EQ(lowest, (std::vector<TFuncResult>{{-12, 0.75}}));
  s.PeakPolarity = TPeakPolarity::Both;
  const auto both = Execute(TAnalysisFunction::APE, t, s);
  ASSERT_EQ(both.size(), 10u);
  for (std::size_t k = 0; k < both.size(); ++k) {
    EXPECT_NEAR(both[k].Stimulus, 0.05 + 0.1 * static_cast<double>(k), 1e-12) << k;
    EXPECT_NEAR(both[k].Value, k % 2 ? -10 : 10, 1e-9) << k;
  }
  EXPECT_EQ(Execute(TAnalysisFunction::PEAK, t, s).size(), 1u);
  s.PeakPolarity = static_cast<TPeakPolarity>(3);
  EXPECT_TRUE(Execute(TAnalysisFunction::APE, t, s).empty());
  // Within a user range only its peaks.
  s = {};
  s.Domain = true;
  s.Start = 0.2;
  s.Stop = 0.7;
  near(Execute(TAnalysisFunction::APE, t, s), {0.25, 0.45, 0.65}, 10);
}

TEST(AnalysisFunctions, ExcursionIsStrict) {
  // A peak of 3 over valleys of 0 on both sides, and the same peak a little higher.
  Trace t{{0, 1, 2, 3, 4}, {0, 0, 3, 0, 0}, 0, 4};
  TAnalysisSettings s;  // excursion 3
  EXPECT_TRUE(Execute(TAnalysisFunction::APE, t, s).empty());
  t.y[2] = std::nextafter(3.0, 4.0);
  EXPECT_EQ(Execute(TAnalysisFunction::APE, t, s), (std::vector<TFuncResult>{{t.y[2], 2}}));
}

TEST(AnalysisFunctions, SearchesEndOnDenseAndDegenerateAxes) {
  // A segment of peaks far closer together than a millionth of the axis: every one is found.
  Trace dense{{0}, {0}, 0, 1e9};
  for (int i = 0; i <= 40; ++i) {
    dense.s.push_back(5e8 + i * 1e-3);
    dense.y.push_back(i % 4 == 1 ? 10 : i % 4 == 3 ? -10 : 0);
  }
  dense.s.push_back(1e9);
  dense.y.push_back(0);
  TAnalysisSettings s;
  EXPECT_EQ(Execute(TAnalysisFunction::APE, dense, s).size(), 10u);
  s.PeakPolarity = TPeakPolarity::Both;
  EXPECT_EQ(Execute(TAnalysisFunction::APE, dense, s).size(), 20u);
  s.Target = 5;
  EXPECT_EQ(Execute(TAnalysisFunction::ATAR, dense, s).size(), 20u);
  // A zero-width axis: every point on one stimulus; the searches end.
  Trace cw = dense;
  std::fill(cw.s.begin(), cw.s.end(), 1e9);
  cw.start = cw.stop = 1e9;
  for (int f = 0; f < 8; ++f) EXPECT_LE(Execute(static_cast<TAnalysisFunction>(f), cw, s).size(), 1u) << f;
}

TEST(AnalysisFunctions, NonFinitePointsArePassedOver) {
  Trace t = Sine();
  t.y[0] = kNaN;  // would win every comparison it took part in
  t.y[100] = std::numeric_limits<double>::infinity();
  t.s[200] = kNaN;
  EXPECT_NEAR(Execute(TAnalysisFunction::MAX, t)[0].Value, 10, 1e-9);
  EXPECT_NEAR(Execute(TAnalysisFunction::MIN, t)[0].Value, -10, 1e-9);
  EXPECT_NEAR(Execute(TAnalysisFunction::MEAN, t)[0].Value, 0, 0.05);
  EXPECT_TRUE(std::isfinite(Execute(TAnalysisFunction::STDEV, t)[0].Value));
  EXPECT_EQ(Execute(TAnalysisFunction::APE, t).size(), 5u);
  TAnalysisSettings s;
  s.Target = 5;
  EXPECT_EQ(Execute(TAnalysisFunction::ATAR, t, s).size(), 10u);
  const Trace nothing{{1, 2, 3}, {kNaN, kNaN, kNaN}, 1, 3};
  for (int f = 0; f < 8; ++f) EXPECT_TRUE(Execute(static_cast<TAnalysisFunction>(f), nothing).empty()) << f;
}

TEST(AnalysisFunctions, EveryTargetCrossing) {
  // A triangle rising from 0 to 10 and back: it crosses 4 at 0.4 and 1.6.
  const Trace t = Sampled(21, 0, 2, [](double x) { return 10 * (1 - std::fabs(x - 1)); });
  TAnalysisSettings s;
  s.Target = 4;
  const auto both = Execute(TAnalysisFunction::ATAR, t, s);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].Value, 4);
  EXPECT_NEAR(both[0].Stimulus, 0.4, 1e-12);
  EXPECT_NEAR(both[1].Stimulus, 1.6, 1e-12);
  s.TargetTransition = TTargetTransition::Negative;
  const auto falling = Execute(TAnalysisFunction::ATAR, t, s);
  ASSERT_EQ(falling.size(), 1u);
  EXPECT_NEAR(falling[0].Stimulus, 1.6, 1e-12);
  // Between points, and touching the target at a point.
  s.TargetTransition = TTargetTransition::Both;
  s.Target = 4.5;
  const auto between = Execute(TAnalysisFunction::ATAR, t, s);
  ASSERT_EQ(between.size(), 2u);
  EXPECT_NEAR(between[0].Stimulus, 0.45, 1e-12);
  s.Target = 10;
  const auto top = Execute(TAnalysisFunction::ATAR, t, s);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_NEAR(top[0].Stimulus, 1, 1e-12);
}

}  // namespace
}  // namespace orbel

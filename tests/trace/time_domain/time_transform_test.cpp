/*
 * Feeds synthetic reflections with known gain and delay through ApplyTransform and checks where
 * they appear, how large they are and with what phase. Settings takes the span and start frequency
 * from the same sweep that produced the data, and these have to agree for the time axis to be
 * right. A workspace is often reused with changed settings, so stale intermediate results would
 * show up as wrong values. The DC estimate and the impulse width table are tested directly,
 * without a transform.
 */
#include "trace/time_domain/time_transform.h"

#include "trace/time_domain/impulse_width.h"

#include "trace/sweep_signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orbel {
namespace {

using test::LinearSweep;
using test::Reflections;

TransformSettings Settings(TransformType type, const std::vector<double>& f, double start, double stop) {
  TransformSettings s;
  s.type = type;
  s.start = start;
  s.stop = stop;
  s.span = f.back() - f.front();
  s.startFrequency = f.front();
  return s;
}

// The comparison is strict, so the first of equal peaks wins; an empty vector gives 0.
std::size_t PeakIndex(const std::vector<Complex>& v) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < v.size(); ++i)
    if (Abs(v[i]) > Abs(v[best])) best = i;
  return best;
}

TEST(TimeTransform, BandPassOfConstantIsOneAtZeroForEveryBeta) {
  const auto f = LinearSweep(201, 1e9, 3e9);
  const std::vector<Complex> ones(f.size(), Complex{1, 0});
  for (double beta : {0.0, 6.0, 13.0}) {
    TransformWorkspace work;
    // 201 points over -5 to 5 ns are 0.05 ns apart, which puts time zero at index 100.
    auto s = Settings(TransformType::BandPass, f, -5e-9, 5e-9);
    s.kaiserBeta = beta;
    std::vector<Complex> out;
    ApplyTransform(s, f, work, ones, out);
    ASSERT_EQ(f.size(), out.size());
    EXPECT_NEAR(1.0, out[100].re, 1e-12) << beta;
    EXPECT_NEAR(0.0, out[100].im, 1e-12) << beta;
  }
}

// A reflection 4 ns away shows at 4 ns round trip in seconds, at 2 ns on a one-way axis, and
// at its distance in meters with the cable's velocity.
TEST(TimeTransform, ReflectionShowsAtItsDelay) {
  const auto f = LinearSweep(401, 10e6, 4.01e9);  // starts at the step; alias-free range 100 ns
  const auto s21 = Reflections(f, {{0.5, 4e-9}});
  struct Case {
    TransformUnit unit;
    ReflectionType path;
    bool cable;
    double stop;  // window 0..stop; the peak is at stop / 2
  };
  const double v = 0.7;
  // The reflection has a round trip of 4 ns. On the one-way cable axis in meters it lies at 2 ns *
  // c * 0.7, about 0.42 m, which is half of that row's stop.
  const Case cases[] = {
      {TransformUnit::Seconds, ReflectionType::RoundTrip, false, 8e-9},
      {TransformUnit::Seconds, ReflectionType::OneWay, false, 4e-9},
      {TransformUnit::Meters, ReflectionType::RoundTrip, false, 8e-9 * kSpeedOfLight},
      {TransformUnit::Meters, ReflectionType::OneWay, true, 4e-9 * kSpeedOfLight * v},
      {TransformUnit::Feet, ReflectionType::RoundTrip, false, 8e-9 * kSpeedOfLight * kFeetPerMeter},
  };
  for (TransformType type : {TransformType::BandPass, TransformType::LowPassImpulse}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "type=" << int(type) << " unit=" << int(c.unit)
                                      << " path=" << int(c.path));
      TransformWorkspace work;
      auto s = Settings(type, f, 0.0, c.stop);
      s.axis = {c.unit, c.path, c.cable, v};
      s.kaiserBeta = 6;
      std::vector<Complex> out;
      ApplyTransform(s, f, work, s21, out);
      // 401 points give 400 steps, so index 200 is exactly stop / 2 in whatever unit the axis has.
      EXPECT_EQ(200u, PeakIndex(out));
      if (type == TransformType::BandPass && !c.cable) {
        EXPECT_NEAR(0.5, Abs(out[200]), 1e-3);
      }
    }
  }
}

// Low-pass data are the harmonics of the step; the results are real.
TEST(TimeTransform, LowPassImpulseAndStepOfOneReflection) {
  const std::size_t n = 300;
  const auto f = LinearSweep(n, 10e6, 3e9);  // starts at the step
  const double gain = 0.4, delay = 20e-9;
  const auto s11 = Reflections(f, {{gain, delay}});
  for (bool extrapolate : {false, true}) {
    SCOPED_TRACE(extrapolate);
    TransformWorkspace work;
    auto impulse = Settings(TransformType::LowPassImpulse, f, 0.0, 40e-9);
    // At zero frequency a reflection has no phase turn, so its true DC value is its gain. The
    // first pass hands that value in, the second has it estimated from the data.
    impulse.dc = {extrapolate, gain};
    impulse.kaiserBeta = 6;
    std::vector<Complex> out;
    ApplyTransform(impulse, f, work, s11, out);
    for (const auto& z : out) ASSERT_EQ(0.0, z.im);
    // The delay of 20 ns is the middle of the window, at index 149.5. It falls between two
    // samples, so either 149 or 150 is accepted.
    EXPECT_NEAR(double(n - 1) / 2, double(PeakIndex(out)), 1.0);

    auto step = impulse;
    step.type = TransformType::LowPassStep;
    // The window now covers 100 ns, the whole alias-free range of a 10 MHz step.
    step.start = -30e-9;
    step.stop = 70e-9;
    for (double beta : {6.0, 3.0}) {
      step.kaiserBeta = beta;
      ApplyTransform(step, f, work, s11, out);
      const double dt = 100e-9 / double(n - 1);
      for (std::size_t l = 0; l < n; ++l) {
        ASSERT_EQ(0.0, out[l].im);
        const double t = -30e-9 + dt * double(l);
        // Only the flat stretches are compared: 0 from -25 to 17 ns and the gain from 23 to 45 ns.
        // The rise itself and the ends of the window are left out.
        if (t > -25e-9 && t < delay - 3e-9) {
          EXPECT_NEAR(0.0, out[l].re, 0.02) << l;
        }
        if (t > delay + 3e-9 && t < 45e-9) {
          EXPECT_NEAR(gain, out[l].re, 0.02) << l;
        }
      }
    }
  }
}

// With fewer than five points the step has no quiet window; the result is still defined.
TEST(TimeTransform, StepOfVeryFewPointsIsFinite) {
  for (std::size_t n : {2u, 3u, 4u, 5u, 25u, 26u}) {
    SCOPED_TRACE(n);
    const auto f = LinearSweep(n, 1e8, 1e8 * double(n));
    const auto s11 = Reflections(f, {{0.3, 1e-9}});
    TransformWorkspace work;
    auto s = Settings(TransformType::LowPassStep, f, -2e-9, 3e-9);
    s.dc = {true, 0};
    s.kaiserBeta = 4;
    std::vector<Complex> out;
    ApplyTransform(s, f, work, s11, out);
    ASSERT_EQ(n, out.size());
    for (const auto& z : out) EXPECT_TRUE(std::isfinite(z.re));
  }
}

// A window beyond half the alias-free range, on a sweep that does not start at a multiple of
// the step: the reflection keeps its magnitude and phase (no turn of the start offset lost).
TEST(TimeTransform, BandPassWindowPastHalfTheRange) {
  const auto f = LinearSweep(201, 1.2345e9, 3.2345e9);  // step 10 MHz, alias-free range 100 ns
  const double delay = 72.5e-9;
  const auto s21 = Reflections(f, {{0.5, delay}});
  TransformWorkspace work;
  auto s = Settings(TransformType::BandPass, f, 62.5e-9, 82.5e-9);  // 0.1 ns steps
  s.kaiserBeta = 3;
  std::vector<Complex> out;
  ApplyTransform(s, f, work, s21, out);
  // Index 100 is 62.5 + 100 * 0.1 = 72.5 ns. Evaluating at 72.5 - 100 = -27.5 ns instead would
  // keep the magnitude, but the start frequency makes 123.45 turns in 100 ns, so the phase would
  // be off by 0.45 turn.
  EXPECT_NEAR(0.5, out[100].re, 1e-12);
  EXPECT_NEAR(0.0, out[100].im, 1e-12);
}

TEST(TimeTransform, OneWayEvaluatesTwiceTheDelay) {
  const auto f = LinearSweep(101, 1e9, 2e9);
  const auto s21 = Reflections(f, {{1.0, 1.3e-9}, {0.2, 3e-9}});
  TransformWorkspace work;
  auto oneWay = Settings(TransformType::BandPass, f, -1e-9, 1e-9);
  oneWay.axis.reflection = ReflectionType::OneWay;
  auto roundTrip = Settings(TransformType::BandPass, f, -2e-9, 2e-9);
  std::vector<Complex> a, b;
  ApplyTransform(oneWay, f, work, s21, a);
  ApplyTransform(roundTrip, f, work, s21, b);
  // Exact equality is possible because doubling a floating-point time brings no rounding.
  EXPECT_EQ(a, b);
}

TEST(TimeTransform, CableLossGrowsWithDistance) {
  const auto f = LinearSweep(51, 1e9, 2e9);
  const auto s21 = Reflections(f, {{1.0, 2e-9}});
  TransformWorkspace work;
  auto plain = Settings(TransformType::BandPass, f, 0.0, 10e-9);
  auto lossy = plain;
  lossy.axis.cableCorrection = true;
  lossy.axis.velocityFactor = 0.66;
  // A loss of 0.5 at 1 GHz, which grows with frequency to the power 0.6 as the sum below spells
  // out.
  lossy.cable = {0.5, 1e9};
  std::vector<Complex> a, b;
  ApplyTransform(plain, f, work, s21, a);
  ApplyTransform(lossy, f, work, s21, b);
  const double loss = MeanCableLoss(f, lossy.cable);
  double mean = 0;
  for (double x : f) mean += 0.5 * std::pow(x / 1e9, 0.6);
  EXPECT_NEAR(mean / double(f.size()), loss, 1e-15);
  for (std::size_t l = 0; l < a.size(); ++l) {
    // The last point, 10 ns, is 1.98 m of cable. With a mean loss of about 0.63 dB per meter that
    // is 1.26 dB, a factor of about 1.16 on the magnitude.
    const double d = 10e-9 * double(l) / 50 * kSpeedOfLight * 0.66;
    const double factor = std::pow(10.0, 0.05 * loss * d);
    EXPECT_NEAR(Abs(a[l]) * factor, Abs(b[l]), 1e-12 * factor) << l;
  }
  // The step response is not compensated.
  auto step = lossy;
  step.type = TransformType::LowPassStep;
  auto stepPlain = plain;
  stepPlain.type = TransformType::LowPassStep;
  ApplyTransform(step, f, work, s21, a);
  ApplyTransform(stepPlain, f, work, s21, b);
  EXPECT_EQ(a, b);
}

TEST(TimeTransform, EstimateDCValue) {
  const std::vector<double> f100 = LinearSweep(100, 1e7, 1e9);
  std::vector<Complex> rising(100);
  // The magnitude rises from 0.501 at 10 MHz to 0.6 at 1 GHz, while the value itself is negative.
  for (std::size_t i = 0; i < 100; ++i) rising[i] = {-(0.5 + f100[i] * 1e-10), 0.0};  // 0.5 at DC
  struct Case {
    const char* what;
    std::vector<Complex> s;
    std::vector<double> f;
    DCSource dc;
    double want;
  };
  // In the line case the extrapolated 0.5 is below |S0| = 0.501, so 0.501 is expected, with the
  // minus sign of S0. Two points are too few for a line: |-3 + 4i| = 5 is taken with the sign of
  // the real part and may exceed 1. Without any point the result is 0, not the 0.7 passed in.
  const Case cases[] = {
      {"not estimated", {{0.3, 0}}, {1e6}, {false, 0.25}, 0.25},
      {"few points keep |S0| unclamped", {{-3, 4}, {1, 0}}, {1e6, 2e6}, {true, 0}, -5.0},
      {"line to DC, sign of S0", rising, f100, {true, 0}, -std::max(0.5, Abs(rising[0]))},
      {"clamped", std::vector<Complex>(100, Complex{2, 0}), f100, {true, 0}, 1.0},
      {"no point", {}, {}, {true, 0.7}, 0.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.want, EstimateDCValue(c.s, c.f, c.dc), 1e-12) << c.what;
}

TEST(TimeTransform, ImpulseWidthTable) {
  EXPECT_EQ(1.952e-09, GetImpulseWidthAt(6.0, 999.7e6, TransformType::BandPass));
  // A span of zero gives a width of 0 instead of a division by zero.
  EXPECT_EQ(0.0, GetImpulseWidthAt(6.0, 0.0, TransformType::BandPass));
  EXPECT_EQ(9.863e-10, GetImpulseWidthAt(6.0, 999.7e6, TransformType::LowPassStep));
  EXPECT_EQ(9.759e-10, GetImpulseWidthAt(6.0, 999.7e6, TransformType::LowPassImpulse));
  // Goes from beta to width and back, with values between whole numbers and one above 13, for each
  // transform type.
  for (TransformType type : {TransformType::BandPass, TransformType::LowPassStep, TransformType::LowPassImpulse})
    for (double beta : {0.5, 3.25, 12.9, 14.0})
      EXPECT_NEAR(beta, KaiserBetaForWidth(GetImpulseWidthAt(beta, 2e9, type), 2e9, type), 0.01);
}

}  // namespace
}  // namespace orbel

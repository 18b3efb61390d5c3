#include "trace/time_domain/time_gating.h"

#include "trace/sweep_signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orbel {
namespace {

using test::LinearSweep;

std::vector<Complex> Echo(const std::vector<double>& f, double gain, double delay) {
  return test::Reflections(f, {{gain, delay}});
}

std::vector<Complex> Sum(std::vector<Complex> a, const std::vector<Complex>& b) {
  for (std::size_t i = 0; i < a.size(); ++i) a[i] += b[i];
  return a;
}

GatingSettings Gate(const std::vector<double>& f, double start, double stop, GatingShape shape,
                    TransformType data) {
  GatingSettings s;
  s.start = start;
  s.stop = stop;
  s.shape = shape;
  s.transformType = data;
  s.span = f.back() - f.front();
  s.dc = {false, 0.0};
  return s;
}

double MaxDeviation(const std::vector<Complex>& a, const std::vector<Complex>& b, std::size_t from,
                    std::size_t to) {
  double worst = 0;
  for (std::size_t i = from; i < to; ++i) worst = std::max(worst, Abs(a[i] - b[i]));
  return worst;
}

const GatingShape kShapes[] = {GatingShape::Minimum, GatingShape::Normal, GatingShape::Wide,
                               GatingShape::Maximum};
const TransformType kData[] = {TransformType::BandPass, TransformType::LowPassImpulse};

TEST(TimeGating, ConstantDataPassUnchanged) {
  const auto f = LinearSweep(101, 10e6, 1.01e9);
  const std::vector<Complex> constant(f.size(), Complex{0.3, -0.2});
  for (GatingShape shape : kShapes) {
    GatingWorkspace work;
    auto s = Gate(f, -5e-9, 5e-9, shape, TransformType::BandPass);
    std::vector<Complex> out;
    ApplyGating(s, f, work, constant, out);
    EXPECT_LT(MaxDeviation(constant, out, 0, f.size()), 1e-12) << int(shape);
  }
}

// A gate of the whole alias-free period, and a notch of no width, leave the data as they are.
TEST(TimeGating, FullPeriodGateAndEmptyNotchAreTheIdentity) {
  const auto f = LinearSweep(64, 10e6, 640e6);  // period 100 ns
  const double period = 63.0 / (f.back() - f.front());
  const auto data = Sum(Echo(f, 0.7, 3e-9), Echo(f, 0.2, 31e-9));
  for (TransformType type : kData)
    for (GatingShape shape : kShapes) {
      SCOPED_TRACE(testing::Message() << "type=" << int(type) << " shape=" << int(shape));
      GatingWorkspace work;
      std::vector<Complex> out;
      auto full = Gate(f, -period / 2, period / 2, shape, type);
      full.dc = {true, 0};
      ApplyGating(full, f, work, data, out);
      EXPECT_LT(MaxDeviation(data, out, 0, f.size()), 1e-12);
      auto notch = Gate(f, 7e-9, 7e-9, shape, type);
      notch.type = GatingType::Notch;
      ApplyGating(notch, f, work, data, out);
      EXPECT_LT(MaxDeviation(data, out, 0, f.size()), 1e-12);
    }
}

// Two reflections; gating around one leaves it (away from the band edges), a notch around it
// leaves the other: what remains of the removed one (its spread over the finite band
// included) is under a tenth of it.
TEST(TimeGating, GatingOneOfTwoReflectionsRemovesTheOther) {
  const auto f = LinearSweep(401, 10e6, 4.01e9);  // period 100 ns
  const auto near = Echo(f, 0.5, 5e-9), far = Echo(f, 0.3, 25e-9);
  const auto both = Sum(near, far);
  for (TransformType type : kData) {
    SCOPED_TRACE(int(type));
    GatingWorkspace work;
    std::vector<Complex> out;
    auto gate = Gate(f, 0.0, 12e-9, GatingShape::Normal, type);
    ApplyGating(gate, f, work, both, out);
    EXPECT_LT(MaxDeviation(near, out, 40, 360), 0.03);
    gate.type = GatingType::Notch;
    ApplyGating(gate, f, work, both, out);
    EXPECT_LT(MaxDeviation(far, out, 40, 360), 0.03);
    // The same gate on a one-way axis covers twice the measured delay.
    auto oneWay = Gate(f, 0.0, 6e-9, GatingShape::Normal, type);
    oneWay.axis.reflection = ReflectionType::OneWay;
    ApplyGating(oneWay, f, work, both, out);
    EXPECT_LT(MaxDeviation(near, out, 40, 360), 0.03);
  }
}

// Half lengths from the shape: "MAX" on 10 points is 2; too few points for a tap gate nothing,
// and a single tap (half length 1 of band-pass data) is the identity.
TEST(TimeGating, HalfLengthsOfFewPoints) {
  EXPECT_EQ(2, GateHalfLength(10, GatingShape::Maximum));
  EXPECT_EQ(0, GateHalfLength(2, GatingShape::Maximum));
  EXPECT_EQ(1, GateHalfLength(3, GatingShape::Maximum));
  EXPECT_EQ(1, GateHalfLength(1, GatingShape::Wide));  // 0.5 rounds away from zero
  for (std::size_t n : {2u, 3u, 4u, 10u})
    for (TransformType type : kData) {
      SCOPED_TRACE(testing::Message() << "n=" << n << " type=" << int(type));
      const auto f = LinearSweep(n, 1e8, 1e8 * double(n));
      const auto data = Echo(f, 0.5, 1e-9);
      GatingWorkspace work;
      std::vector<Complex> out;
      ApplyGating(Gate(f, 0.0, 2e-9, GatingShape::Maximum, type), f, work, data, out);
      ASSERT_EQ(n, out.size());
      for (const auto& z : out) EXPECT_TRUE(std::isfinite(z.re) && std::isfinite(z.im));
      const int half = GateHalfLength(int(n), GatingShape::Maximum);
      if (half == 0 || (half == 1 && type == TransformType::BandPass)) {
        EXPECT_LT(MaxDeviation(data, out, 0, n), 1e-14);
      }
    }
}

TEST(TimeGates, BuildsOnlyWhenParametersChange) {
  FftPlan plan;
  TBandPassGate gate;
  gate.Build(plan, 10, 5, 8, 0.3, 0.1, 5.0);
  ASSERT_TRUE(gate.HasGate());
  const Complex* before = gate.GetFilters().data();
  const auto filter = gate.GetFilters();
  gate.Build(plan, 10, 5, 8, 0.3 * (1 + 1e-16), 0.1, 5.0);
  EXPECT_EQ(before, gate.GetFilters().data());
  EXPECT_EQ(filter, gate.GetFilters());
  gate.Build(plan, 10, 5, 8, 0.3, 0.2, 5.0);
  EXPECT_NE(filter, gate.GetFilters());
  gate.Build(plan, 10, 5, 0, 0.3, 0.2, 5.0);  // no taps: no gate
  EXPECT_FALSE(gate.HasGate());
  gate.Build(plan, 10, 5, 1, 0.3, 0.2, 5.0);  // one tap: a flat spectrum
  ASSERT_EQ(32u, gate.GetFilters().size());
  for (const auto& z : gate.GetFilters()) EXPECT_EQ((Complex{1, 0}), z);
  EXPECT_THROW(gate.Build(plan, 40, 5, 8, 0.3, 0.2, 5.0), std::invalid_argument);
  EXPECT_THROW(gate.Build(plan, 10, 4, 9, 0.3, 0.2, 5.0), std::invalid_argument);

  AnyLengthFftPlan anyPlan;
  TLowPassGate low;
  low.Build(anyPlan, 20, 41, 10, 0.4, 0.05, 7.0);
  ASSERT_EQ(41u, low.GetNormalizations().size());
  for (const auto& z : low.GetNormalizations()) {
    EXPECT_NEAR(low.GetNormalization(0).re, z.re, 1e-15);
    EXPECT_NEAR(low.GetNormalization(0).im, z.im, 1e-15);
  }
  EXPECT_THROW(low.Build(anyPlan, 20, 40, 10, 0.4, 0.05, 7.0), std::invalid_argument);
}

}  // namespace
}  // namespace orbel

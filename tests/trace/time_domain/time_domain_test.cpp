#include "trace/time_domain/time_domain.h"

#include "trace/sweep_signals.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

// Two reflections, at 5 ns and 25 ns, on a sweep with a 100 ns alias-free range; the transform
// shows 0..40 ns in 0.1 ns steps and the gate keeps 0..12 ns.
TEST(TimeDomain, TransformAndGate) {
  const auto f = test::LinearSweep(401, 10e6, 4.01e9);
  const auto data = test::Reflections(f, {{0.5, 5e-9}, {0.3, 25e-9}});
  TransformSettings t;
  t.stop = 40e-9;
  t.kaiserBeta = 6;
  t.span = f.back() - f.front();
  t.startFrequency = f.front();
  GatingSettings g;
  g.stop = 12e-9;
  g.span = t.span;

  TimeDomainWorkspace work;
  std::vector<Complex> out, ref;
  TransformAndGate(false, false, t, g, f, work, data, out);
  EXPECT_EQ(data, out);

  TransformAndGate(false, true, t, g, f, work, data, out);
  GatingWorkspace gating;
  ApplyGating(g, f, gating, data, ref);
  EXPECT_EQ(ref, out);

  TransformAndGate(true, false, t, g, f, work, data, out);
  EXPECT_NEAR(0.5, Abs(out[50]), 1e-3);
  EXPECT_NEAR(0.3, Abs(out[250]), 1e-3);

  TransformAndGate(true, true, t, g, f, work, data, out);
  ASSERT_EQ(data.size(), out.size());
  EXPECT_NEAR(0.5, Abs(out[50]), 0.01);
  EXPECT_LT(Abs(out[250]), 0.01);
}

}  // namespace
}  // namespace orbel

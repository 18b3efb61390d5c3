/*
 * Checks the Kaiser window against known Bessel values, against its own symmetry and against
 * numpy. Calculate has to run before the getters, which read the coefficients and the sum it left
 * in the object. The same object can be calculated again, and it keeps its beta and values when
 * the new parameters equal the old ones within a tolerance.
 */
#include "trace/time_domain/kaiser_window.h"

#include "support/oracle.h"
#include "support/python_reference.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orbel {
namespace {

TEST(KaiserWindow, BesselI0AgreesWithItsKnownValues) {
  EXPECT_EQ(1.0, BesselI0(0.0));
  EXPECT_NEAR(1.2660658777520082, BesselI0(1.0), 1e-15);
  EXPECT_NEAR(67.23440697647798, BesselI0(6.0), 67.2 * 1e-15);
  EXPECT_NEAR(49444.4895822, BesselI0(13.0), 49444.49 * 1e-11);
}

TEST(KaiserWindow, ShapesAndSums) {
  TKaiserWindow flat;
  flat.Calculate(7, 0.0);
  ASSERT_EQ(7u, flat.GetSize());
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(1.0, flat.GetCoefficient(i));
  EXPECT_EQ(7.0, flat.GetSum());

  TKaiserWindow w;
  w.Calculate(5, 6.0);
  EXPECT_EQ(1.0, w.GetCoefficient(2));
  // The edge is I0(0) / I0(beta), here 1 / 67.234 or about 0.0149, so the window does not fall to
  // zero at its ends.
  EXPECT_NEAR(1.0 / BesselI0(6.0), w.GetCoefficient(0), 1e-17);
  EXPECT_EQ(w.GetCoefficient(0), w.GetCoefficient(4));
  EXPECT_EQ(w.GetCoefficient(1), w.GetCoefficient(3));
  double sum = 0;
  for (std::size_t i = 0; i < 5; ++i) sum += w.GetCoefficient(i);
  EXPECT_DOUBLE_EQ(sum, w.GetSum());
}

TEST(KaiserWindow, RecomputesOnlyWhenPointsOrBetaChange) {
  TKaiserWindow w;
  w.Calculate(9, 6.0);
  const double edge = w.GetCoefficient(0);
  w.Calculate(9, 6.0 * (1 + 1e-15));  // within the equality tolerance
  EXPECT_EQ(6.0, w.GetBeta());
  EXPECT_EQ(edge, w.GetCoefficient(0));
  w.Calculate(9, 5.0);
  EXPECT_NE(edge, w.GetCoefficient(0));
  w.Calculate(11, 5.0);
  EXPECT_EQ(11u, w.GetSize());
}

// Fewer than two points have no half width: one tap is 1, none is empty.
TEST(KaiserWindow, OneAndNoPoint) {
  TKaiserWindow w;
  w.Calculate(1, 7.0);
  ASSERT_EQ(1u, w.GetSize());
  EXPECT_EQ(1.0, w.GetCoefficient(0));
  EXPECT_EQ(1.0, w.GetSum());
  w.Calculate(0, 5.0);
  EXPECT_EQ(0u, w.GetSize());
  EXPECT_EQ(0.0, w.GetSum());
}

TEST(KaiserWindow, AgreesWithNumpy) {
  ORBEL_REQUIRE_ORACLE(test::HaveNumpyAndScipy(), "python3-numpy is not installed");
  struct Case {
    std::size_t n;
    double beta;
  };
  const Case cases[] = {{2, 0.0}, {5, 6.0}, {64, 5.0}, {101, 13.0}, {1601, 7.0}, {4001, 2.5}};
  std::vector<double> input;
  // Each case becomes two doubles, so the script reads the points at even indices and beta at odd
  // ones.
  for (const Case& c : cases) input.insert(input.end(), {double(c.n), c.beta});
  const auto ref = test::RunPythonOnDoubles(
      "import sys, numpy\n"
      "a = numpy.fromfile(sys.argv[1])\n"
      "out = [numpy.kaiser(int(a[i]), a[i + 1]) for i in range(0, len(a), 2)]\n"
      "numpy.concatenate(out).astype(numpy.float64).tofile(sys.argv[2])\n",
      input);
  ASSERT_TRUE(ref);
  // The script joins all windows into one array, so this index runs on from case to case and is
  // not reset.
  std::size_t at = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n=" << c.n << " beta=" << c.beta);
    TKaiserWindow w;
    w.Calculate(c.n, c.beta);
    double worst = 0;
    for (std::size_t i = 0; i < c.n; ++i, ++at) {
      ASSERT_LT(at, ref->size());
      // The deviation is relative: at beta 13 the edge is only about 2e-5, and an absolute limit
      // would hardly test it.
      worst = std::max(worst, std::fabs(w.GetCoefficient(i) - (*ref)[at]) / (*ref)[at]);
    }
    EXPECT_LT(worst, 1e-13);
  }
}

}  // namespace
}  // namespace orbel

#include "trace/time_domain/chirp_z.h"

#include "support/oracle.h"
#include "support/python_reference.h"
#include "support/random_values.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orbel {
namespace {

// The sum itself in long double, each phase reduced to one turn before the angle is formed.
Complex DirectSum(const std::vector<Complex>& x, std::size_t l, double start, double step, double h0) {
  long double re = 0, im = 0;
  const long double turn = 2.0L * 3.141592653589793238462643383279502884L;
  for (std::size_t n = 0; n < x.size(); ++n) {
    long double p = (static_cast<long double>(n) + h0) * (static_cast<long double>(start) + static_cast<long double>(l) * step);
    p -= std::floor(p);
    // The quarter turns taken off exactly, so the angle needs no reduction by pi in the library.
    const int q = static_cast<int>(4 * p + 0.5L);  // p lies in [0, 1)
    const long double a = turn * (p - static_cast<long double>(q) / 4);
    const long double ca = std::cos(a), sa = std::sin(a);
    const int quarter = q % 4;
    const long double c = quarter == 0 ? ca : quarter == 1 ? -sa : quarter == 2 ? -ca : sa;
    const long double s = quarter == 0 ? sa : quarter == 1 ? ca : quarter == 2 ? -sa : -ca;
    re += x[n].re * c - x[n].im * s;
    im += x[n].re * s + x[n].im * c;
  }
  return {double(re), double(im)};
}

// The values' parts in order, as numpy reads complex128 from a list of doubles.
void AppendParts(std::vector<double>& out, const std::vector<Complex>& x) {
  for (const Complex& z : x) out.insert(out.end(), {z.re, z.im});
}

double MaxMagnitude(const std::vector<Complex>& v) {
  double m = 0;
  for (const auto& z : v) m = std::max(m, Abs(z));
  return m;
}

TEST(ChirpZ, TurnFractionIsExactForLargeSquares) {
  const double c = 12345.0 / 1099511627776.0;  // 12345 / 2^40, exact
  for (std::uint64_t n : {3ull, 100001ull, 500001ull, 3000000017ull}) {
    const std::uint64_t x = n * n;
    const unsigned __int128 prod = static_cast<unsigned __int128>(x) * 12345u;
    const std::uint64_t rest = static_cast<std::uint64_t>(prod & ((static_cast<unsigned __int128>(1) << 40) - 1));
    double want = static_cast<double>(rest) / 1099511627776.0;
    if (want > 0.5) want -= 1.0;
    EXPECT_NEAR(want, TurnFraction(x, c), 1e-16) << n;
  }
}

// Lengths of input and output that differ, a non-integer offset, phases past many turns.
TEST(ChirpZ, MatchesTheDirectSum) {
  struct Case {
    std::size_t n, m;
    double start, step, h0;
  };
  const Case cases[] = {{1, 1, 0.3, 0.01, 0.0},   {2, 5, -0.5, 0.5, 1.0},
                        {7, 7, 0.125, 1.0 / 6, 2.5}, {100, 37, -3.7, 0.013, 1234.56},
                        {1601, 1601, 0.25, 1.0 / 1600, 1.0}, {2500, 2000, 0.31, 1.0 / 2100, 3.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n=" << c.n << " m=" << c.m);
    const std::vector<Complex> x = test::RandomComplexValues(c.n, unsigned(c.n));
    std::vector<Complex> out(c.m);
    ChirpZ chirp;
    chirp.Transform(x, out, c.start, c.step, c.h0);
    std::vector<Complex> ref(c.m);
    for (std::size_t l = 0; l < c.m; ++l) ref[l] = DirectSum(x, l, c.start, c.step, c.h0);
    double worst = 0;
    for (std::size_t l = 0; l < c.m; ++l) worst = std::max(worst, Abs(out[l] - ref[l]));
    EXPECT_LT(worst / MaxMagnitude(ref), 1e-12);
  }
}

TEST(ChirpZ, ReuseGivesTheSameBits) {
  const std::vector<Complex> x = test::RandomComplexValues(300, 5), y = test::RandomComplexValues(50, 6);
  ChirpZ chirp;
  std::vector<Complex> first(300), again(300), other(80);
  chirp.Transform(x, first, 0.1, 0.003, 7.0);
  chirp.Transform(x, again, 0.1, 0.003, 7.0);
  EXPECT_EQ(first, again);
  chirp.Transform(y, other, -0.5, 0.01, 1.0);
  chirp.Transform(x, again, 0.1, 0.003, 7.0);
  EXPECT_EQ(first, again);
  std::vector<Complex> none(4, Complex{1, 1});
  chirp.Transform({}, none, 0.1, 0.1, 0.0);
  for (const auto& z : none) EXPECT_EQ(Complex{}, z);
}

// scipy's chirp-z evaluates sum x_n z_l^-n at z_l = a w^-l: with a = 1/A and w = 1/W it is the
// kernel without the start factor exp(+j 2 pi h0 (start + l step)). scipy forms its powers of
// w with an error that grows with the length (4e-10 at 10001 points), hence the tolerance.
TEST(ChirpZ, AgreesWithScipyCzt) {
  ORBEL_REQUIRE_ORACLE(test::HaveNumpyAndScipy(), "python3-scipy is not installed");
  for (std::size_t n : {1601u, 10001u}) {
    SCOPED_TRACE(n);
    const double start = 0.23, step = 0.6 / double(n - 1), h0 = 123.25;
    const std::vector<Complex> x = test::RandomComplexValues(n, 3);
    std::vector<Complex> out(n);
    ChirpZ chirp;
    chirp.Transform(x, out, start, step, h0);
    std::vector<double> input = {start, step};
    AppendParts(input, x);
    const auto ref = test::RunPythonOnDoubles(
        "import sys, numpy as np, scipy.signal\n"
        "a = np.fromfile(sys.argv[1])\n"
        "x = a[2:].view(np.complex128)\n"
        "A = np.exp(2j * np.pi * a[0]); W = np.exp(-2j * np.pi * a[1])\n"
        "scipy.signal.czt(x, len(x), 1 / W, 1 / A).astype(np.complex128).tofile(sys.argv[2])\n",
        input);
    ASSERT_TRUE(ref);
    ASSERT_EQ(2 * n, ref->size());
    double scale = 0, worst = 0;
    for (std::size_t l = 0; l < n; ++l) {
      const Complex factor = TurnPhasor(h0 * (start + double(l) * step));
      const Complex want = Complex{(*ref)[2 * l], (*ref)[2 * l + 1]} * factor;
      scale = std::max(scale, Abs(want));
      worst = std::max(worst, Abs(out[l] - want));
    }
    EXPECT_LT(worst / scale, 1e-9);
  }
}

// 100001 points against numpy's direct sum at output points spread over the whole range: the
// error stays at rounding level, no drift along the points.
TEST(ChirpZ, LongTransformAgreesWithNumpy) {
  ORBEL_REQUIRE_ORACLE(test::HaveNumpyAndScipy(), "python3-numpy is not installed");
  const std::size_t n = 100001;
  const double start = -0.37, step = 0.71 / double(n - 1), h0 = 1234.0 / 7.0;
  const std::vector<Complex> x = test::RandomComplexValues(n, 9);
  std::vector<Complex> out(n);
  ChirpZ chirp;
  chirp.Transform(x, out, start, step, h0);

  const std::vector<std::size_t> picks = {0, 1, 2, 777, 33333, 50000, 77777, 99998, 99999, 100000};
  std::vector<double> input = {start, step, h0};
  for (std::size_t l : picks) input.push_back(double(l));
  AppendParts(input, x);
  const auto ref = test::RunPythonOnDoubles(
      "import sys, numpy as np\n"
      "a = np.fromfile(sys.argv[1])\n"
      "start, step, h0 = a[0], a[1], a[2]\n"
      "picks = a[3:13].astype(np.int64)\n"
      "x = a[13:].view(np.complex128)\n"
      "n = np.arange(len(x), dtype=np.longdouble) + np.longdouble(h0)\n"
      "out = []\n"
      "for l in picks:\n"
      "    p = n * (np.longdouble(start) + np.longdouble(int(l)) * np.longdouble(step))\n"
      "    p = (p - np.floor(p)).astype(np.float64)\n"
      "    out.append(np.sum(x * np.exp(2j * np.pi * p)))\n"
      "np.array(out, dtype=np.complex128).tofile(sys.argv[2])\n",
      input);
  ASSERT_TRUE(ref);
  ASSERT_EQ(2 * picks.size(), ref->size());
  double scale = 0, worst = 0;
  for (std::size_t i = 0; i < picks.size(); ++i) {
    const Complex want{(*ref)[2 * i], (*ref)[2 * i + 1]};
    scale = std::max(scale, Abs(want));
    worst = std::max(worst, Abs(out[picks[i]] - want));
  }
  EXPECT_LT(worst / scale, 1e-12);
}

}  // namespace
}  // namespace orbel

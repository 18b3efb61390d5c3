/*
 * Tests the fast Fourier transforms against independent references: a direct sum in long double,
 * numpy for large sizes, and stored hashes of exact output bits. Power-of-two, any-length and
 * smooth-length forms are covered, both as shared functions and as plans owned by the caller.
 * Tests that reuse plans or alternate lengths do so on purpose, because tables left from one
 * length must not affect the next. Neither direction divides by the length.
 */
#include "foundation/numerics/fft.h"

#include "support/oracle.h"
#include "support/python_reference.h"
#include "support/random_values.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace orbel {
namespace {

// Direct DFT in long double, the angle reduced exactly through (j*k) mod n.
std::vector<Complex> DirectDft(const std::vector<Complex>& x, bool inverse) {
  const std::size_t n = x.size();
  std::vector<long double> cosT(n), sinT(n);
  for (std::size_t k = 0; k < n; ++k) {
    const long double a = 2.0L * 3.141592653589793238462643383279502884L * k / n;
    cosT[k] = std::cos(a);
    // Forward uses the exponent -2 pi i jk / n and inverse the positive one, with no scaling in
    // either.
    sinT[k] = (inverse ? 1 : -1) * std::sin(a);
  }
  // Plain pointers and a running index: the same sums, without a call per element in the
  // unoptimised checked build.
  const Complex* in = x.data();
  const long double *c = cosT.data(), *s = sinT.data();
  std::vector<Complex> out(n);
  for (std::size_t k = 0; k < n; ++k) {
    long double re = 0, im = 0;
    // t tracks (j * k) mod n without a multiplication. Both t and k are below n, so subtracting n
    // once is enough: for n = 5 and k = 3 it runs 0, 3, 1, 4, 2.
    for (std::size_t j = 0, t = 0; j < n; ++j, t = t + k >= n ? t + k - n : t + k) {
      re += in[j].re * c[t] - in[j].im * s[t];
      im += in[j].re * s[t] + in[j].im * c[t];
    }
    out[k] = {double(re), double(im)};
  }
  return out;
}

// Largest deviation relative to the largest magnitude of the reference.
double RelativeError(const std::vector<Complex>& ref, const std::vector<Complex>& got) {
  double maxRef = 0, maxErr = 0;
  for (std::size_t i = 0; i < ref.size(); ++i) {
    maxRef = std::max(maxRef, Abs(ref[i]));
    maxErr = std::max(maxErr, Abs(ref[i] - got[i]));
  }
  // An all-zero reference has no scale to divide by, so the absolute error is returned.
  return maxRef > 0 ? maxErr / maxRef : maxErr;
}

int Log2Of(std::size_t n) {
  int l = 0;
  while ((std::size_t{1} << l) < n) ++l;
  // Returns -1 when n is not a power of two: for 1000 the loop stops at l = 10, and 1024 differs
  // from 1000. Length 1 gives 0.
  return (std::size_t{1} << l) == n ? l : -1;
}

void Transform(std::vector<Complex>& x, bool inverse) {
  const int l = Log2Of(x.size());
  // Length 1 gives 0 and other lengths that are not powers of two give -1, so both take the
  // any-length route.
  if (l > 0)
    Fft(x, l, inverse);
  else
    FftAnyLength(x, int(x.size()), inverse);
}

TEST(Fft, SmallKnownTransforms) {
  std::vector<Complex> two{{1, 0}, {2, 0}};
  Fft(two, 1, false);
  EXPECT_EQ((Complex{3, 0}), two[0]);
  EXPECT_EQ((Complex{-1, 0}), two[1]);

  std::vector<Complex> impulse(8);
  impulse[0] = {1, 0};
  Fft(impulse, 3, false);
  for (const auto& z : impulse) EXPECT_EQ((Complex{1, 0}), z);

  std::vector<Complex> shifted(8);
  // An impulse delayed by one sample yields exp(-2 pi i k / 8), which fixes the sign of the
  // forward exponent; the impulse at 0 can't show it.
  shifted[1] = {1, 0};
  Fft(shifted, 3, false);
  for (int k = 0; k < 8; ++k) {
    EXPECT_NEAR(std::cos(-2 * M_PI * k / 8), shifted[k].re, 1e-15);
    EXPECT_NEAR(std::sin(-2 * M_PI * k / 8), shifted[k].im, 1e-15);
  }

  std::vector<Complex> one{{0.25, -7}};
  FftAnyLength(one, 1, false);
  EXPECT_EQ((Complex{0.25, -7}), one[0]);
  // Size exponent 0 means a transform of one value, which stays as it is. The vector may be longer
  // than the transform.
  std::vector<Complex> single{{0.5, 2}, {9, 9}};
  Fft(single, 0, true);
  EXPECT_EQ((Complex{0.5, 2}), single[0]);

  std::vector<Complex> three{{1, 0}, {0, 0}, {0, 0}};
  FftAnyLength(three, 3, false);
  for (const auto& z : three) {
    EXPECT_NEAR(1.0, z.re, 1e-14);
    EXPECT_NEAR(0.0, z.im, 1e-14);
  }
}

TEST(Fft, AnyLengthOfPowerOfTwoMatchesRadixTwo) {
  for (bool inverse : {false, true}) {
    std::vector<Complex> a = test::RandomComplexValues(8, 3), b = a;
    Fft(a, 3, inverse);
    FftAnyLength(b, 8, inverse);
    EXPECT_LT(RelativeError(a, b), 1e-14);
  }
}

TEST(Fft, AgreesWithDirectDft) {
  // Mixes powers of two, small odd lengths, the composite 1000 and the prime 1021, so both routes
  // in Transform are used.
  for (std::size_t n : {2u, 3u, 4u, 5u, 16u, 1000u, 1021u, 1024u}) {
    for (bool inverse : {false, true}) {
      SCOPED_TRACE(testing::Message() << "n=" << n << " inverse=" << inverse);
      const std::vector<Complex> x = test::RandomComplexValues(n, unsigned(n));
      std::vector<Complex> y = x;
      Transform(y, inverse);
      EXPECT_LT(RelativeError(DirectDft(x, inverse), y), 1e-13);
    }
  }
}

TEST(Fft, ForwardThenInverseGivesInputTimesLength) {
  for (std::size_t n : {2u, 3u, 64u, 97u, 1000u, 4096u}) {
    SCOPED_TRACE(n);
    const std::vector<Complex> x = test::RandomComplexValues(n, 11);
    std::vector<Complex> y = x;
    Transform(y, false);
    Transform(y, true);
    std::vector<Complex> scaled(x);
    // Without scaling in either direction, a round trip multiplies the input by n.
    for (auto& z : scaled) z = z * double(n);
    EXPECT_LT(RelativeError(scaled, y), 1e-13);
  }
}

TEST(Fft, AlternatingLengthsRebuildTheCaches) {
  const std::vector<Complex> a = test::RandomComplexValues(1000, 1), b = test::RandomComplexValues(1021, 2);
  const std::vector<Complex> c = test::RandomComplexValues(256, 3);
  // Takes its input by value, so the originals stay intact for the later rounds.
  auto once = [](std::vector<Complex> x, bool inverse) {
    Transform(x, inverse);
    return x;
  };
  const auto refA = once(a, false), refB = once(b, true), refC = once(c, false);
  for (int round = 0; round < 3; ++round) {
    // Compared exactly rather than within a tolerance: tables rebuilt after another length must
    // reproduce the same values.
    EXPECT_EQ(refA, once(a, false));
    EXPECT_EQ(refB, once(b, true));
    EXPECT_EQ(refC, once(c, false));
  }
}

// Inputs from a fixed congruential generator, so the bits are the same on every library.
std::vector<Complex> FixedSignal(std::size_t n, std::uint64_t seed) {
  std::vector<Complex> x(n);
  std::uint64_t s = seed;
  auto next = [&] {
    // Unsigned overflow wraps modulo 2^64, which is part of the generator.
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    // The shift keeps the top 53 bits, which a double holds exactly; dividing by 2^53 and
    // subtracting 0.5 gives values from -0.5 up to but not including 0.5.
    return double(s >> 11) / 9007199254740992.0 - 0.5;
  };
  // Braces evaluate left to right, so the real part takes the first draw. Function-call arguments
  // would leave that order open.
  for (auto& z : x) z = {next(), next()};
  return x;
}

std::uint64_t BitHash(const std::vector<Complex>& x) {
  std::uint64_t h = 1469598103934665603ULL;
  std::vector<unsigned char> bytes(x.size() * sizeof(Complex));
  // Hashing the raw bytes distinguishes values that == treats as equal, such as 0.0 and -0.0. The
  // result also depends on the byte order and layout of Complex.
  std::memcpy(bytes.data(), x.data(), bytes.size());
  for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ULL;
  return h;
}

// The bits each transform gave before plans were split out of the shared cache; every form
// (shared or owned, with other lengths run in between) must keep giving them.
TEST(Fft, EveryFormKeepsTheSameBits) {
  struct Case {
    bool anyLength;
    int size;  // log2 for the power-of-two form, the length otherwise
    bool inverse;
    std::uint64_t hash;
  };
  const Case cases[] = {
      {false, 2, false, 0x13b22e67e0448752ULL},  {false, 2, true, 0xf49571210e889c8aULL},
      {false, 3, false, 0xc9e0b869ddb3096dULL},  {false, 3, true, 0x01e68c0699657e2cULL},
      {false, 5, false, 0xb6c503dde97c6351ULL},  {false, 5, true, 0x41d00437f0152362ULL},
      {false, 10, false, 0xa7ca3963683b54bfULL}, {false, 10, true, 0x3ee39300d6918f7eULL},
      {false, 13, false, 0x72d9cc2d58df1eabULL}, {false, 13, true, 0xd001af0f4b0b1837ULL},
      {true, 3, false, 0xabeec30b292571efULL},   {true, 3, true, 0x67f103f18ad820f9ULL},
      {true, 7, false, 0xbfb0212913cbe633ULL},   {true, 7, true, 0xbdb39b6df12cfa99ULL},
      {true, 100, false, 0x31ed6e2a36c05c2bULL}, {true, 100, true, 0x4498e127dfdb8a0aULL},
      {true, 1601, false, 0x21da7943a03c1df3ULL}, {true, 1601, true, 0x4d22623bdab32337ULL},
      {true, 4001, false, 0x833799bc7e847337ULL}, {true, 4001, true, 0x182694649fe076c5ULL},
  };
  // Both plans live outside the loops so that one object serves changing lengths and directions.
  // The second round returns from the largest sizes to the smallest.
  FftPlan plan;
  AnyLengthFftPlan anyPlan;
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "size=" << c.size << " inverse=" << c.inverse
                                      << " anyLength=" << c.anyLength);
      const std::size_t n = c.anyLength ? std::size_t(c.size) : std::size_t{1} << c.size;
      // The stored hashes belong to these seeds, so changing a seed or the generator invalidates
      // them.
      const std::vector<Complex> input = FixedSignal(n, c.anyLength ? 11 + n : 7 + c.size);
      std::vector<Complex> shared = input, owned = input;
      if (c.anyLength) {
        FftAnyLength(shared, c.size, c.inverse);
        anyPlan.Run(owned, c.size, c.inverse);
      } else {
        Fft(shared, c.size, c.inverse);
        plan.Run(owned, c.size, c.inverse);
      }
      EXPECT_EQ(c.hash, BitHash(shared));
      EXPECT_EQ(c.hash, BitHash(owned));
    }
  }
  // A moved plan keeps working, and rejects what the shared forms reject.
  FftPlan moved = std::move(plan);
  std::vector<Complex> x(7);
  // Exponent 3 needs 8 values and x has 7.
  EXPECT_THROW(moved.Run(x, 3, false), std::invalid_argument);
  EXPECT_THROW(anyPlan.Run(x, 8, false), std::invalid_argument);
  // Length 0 is accepted and does nothing, unlike in the smooth plan below.
  anyPlan.Run(x, 0, false);
}

// Every radix and order of passes the smooth plan builds (4, 2, 3, 5, alone and mixed, the
// last pass in place or not), against the direct sum; a power of two gives the bits of Fft.
TEST(Fft, SmoothLengthsAgreeWithDirectDft) {
  SmoothFftPlan plan;
  for (std::size_t n : {2u, 3u, 5u, 6u, 9u, 10u, 12u, 15u, 25u, 30u, 45u, 48u, 75u, 96u, 120u, 250u, 360u,
                        625u, 1000u, 1215u, 2048u, 4050u}) {
    for (bool inverse : {false, true}) {
      SCOPED_TRACE(testing::Message() << "n=" << n << " inverse=" << inverse);
      const std::vector<Complex> x = test::RandomComplexValues(n, unsigned(n) + 5);
      std::vector<Complex> y = x;
      plan.Run(y, n, inverse);
      EXPECT_LT(RelativeError(DirectDft(x, inverse), y), 1e-13);
      // True only for 2 and 2048 in this list.
      if (Log2Of(n) > 0) {
        std::vector<Complex> z = x;
        Fft(z, Log2Of(n), inverse);
        // Exact equality, so the smooth plan must round just as Fft does for these lengths.
        EXPECT_EQ(z, y);
      }
    }
  }
  std::vector<Complex> x(20);
  // 7 and 14 fit into the 20 values but contain the factor 7. 24 = 2 * 2 * 2 * 3 is smooth but
  // longer than the data, and 0 is refused outright.
  EXPECT_THROW(plan.Run(x, 7, false), std::invalid_argument);
  EXPECT_THROW(plan.Run(x, 14, false), std::invalid_argument);
  EXPECT_THROW(plan.Run(x, 24, false), std::invalid_argument);
  EXPECT_THROW(plan.Run(x, 0, false), std::invalid_argument);
}

TEST(Fft, PaddedLengths) {
  struct Case {
    std::size_t n, smooth, convolution;
  };
  // The smooth length is the next product of 2s, 3s and 5s: 4097 gives 4320 = 32 * 27 * 5. The
  // convolution length may instead be a somewhat larger power of two, as 8001 gives 8192 rather
  // than 8100. An input of 0 still yields 1.
  const Case cases[] = {{0, 1, 1},           {1, 1, 1},           {7, 8, 8},
                        {11, 12, 16},        {4096, 4096, 4096},  {4097, 4320, 4320},
                        {8001, 8100, 8192},  {20001, 20250, 20250}, {400005, 405000, 405000},
                        {1000001, 1012500, 1048576}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(c.smooth, NextSmoothLength(c.n));
    EXPECT_EQ(c.convolution, ConvolutionLength(c.n));
  }
}

TEST(Fft, RejectsShortDataAndBadLengths) {
  std::vector<Complex> x(7);
  EXPECT_THROW(Fft(x, 3, false), std::invalid_argument);
  // The exponent itself is out of proportion here: 2^32 values against 7.
  EXPECT_THROW(Fft(x, 32, false), std::invalid_argument);
  EXPECT_THROW(FftAnyLength(x, 8, false), std::invalid_argument);
  FftAnyLength(x, 0, false);  // nothing to do
}

// Large transforms against numpy.fft: the power-of-two entry at 2^21 and a prime length, both
// computed by one Python run.
TEST(Fft, LargeLengthsAgreeWithNumpy) {
  ORBEL_REQUIRE_ORACLE(test::PythonHasModule("numpy"), "python3-numpy is not installed");
  test::TempDir dir("orbel-fft");
  // Arguments come in pairs of input and output file. numpy's forward transform has the same sign
  // and lack of scaling as the one tested.
  const char* script =
      "import sys, numpy\n"
      "for i in range(1, len(sys.argv), 2):\n"
      "    x = numpy.fromfile(sys.argv[i], dtype=numpy.complex128)\n"
      "    numpy.fft.fft(x).astype(numpy.complex128).tofile(sys.argv[i + 1])\n";
  const std::size_t lengths[] = {std::size_t{1} << 21, 200003};
  std::vector<std::vector<Complex>> inputs;
  std::vector<std::filesystem::path> files;
  for (std::size_t n : lengths) {
    inputs.push_back(test::RandomComplexValues(n, 99));
    const auto& x = inputs.back();
    const std::string name = std::to_string(n);
    // Written as raw memory, which fits complex128 because a Complex is two doubles, real part
    // first.
    files.push_back(test::writeFile(
        dir / (name + ".in"),
        std::string(reinterpret_cast<const char*>(x.data()), x.size() * sizeof(Complex))));
    // Input and output names alternate, so transform i has its result at index 2 * i + 1.
    files.push_back(dir / (name + ".out"));
  }
  ASSERT_EQ(0, test::RunPythonScript(script, files));
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "n=" << inputs[i].size());
    std::vector<Complex>& x = inputs[i];
    const std::string result = test::readFile(files[2 * i + 1]);
    // Must hold before the copy below, which would otherwise read past a short result.
    ASSERT_EQ(x.size() * sizeof(Complex), result.size());
    std::vector<Complex> ref(x.size());
    std::memcpy(ref.data(), result.data(), result.size());
    Transform(x, false);
    EXPECT_LT(RelativeError(ref, x), 1e-12);
  }
}

}  // namespace
}  // namespace orbel

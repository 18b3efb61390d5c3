/*
 * Exercises 2x2 and general complex matrices through identities and small hand-worked cases.
 * Conversions and inverses are undone and compared with their input, the determinant is held
 * against a plain recursion, and the linear solver against the product with the inverse. Random
 * inputs come from generators with fixed seeds, so the sequence of draws matters: adding a draw
 * changes the later matrices. Singular input is expected to yield NaN, while mismatched sizes
 * throw.
 */
#include "foundation/numerics/complex_matrix.h"
#include "support/complex_expect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace orbel {
namespace {

Complex RandomComplex(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  return {u(rng), u(rng)};
}

using ::orbel::test::ExpectNear;

void ExpectAllNaN(const TComplexMatrix2x2& m) {
  for (const Complex& z : {m.m00, m.m01, m.m10, m.m11}) {
    EXPECT_TRUE(std::isnan(z.re));
    EXPECT_TRUE(std::isnan(z.im));
  }
}

TEST(Matrix2x2, SToTAndBackOnRandomTwoPorts) {
  std::mt19937_64 rng(41);
  for (int i = 0; i < 200; ++i) {
    TComplexMatrix2x2 s{RandomComplex(rng), RandomComplex(rng), RandomComplex(rng),
                        RandomComplex(rng)};
    s.m10 = s.m10 * 0.8 + Complex{0.2, 0.1};  // keep S21 away from zero
    const TComplexMatrix2x2 t = SToTMatrix(s);
    if (Abs(t.m11) < 1e-3) continue;
    const TComplexMatrix2x2 back = TToSMatrix(t);
    ExpectNear(s.m00, back.m00, 1e-12);
    ExpectNear(s.m01, back.m01, 1e-12);
    ExpectNear(s.m10, back.m10, 1e-12);
    ExpectNear(s.m11, back.m11, 1e-12);
  }
}

TEST(Matrix2x2, CascadeOfTwoPortsIsProductOfTMatrices) {
  // Two matched attenuators of 0.5 and 0.25 in a row pass 0.125.
  const TComplexMatrix2x2 a{{0, 0}, {0.5, 0}, {0.5, 0}, {0, 0}};
  const TComplexMatrix2x2 b{{0, 0}, {0.25, 0}, {0.25, 0}, {0, 0}};
  // T.m11 is 1/S21, so the attenuators contribute 2 and 4; their product 8 turns back into S21 =
  // 1/8 = 0.125. Multiplying S matrices directly would not describe the cascade.
  const TComplexMatrix2x2 s = TToSMatrix(MulMatrix2x2(SToTMatrix(a), SToTMatrix(b)));
  ExpectNear({0.125, 0}, s.m10, 1e-15);
  ExpectNear({0.125, 0}, s.m01, 1e-15);
  ExpectNear({0, 0}, s.m00, 1e-15);
}

TEST(Matrix2x2, ZeroTransmissionDividesByTinyValue) {
  const TComplexMatrix2x2 s{{0.1, 0}, {0.2, 0}, {0, 0}, {0.3, 0}};
  // With S21 = 0 the divisor becomes 1e-9 instead: 1 / 1e-9 = 1e9, -(0.1 * 0.3) / 1e-9 = -3e7, 0.1
  // / 1e-9 = 1e8 and -0.3 / 1e-9 = -3e8. The way back treats a zero T.m11 alike.
  const TComplexMatrix2x2 t = SToTMatrix(s);
  EXPECT_DOUBLE_EQ(1e9, t.m11.re);
  EXPECT_DOUBLE_EQ(-3e7, t.m00.re);
  EXPECT_DOUBLE_EQ(1e8, t.m01.re);
  EXPECT_DOUBLE_EQ(-3e8, t.m10.re);
  const TComplexMatrix2x2 tz{{0.1, 0}, {0.2, 0}, {0.5, 0}, {0, 0}};
  EXPECT_DOUBLE_EQ(1e9, TToSMatrix(tz).m10.re);
}

TEST(Matrix2x2, SingularInverseIsNaNAndRegularInverseIsExact) {
  // The determinant is 1 * 4 - 2 * 2 = 0.
  ExpectAllNaN(InvertMatrix2x2({{1, 0}, {2, 0}, {2, 0}, {4, 0}}));
  // The determinant is (1 + j)(3 - j) - 2j = 4, so the inverse only divides by a power of two and
  // loses no bits.
  const TComplexMatrix2x2 m{{1, 1}, {2, 0}, {0, 1}, {3, -1}};
  const TComplexMatrix2x2 p = MulMatrix2x2(m, InvertMatrix2x2(m));
  ExpectNear({1, 0}, p.m00, 1e-15);
  ExpectNear({0, 0}, p.m01, 1e-15);
  ExpectNear({0, 0}, p.m10, 1e-15);
  ExpectNear({1, 0}, p.m11, 1e-15);
  const TComplexMatrix2x2 sw = SwapPortsMatrix2x2(m);
  // Swapping the ports exchanges both rows and columns, which moves every element to the opposite
  // corner.
  EXPECT_EQ((TComplexMatrix2x2{m.m11, m.m10, m.m01, m.m00}), sw);
  TComplexMatrix2x2 k = m;
  // Scales in place, hence the copy: (1 + j) * j = -1 + j.
  MulMatrix2x2ByScalar(k, {0, 1});
  EXPECT_EQ((Complex{-1, 1}), k.m00);
}

ComplexMatrix RandomMatrix(int n, std::mt19937_64& rng) {
  ComplexMatrix m(n, n);
  // Both parts of an entry stay within 0.3 of zero before the diagonal is raised, so the
  // diagonal's real parts lie between 1.2 and 1.8.
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) m[r][c] = RandomComplex(rng) * 0.3;
  for (int d = 0; d < n; ++d) m[d][d] += Complex{1.5, 0.2};  // diagonally dominant
  return m;
}

// The plain Laplace recursion, written out as the reference for the remembered minors.
Complex LaplaceDet(const ComplexMatrix& m) {
  const int n = m.rows();
  if (n == 1) return m[0][0];
  Complex sum{0, 0};
  for (int i = 0; i < n; ++i) {
    // The sign is applied as a complex factor, and before the minor's determinant. The caller
    // compares with ==, so regrouping these products could change the rounding and fail the test.
    const Complex sign{i % 2 == 0 ? 1.0 : -1.0, 0.0};
    // Expands along row 0 down to 1x1, which costs on the order of n! products; the caller stops
    // at n = 6.
    sum = sum + (sign * m[0][i]) * LaplaceDet(GetMinorMatrix(m, 0, i));
  }
  return sum;
}

TEST(ComplexMatrixTest, DeterminantMatchesPlainExpansionBitForBit) {
  std::mt19937_64 rng(5);
  ComplexMatrix one(1, 1);
  one[0][0] = {2, -3};
  EXPECT_EQ((Complex{2, -3}), DetComplexMatrix(one));
  for (int n = 2; n <= 6; ++n) {
    const ComplexMatrix m = RandomMatrix(n, rng);
    EXPECT_EQ(LaplaceDet(m), DetComplexMatrix(m)) << n;
  }
  // A triangular matrix: the product of the diagonal.
  ComplexMatrix t(4, 4);
  // Only the upper triangle is assigned, so the zeros below it come from construction. On the
  // diagonal r + c + 1 gives 1, 3, 5, 7 with no imaginary part, and the determinant is 105.
  for (int r = 0; r < 4; ++r)
    for (int c = r; c < 4; ++c) t[r][c] = {double(r + c + 1), double(c - r)};
  const Complex d = DetComplexMatrix(t);
  ExpectNear({1 * 3 * 5 * 7, 0}, d, 1e-12);
}

TEST(ComplexMatrixTest, InverseRoundTripsOnRandomMatrices) {
  std::mt19937_64 rng(17);
  for (int n = 1; n <= 7; ++n) {
    for (int trial = 0; trial < 5; ++trial) {
      const ComplexMatrix m = RandomMatrix(n, rng);
      const ComplexMatrix inv = InvertComplexMatrix(m);
      const ComplexMatrix id = MulComplexMatrix(m, inv);
      for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) ExpectNear({r == c ? 1.0 : 0.0, 0}, id[r][c], 1e-12);
      // Inverting twice has to return the original matrix, which also catches errors that happen
      // to cancel in the product above.
      const ComplexMatrix back = InvertComplexMatrix(inv);
      for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) ExpectNear(m[r][c], back[r][c], 1e-12);
    }
  }
}

TEST(ComplexMatrixTest, SingularInverseIsNaNEverywhere) {
  ComplexMatrix m(2, 2);
  m[0][0] = {1, 0};
  m[0][1] = {2, 0};
  m[1][0] = {2, 0};
  m[1][1] = {4, 0};
  EXPECT_EQ((Complex{0, 0}), DetComplexMatrix(m));
  const ComplexMatrix inv = InvertComplexMatrix(m);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) EXPECT_TRUE(HasNaN(inv[r][c]) && std::isnan(inv[r][c].re));
}

TEST(ComplexMatrixTest, LinearSolveMatchesInverseAndGivesNaNWhenSingular) {
  std::mt19937_64 rng(23);
  for (int n = 1; n <= 7; ++n) {
    ComplexMatrix m = RandomMatrix(n, rng);
    // Moves the raised diagonal element of column 0 to the last row, and must come before the
    // inverse is taken so that both methods see the same matrix.
    if (n > 1) std::swap(m[0][0], m[n - 1][0]);  // some pivoting on the way
    const ComplexMatrix inv = InvertComplexMatrix(m);
    std::vector<Complex> b(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) b[static_cast<std::size_t>(r)] = {double(r + 1), double(-r)};
    // The solver replaces the right-hand side by the solution, so b is kept apart for the
    // reference product inv * b.
    std::vector<Complex> x = b;
    ComplexMatrix work = m;
    SolveComplexSystem(work, x.data());
    for (int r = 0; r < n; ++r) {
      Complex expected{};
      for (int c = 0; c < n; ++c) expected = expected + inv[r][c] * b[static_cast<std::size_t>(c)];
      ExpectNear(expected, x[static_cast<std::size_t>(r)], 1e-11);
    }
  }
  ComplexMatrix singular(3, 3);
  // A multiplication table: rows 1 and 2 are multiples of row 0, so the rank is 1.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) singular[r][c] = {double((r + 1) * (c + 1)), 0};
  // This right-hand side equals column 0, so solutions do exist; NaN is expected anyway because
  // the matrix is singular.
  Complex x[3] = {{1, 0}, {2, 0}, {3, 0}};
  SolveComplexSystem(singular, x);
  for (const Complex& v : x) EXPECT_TRUE(std::isnan(v.re) && std::isnan(v.im));
}

TEST(ComplexMatrixTest, ProductSumsConjugateTransposeAndSizeChecks) {
  ComplexMatrix a(2, 3), b(3, 4);
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 3; ++k) a[r][k] = {double(r + k), 1.0};
  for (int k = 0; k < 3; ++k)
    for (int c = 0; c < 4; ++c) b[k][c] = {double(k * c), 0.0};
  const ComplexMatrix p = MulComplexMatrix(a, b);
  ASSERT_EQ(2, p.rows());
  ASSERT_EQ(4, p.cols());
  // p[1][2] = sum_k (1 + k + j) * 2k = (0 + 4 + 12) + (0 + 2 + 4) j
  EXPECT_EQ((Complex{16, 6}), p[1][2]);
  const ComplexMatrix h = ConjTransposeComplexMatrix(a);
  ASSERT_EQ(3, h.rows());
  // a[0][2] is 2 + j, so its transposed place holds 2 - j.
  EXPECT_EQ((Complex{2, -1}), h[2][0]);
  ComplexMatrix c = a;
  ConjugateComplexMatrix(c);
  EXPECT_EQ((Complex{3, -1}), c[1][2]);
  const ComplexMatrix sum = AddComplexMatrix(a, c);
  EXPECT_EQ((Complex{6, 0}), sum[1][2]);
  EXPECT_EQ((Complex{0, 2}), SubComplexMatrix(a, c)[1][2]);
  // A 2x3 times a 2x3 has inner sizes 3 and 2, and a determinant needs a square matrix.
  EXPECT_THROW(MulComplexMatrix(a, a), std::invalid_argument);
  EXPECT_THROW(DetComplexMatrix(a), std::invalid_argument);
  EXPECT_THROW(ComplexMatrix(-1, 2), std::invalid_argument);
}

}  // namespace
}  // namespace orbel

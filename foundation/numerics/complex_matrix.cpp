/*
 * Does the arithmetic of the network matrices: products, determinants, inverses, S/T conversion
 * and the solving of linear systems. The 2 x 2 functions apply closed formulas to plain records
 * and check nothing. On sized matrices, operations that need fitting sizes test them first through
 * Require, which throws. Determinant and inverse both expand through MinorDeterminants, whose memo
 * lives only for one set of rows, while the solver eliminates inside the caller's storage. No
 * state is kept between calls.
 */
#include "foundation/numerics/complex_matrix.h"

#include <cmath>
#include <stdexcept>
#include <utility>
#include <string>

namespace orbel {

// k arrives by value, so passing an element of m still scales all four by its old value.
void MulMatrix2x2ByScalar(TComplexMatrix2x2& m, Complex k) {
  m.m00 *= k;
  m.m01 *= k;
  m.m10 *= k;
  m.m11 *= k;
}

TComplexMatrix2x2 MulMatrix2x2(const TComplexMatrix2x2& a, const TComplexMatrix2x2& b) {
  return {a.m00 * b.m00 + a.m01 * b.m10, a.m00 * b.m01 + a.m01 * b.m11,
          a.m10 * b.m00 + a.m11 * b.m10, a.m10 * b.m01 + a.m11 * b.m11};
}

TComplexMatrix2x2 SubMatrix2x2(const TComplexMatrix2x2& a, const TComplexMatrix2x2& b) {
  return {a.m00 - b.m00, a.m01 - b.m01, a.m10 - b.m10, a.m11 - b.m11};
}

// This holds for S matrices only: the T matrix of a reversed two-port is not its T with the
// indices swapped.
TComplexMatrix2x2 SwapPortsMatrix2x2(const TComplexMatrix2x2& m) {
  return {m.m11, m.m10, m.m01, m.m00};
}

Complex DetMatrix2x2(const TComplexMatrix2x2& m) { return m.m00 * m.m11 - m.m01 * m.m10; }

TComplexMatrix2x2 InvertMatrix2x2(const TComplexMatrix2x2& m) {
  const Complex i = Complex{1, 0} / DetMatrix2x2(m);
  return {m.m11 * i, -m.m01 * i, -m.m10 * i, m.m00 * i};
}

namespace {

constexpr Complex kTinyDivisor{1e-9, 0.0};

// Only an exact zero is replaced; a NaN divisor passes through and still gives NaN. With S21 = 0,
// T22 becomes 1e9, and converting back yields S21 = 1e-9, not 0.
Complex NonZeroDivisor(Complex d) { return IsZero(d) ? kTinyDivisor : d; }

}  // namespace

TComplexMatrix2x2 SToTMatrix(const TComplexMatrix2x2& s) {
  const Complex div = NonZeroDivisor(s.m10);
  return {-DetMatrix2x2(s) / div, s.m00 / div, -s.m11 / div, Complex{1, 0} / div};
}

TComplexMatrix2x2 TToSMatrix(const TComplexMatrix2x2& t) {
  const Complex div = NonZeroDivisor(t.m11);
  return {t.m01 / div, DetMatrix2x2(t) / div, Complex{1, 0} / div, -t.m10 / div};
}

ComplexMatrix::ComplexMatrix(int rows, int cols) {
  // Tested before the casts below, which would turn a negative int into a huge element count.
  if (rows < 0 || cols < 0) throw std::invalid_argument("ComplexMatrix: negative size");
  rows_ = rows;
  cols_ = cols;
  data_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), Complex{});
}

namespace {

void Require(bool ok, const char* what) {
  if (!ok) throw std::invalid_argument(std::string("complex matrix: ") + what);
}

void RequireSquare(const ComplexMatrix& m) {
  Require(m.rows() >= 1 && m.rows() == m.cols(), "square matrix of at least 1 x 1 expected");
  // The memo tables hold 2^n entries, about a million at n = 20. SolveComplexSystem shares this
  // limit although it builds no such table.
  Require(m.rows() <= kMaxCofactorSize, "matrix too large for the cofactor method");
}

// Determinants of the minors of m that keep the rows `rows` (in order) and a subset of the
// columns. The Laplace expansion of a k x k minor uses its first row, rows[size - k], so a
// minor is known by its column set alone; each is computed once.
class MinorDeterminants {
public:
  // Keeps a reference to m, so the matrix must outlive this object and stay unchanged, or
  // remembered minors go stale.
  MinorDeterminants(const ComplexMatrix& m, std::vector<int> rows)
      : m_(m), rows_(std::move(rows)), memo_(std::size_t{1} << m.cols()),
        known_(std::size_t{1} << m.cols(), false) {}

  // Bit c of columns keeps column c. The set must not be empty nor have more columns than there
  // are rows in rows_.
  Complex Det(unsigned columns) {
    if (known_[columns]) return memo_[columns];
    const int k = __builtin_popcount(columns);
    // With rows_ = {0, 2, 3} and two columns left, the index is 3 - 2 = 1, so the expansion runs
    // along matrix row 2.
    const Complex* row = m_[rows_[rows_.size() - static_cast<std::size_t>(k)]];
    Complex sum{0, 0};
    if (k == 1) {
      sum = row[__builtin_ctz(columns)];
    } else {
      int position = 0;
      for (int c = 0; c < m_.cols(); ++c) {
        if (!(columns & (1u << c))) continue;
        // The sign follows the position among the kept columns, not c itself: for columns {1, 2},
        // column 1 gets plus and column 2 minus.
        const Complex sign{position % 2 == 0 ? 1.0 : -1.0, 0.0};
        sum = sum + (sign * row[c]) * Det(columns & ~(1u << c));
        ++position;
      }
    }
    known_[columns] = true;
    memo_[columns] = sum;
    return sum;
  }

private:
  const ComplexMatrix& m_;
  std::vector<int> rows_;
  std::vector<Complex> memo_;
  std::vector<bool> known_;
};

unsigned AllColumns(int n) { return (1u << n) - 1u; }

// A skip of -1 matches no row and keeps them all, as the full determinant needs.
std::vector<int> RowsWithout(int n, int skip) {
  std::vector<int> rows;
  for (int r = 0; r < n; ++r)
    if (r != skip) rows.push_back(r);
  return rows;
}

}  // namespace

ComplexMatrix GetMinorMatrix(const ComplexMatrix& src, int skipRow, int skipCol) {
  const int n = src.rows();
  Require(n >= 2 && src.cols() == n, "square matrix of at least 2 x 2 expected");
  Require(skipRow >= 0 && skipRow < n && skipCol >= 0 && skipCol < n, "index outside the matrix");
  ComplexMatrix dst(n - 1, n - 1);
  int dr = 0;
  for (int r = 0; r < n; ++r) {
    if (r == skipRow) continue;
    int dc = 0;
    for (int c = 0; c < n; ++c) {
      if (c == skipCol) continue;
      dst[dr][dc++] = src[r][c];
    }
    ++dr;
  }
  return dst;
}

Complex DetComplexMatrix(const ComplexMatrix& m) {
  RequireSquare(m);
  const int n = m.rows();
  MinorDeterminants minors(m, RowsWithout(n, -1));
  return minors.Det(AllColumns(n));
}

ComplexMatrix InvertComplexMatrix(const ComplexMatrix& m) {
  RequireSquare(m);
  const int n = m.rows();
  ComplexMatrix out(n, n);
  // Removing the only column would leave Det an empty set, which it cannot expand.
  if (n == 1) {
    out[0][0] = Complex{1, 0} / m[0][0];
    return out;
  }
  const Complex inv = Complex{1, 0} / DetComplexMatrix(m);
  for (int i = 0; i < n; ++i) {
    // The row set is fixed per i, so the n minors of this row share one memo; another i needs a
    // new one.
    MinorDeterminants minors(m, RowsWithout(n, i));
    for (int j = 0; j < n; ++j) {
      Complex c = minors.Det(AllColumns(n) & ~(1u << j)) * inv;
      if ((i + j) % 2 != 0) c = -c;
      // Indices are exchanged to form the adjugate: in a 2 x 2 matrix, i = 0, j = 1 gives -m[1][0]
      // / det at out[1][0].
      out[j][i] = c;
    }
  }
  return out;
}

void SolveComplexSystem(ComplexMatrix& a, Complex* b) {
  RequireSquare(a);
  const int n = a.rows();
  for (int k = 0; k < n; ++k) {
    int pivot = k;
    for (int r = k + 1; r < n; ++r)
      if (Norm(a[r][k]) > Norm(a[pivot][k])) pivot = r;
    // Written negated so that a NaN pivot is caught as well as a zero one.
    if (!(Norm(a[pivot][k]) > 0)) {
      for (int r = 0; r < n; ++r) b[r] = {std::nan(""), std::nan("")};
      return;
    }
    if (pivot != k) {
      // Columns left of k are already eliminated and not read again, so they stay unswapped.
      for (int c = k; c < n; ++c) std::swap(a[k][c], a[pivot][c]);
      std::swap(b[k], b[pivot]);
    }
    const Complex inv = Complex{1, 0} / a[k][k];
    for (int r = k + 1; r < n; ++r) {
      const Complex f = a[r][k] * inv;
      // Starts right of the pivot column: the entries below the pivot keep their old values, so a
      // does not end as a clean triangle.
      for (int c = k + 1; c < n; ++c) a[r][c] = a[r][c] - f * a[k][c];
      b[r] = b[r] - f * b[k];
    }
  }
  // Back substitution must run upwards, because b[c] for c > r has to hold finished unknowns
  // already.
  for (int r = n - 1; r >= 0; --r) {
    Complex sum = b[r];
    for (int c = r + 1; c < n; ++c) sum = sum - a[r][c] * b[c];
    b[r] = sum / a[r][r];
  }
}

ComplexMatrix MulComplexMatrix(const ComplexMatrix& a, const ComplexMatrix& b) {
  Require(a.cols() == b.rows(), "inner sizes differ");
  ComplexMatrix out(a.rows(), b.cols());
  for (int r = 0; r < a.rows(); ++r)
    for (int c = 0; c < b.cols(); ++c) {
      Complex sum{0, 0};
      for (int k = 0; k < a.cols(); ++k) sum = sum + a[r][k] * b[k][c];
      out[r][c] = sum;
    }
  return out;
}

namespace {

template <typename Op>
ComplexMatrix ElementWise(const ComplexMatrix& a, const ComplexMatrix& b, Op op) {
  Require(a.rows() == b.rows() && a.cols() == b.cols(), "sizes differ");
  ComplexMatrix out(a.rows(), a.cols());
  for (int r = 0; r < a.rows(); ++r)
    for (int c = 0; c < a.cols(); ++c) out[r][c] = op(a[r][c], b[r][c]);
  return out;
}

}  // namespace

ComplexMatrix AddComplexMatrix(const ComplexMatrix& a, const ComplexMatrix& b) {
  return ElementWise(a, b, [](Complex x, Complex y) { return x + y; });
}

ComplexMatrix SubComplexMatrix(const ComplexMatrix& a, const ComplexMatrix& b) {
  return ElementWise(a, b, [](Complex x, Complex y) { return x - y; });
}

ComplexMatrix ConjTransposeComplexMatrix(const ComplexMatrix& a) {
  ComplexMatrix out(a.cols(), a.rows());
  for (int r = 0; r < a.rows(); ++r)
    for (int c = 0; c < a.cols(); ++c) out[c][r] = Conj(a[r][c]);
  return out;
}

void ConjugateComplexMatrix(ComplexMatrix& a) {
  for (int r = 0; r < a.rows(); ++r)
    for (int c = 0; c < a.cols(); ++c) a[r][c] = Conj(a[r][c]);
}

}  // namespace orbel

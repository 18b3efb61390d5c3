#pragma once
// The two matrix forms of the network calculations: the fixed 2 x 2 record for the S and
// cascade (T) matrices of a two-port, and a heap matrix of any size for N ports.
//
// Cascade convention: [b1, a1] = T * [a2, b2], so T11 = -det(S)/S21, T12 = S11/S21,
// T21 = -S22/S21, T22 = 1/S21. Cascading two-ports multiplies their T matrices in the order
// of the signal path. Every quotient uses Smith's division (complex.h): a singular matrix
// or a zero divisor gives NaN, never an error.
#include "foundation/numerics/complex.h"

#include <cstddef>
#include <vector>

namespace orbel {

// Row order: as an S matrix m00 = S11, m01 = S12, m10 = S21, m11 = S22.
struct TComplexMatrix2x2 {
  Complex m00, m01, m10, m11;

  friend constexpr bool operator==(const TComplexMatrix2x2&, const TComplexMatrix2x2&) = default;
};

void MulMatrix2x2ByScalar(TComplexMatrix2x2& m, Complex k);
TComplexMatrix2x2 MulMatrix2x2(const TComplexMatrix2x2& a, const TComplexMatrix2x2& b);
TComplexMatrix2x2 SubMatrix2x2(const TComplexMatrix2x2& a, const TComplexMatrix2x2& b);
// The two-port seen from its other side: [S22 S21; S12 S11].
TComplexMatrix2x2 SwapPortsMatrix2x2(const TComplexMatrix2x2& m);
Complex DetMatrix2x2(const TComplexMatrix2x2& m);
// Adjugate times 1/det; a singular matrix gives NaN in all four elements.
TComplexMatrix2x2 InvertMatrix2x2(const TComplexMatrix2x2& m);
// An S21 (T22) that is exactly zero is replaced by 1e-9, which gives large but finite terms
// instead of NaN; the determinant is still taken from the matrix as given.
TComplexMatrix2x2 SToTMatrix(const TComplexMatrix2x2& s);
TComplexMatrix2x2 TToSMatrix(const TComplexMatrix2x2& t);

// Complex matrix of any size, every element starting at 0 + 0j. m[r][c] addresses an element;
// rows are contiguous, row after row.
class ComplexMatrix {
public:
  ComplexMatrix() = default;
  // rows and cols must not be negative.
  ComplexMatrix(int rows, int cols);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  Complex* operator[](int r) { return data_.data() + static_cast<std::size_t>(r) * cols_; }
  const Complex* operator[](int r) const {
    return data_.data() + static_cast<std::size_t>(r) * cols_;
  }

  friend bool operator==(const ComplexMatrix&, const ComplexMatrix&) = default;

private:
  int rows_ = 0;
  int cols_ = 0;
  std::vector<Complex> data_;
};

// The matrices below must have fitting sizes; a mismatch is a programming error and throws
// std::invalid_argument.

// src without the given row and column, order kept.
ComplexMatrix GetMinorMatrix(const ComplexMatrix& src, int skipRow, int skipCol);
// Determinant of a square matrix by Laplace expansion along the first row (minus for odd
// columns). Minors that the expansion meets again are remembered, which keeps the cost at
// n^2 * 2^n instead of n! with the same arithmetic; n is limited to kMaxCofactorSize.
Complex DetComplexMatrix(const ComplexMatrix& m);
// Inverse by cofactors: out[j][i] = (-1)^(i+j) * det(minor i,j) / det(m). A singular matrix
// gives NaN in every element. A 1 x 1 matrix gives 1/m[0][0].
ComplexMatrix InvertComplexMatrix(const ComplexMatrix& m);
// Solves a x = b by Gaussian elimination with partial pivoting, in n^3 steps where the
// cofactor inverse takes n^2 * 2^n: a is used up, b (a.rows() values) becomes x. A singular
// matrix gives NaN in every element of x. Allocates nothing.
void SolveComplexSystem(ComplexMatrix& a, Complex* b);
ComplexMatrix MulComplexMatrix(const ComplexMatrix& a, const ComplexMatrix& b);
ComplexMatrix AddComplexMatrix(const ComplexMatrix& a, const ComplexMatrix& b);
ComplexMatrix SubComplexMatrix(const ComplexMatrix& a, const ComplexMatrix& b);
// out[j][i] = conj(a[i][j])
ComplexMatrix ConjTransposeComplexMatrix(const ComplexMatrix& a);
void ConjugateComplexMatrix(ComplexMatrix& a);

inline constexpr int kMaxCofactorSize = 20;

}  // namespace orbel

#pragma once
// A scan point's values kept where the range keeps them (its corrected values Data[r][c], its
// waves, receiver factors and factory terms): each path's (or port's) values of every point in
// one array, in point order (path (r, c) is base[(2r + c) * stride] of the point's base). A
// trace then reads a path as one contiguous run, and an arrival streams a few arrays, instead
// of one value per scan point several cache lines apart. Indexing reads as a plain array does.
#include <cstddef>

#include "foundation/numerics/complex.h"

namespace orbel {

class PointValues {
public:
  PointValues(Complex* base, std::size_t stride) : base_(base), stride_(stride) {}
  // The values stay where they are; only the place they are read through is copied.
  PointValues(const PointValues&) = default;
  PointValues& operator=(const PointValues&) = delete;

  class Row {
  public:
    Complex& operator[](int c) const { return at_[static_cast<std::size_t>(c) * stride_]; }

  private:
    friend class PointValues;
    Row(Complex* at, std::size_t stride) : at_(at), stride_(stride) {}
    Complex* at_;
    std::size_t stride_;
  };
  class ConstRow {
  public:
    const Complex& operator[](int c) const { return at_[static_cast<std::size_t>(c) * stride_]; }

  private:
    friend class PointValues;
    ConstRow(const Complex* at, std::size_t stride) : at_(at), stride_(stride) {}
    const Complex* at_;
    std::size_t stride_;
  };

  Row operator[](int r) { return {base_ + 2 * static_cast<std::size_t>(r) * stride_, stride_}; }
  ConstRow operator[](int r) const { return {base_ + 2 * static_cast<std::size_t>(r) * stride_, stride_}; }

  // The four values as a block, and back.
  void CopyTo(Complex (&block)[2][2]) const {
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) block[r][c] = (*this)[r][c];
  }
  void CopyFrom(const Complex (&block)[2][2]) {
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) (*this)[r][c] = block[r][c];
  }

private:
  Complex* base_;
  std::size_t stride_;
};

// A per-port field of a scan point kept the same way: port p's value is base[p * stride].
template <class T>
class PortValues {
public:
  PortValues(T* base, std::size_t stride) : base_(base), stride_(stride) {}
  PortValues(const PortValues&) = default;
  PortValues& operator=(const PortValues&) = delete;

  T& operator[](int p) const { return base_[static_cast<std::size_t>(p) * stride_]; }

private:
  T* base_;
  std::size_t stride_;
};

}  // namespace orbel

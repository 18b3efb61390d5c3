#pragma once
// The raw fields of every scan point that an arrival reads or writes (waves, receiver factors,
// factory terms), kept by field and port in point order rather than inside the points: an
// arrival of one source port then streams a few arrays instead of reading several cache lines
// of every point. A point reaches its own fields through views into these arrays.
#include <cstddef>
#include <utility>

#include "foundation/large_block.h"
#include "foundation/numerics/complex.h"
#include "model/point_values.h"

namespace orbel {

class RawPointColumns {
public:
  // The first row of each field; a wave grid takes four rows [r][s], a per-port field two.
  enum Row : int {
    kRefWave = 0,
    kTestWave = 4,
    kRcvFactorA = 8,
    kRcvFactorB = 10,
    kRcvFactorC = 12,
    kSysTracking = 14,
    kSysDirectivity = 16,
    kSysMatch = 18,
    kRowCount = 20
  };

  RawPointColumns() = default;
  explicit RawPointColumns(std::size_t n) { Reset(n); }

  // Room for n points, each field at a new point's value: reference waves, receiver factors
  // and tracking 1, test waves, directivity and match 0.
  void Reset(std::size_t n);
  void Swap(RawPointColumns& other) noexcept {
    complex_.swap(other.complex_);
    magnitude_.swap(other.magnitude_);
    std::swap(stride_, other.stride_);
  }

  Complex* Row(int row) { return complex_.data() + static_cast<std::size_t>(row) * stride_; }
  const Complex* Row(int row) const { return complex_.data() + static_cast<std::size_t>(row) * stride_; }
  Complex& At(int row, std::size_t i) { return Row(row)[i]; }
  const Complex& At(int row, std::size_t i) const { return Row(row)[i]; }
  // The magnitude factor of the reference wave of receiver port p.
  double* Magnitudes(int p) { return magnitude_.data() + static_cast<std::size_t>(p) * stride_; }
  const double* Magnitudes(int p) const { return magnitude_.data() + static_cast<std::size_t>(p) * stride_; }

  const Complex& RefWave(int r, int s, std::size_t i) const { return At(kRefWave + 2 * r + s, i); }
  const Complex& TestWave(int r, int s, std::size_t i) const { return At(kTestWave + 2 * r + s, i); }

  // Point i's views: a wave grid (kRefWave, kTestWave), a per-port field, the magnitude factors.
  PointValues Grid(int row, std::size_t i) { return PointValues(Row(row) + i, stride_); }
  PortValues<Complex> Ports(int row, std::size_t i) { return PortValues<Complex>(Row(row) + i, stride_); }
  PortValues<double> MagnitudePorts(std::size_t i) { return PortValues<double>(magnitude_.data() + i, stride_); }

private:
  LargeVector<Complex> complex_;
  LargeVector<double> magnitude_;
  std::size_t stride_ = 0;
};

}  // namespace orbel

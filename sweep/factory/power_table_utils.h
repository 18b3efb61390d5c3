#pragma once
// Numeric functions shared by the owners of factory power tables: locating a frequency on a
// calibration grid, decoding compressed rows, inverting a source's calibrated DAC curve and
// interpolating between calibrated attenuator steps. Degenerate calibration data (equal
// codes, straight pairs, equal neighbours, equal steps) give finite fall-backs, never NaN.
#include "foundation/numerics/complex.h"
#include "foundation/numerics/fitting.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orbel {

// Two neighbouring grid indexes and the fraction between them.
struct TFrequencyPosition {
  int I0 = 0;
  int I1 = 0;
  double T = 0;
};

// grid: ascending, at least 2 points (fewer give {0, 0, 0}). The fraction is clamped to
// -1..2; across a 1 Hz seam pair the nearer point is taken whole.
TFrequencyPosition LocateFrequency(std::span<const double> grid, double f);

// Two bounds in units of 0.01 dB, then one value per output entry scaled between them.
// Returns the number of row values used; a row too short for the output decodes what it has
// and leaves the rest 0.
std::size_t DecodeCompressedRow(std::span<const std::int16_t> row, std::span<double> out);

// The same from the row's bytes as stored: little-endian 16-bit values.
std::size_t DecodeCompressedRowBytes(std::span<const std::uint8_t> bytes, std::span<double> out);

// The terms between two grid points; 1 + 0j when the list does not reach the upper point.
Complex InterpolateTerms(const std::vector<Complex>& terms, const TFrequencyPosition& at);

// 10^exponent with the exponent's limits: below -308 gives 0, 308 or more 10^308.
double PowerOfTenLimited(double exponent);

// The relative DAC code at which the curve y = tau x^2 + mu x through the origin, (a, d dB)
// and (b, c dB) reaches e dB.
double DacFromTwoPoints(int a, int b, double c, double d, double e);

// The same from a least-squares parabola through the points (xs, ys dB); ys is overwritten
// with the relative gains. Fewer than 2 values, or lists of different lengths, give 0.
double DacFromFit(std::span<const double> xs, std::span<double> ys, double target);

// DacFromFit in two halves, so that a table's curves are fitted once and each look-up only
// solves: the relative gain of `db` (10^(db / 10) - 1, within PowerOfTenLimited's limits);
// the parabola through (xs, ys dB) with ys overwritten by the relative gains; and the code at
// which that fit reaches relative gain u, from the points' codes and relative gains (at least
// 2 of each, as many codes as gains).
double RelativeGain(double db);
ParabolaFit FitRelativeGains(std::span<const double> xs, std::span<double> ys);
double DacOnFittedCurve(std::span<const double> xs, std::span<const double> gains, const ParabolaFit& fit, double u);

// y0 + (y1 - y0) ((s - x0) + 0.25) / (x1 - x0); equal steps give y0.
double InterpolateStepValue(int s, int x0, int x1, double y1, double y0);

}  // namespace orbel

#include "sweep/factory/power_table_utils.h"

#include "foundation/numerics/fitting.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orbel {

namespace {

constexpr double kSeamSpan = 2.001;  // Hz: closer neighbours are a seam pair

double Finite(double x) { return std::isfinite(x) ? x : 0; }

}  // namespace

TFrequencyPosition LocateFrequency(std::span<const double> grid, double f) {
  const int n = static_cast<int>(grid.size());
  if (n < 2) return {};
  // Binary search for the first point above f among 1 .. n - 1 (same result as walking up),
  // on the raw values: every point of a plan locates its frequency several times, and a
  // build without optimisation spends most of that in the iterator layers of std::upper_bound.
  const double* g = grid.data();
  int lo = 1, hi = n - 1;  // the answer lies in lo .. hi; hi when no point below it is above f
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (f < g[mid]) hi = mid;
    else lo = mid + 1;
  }
  int i1 = lo;
  int i0 = i1 - 1;
  const double g0 = grid[static_cast<std::size_t>(i0)];
  const double g1 = grid[static_cast<std::size_t>(i1)];
  double t;
  if (g1 - g0 >= kSeamSpan) {
    t = (f - g0) / (g1 - g0);
    t = std::isnan(t) ? 0 : std::clamp(t, -1.0, 2.0);
  } else {
    t = g1 - f <= f - g0 ? 1 : 0;
  }
  return {i0, i1, t};
}

std::size_t DecodeCompressedRow(std::span<const std::int16_t> row, std::span<double> out) {
  std::fill(out.begin(), out.end(), 0.0);
  if (row.size() < 2) return row.size();
  const double lo = row[0] * 0.01;
  const double hi = row[1] * 0.01;
  const double mid = (lo + hi) * 0.5;
  const std::size_t count = std::min(out.size(), row.size() - 2);
  for (std::size_t i = 0; i < count; ++i) out[i] = row[2 + i] * (hi - lo) * 1.5625e-5 + mid;
  return 2 + count;
}

std::size_t DecodeCompressedRowBytes(std::span<const std::uint8_t> bytes, std::span<double> out) {
  std::vector<std::int16_t> raw(bytes.size() / 2);
  for (std::size_t i = 0; i < raw.size(); ++i)
    raw[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return DecodeCompressedRow(raw, out);
}

Complex InterpolateTerms(const std::vector<Complex>& terms, const TFrequencyPosition& at) {
  const auto i0 = static_cast<std::size_t>(at.I0), i1 = static_cast<std::size_t>(at.I1);
  if (i1 >= terms.size()) return {1, 0};
  return terms[i0] + (terms[i1] - terms[i0]) * at.T;
}

double PowerOfTenLimited(double exponent) {
  if (exponent < -308) return 0;
  if (exponent >= 308) return 1e308;
  return std::pow(10.0, exponent);
}

double RelativeGain(double db) { return PowerOfTenLimited(0.1 * db) - 1; }

double DacFromTwoPoints(int a, int b, double c, double d, double e) {
  const double u = RelativeGain(e);
  const double o = RelativeGain(d);
  const double l = RelativeGain(c);
  // The straight line from the origin through the first point (0 when it is flat).
  const auto throughFirst = [&] { return o != 0 ? Finite(a * u / o) : 0.0; };
  if (a == b || a == 0 || b == 0) return throughFirst();
  const double tau = (o / a - l / b) / (a - b);
  const double mu = l / b - b * tau;
  const double disc = 4 * tau * u + mu * mu;
  double x;
  if (!(disc >= 0)) {
    if (o <= u && l != o)
      x = a + (u - o) * (b - a) / (l - o);
    else
      x = throughFirst();
  } else if (tau == 0) {
    x = mu != 0 ? u / mu : throughFirst();
  } else {
    x = (-mu + std::sqrt(disc)) / (2 * tau);
  }
  return Finite(x);
}

ParabolaFit FitRelativeGains(std::span<const double> xs, std::span<double> ys) {
  for (double& y : ys) y = RelativeGain(y);
  return FitParabola(xs, ys);
}

double DacOnFittedCurve(std::span<const double> xs, std::span<const double> gains, const ParabolaFit& fit, double u) {
  const std::size_t n = gains.size();
  const double disc = 4 * fit.a * u + fit.b * fit.b;
  double x;
  if (!(disc > 0) || fit.a == 0) {
    if (disc > 0 && fit.b != 0) return Finite(u / fit.b);  // the fit is a straight line
    std::size_t j = 1;
    while (j < n - 1 && u > gains[j]) ++j;
    const double dy = gains[j] - gains[j - 1];
    x = dy != 0 ? xs[j - 1] + (u - gains[j - 1]) * (xs[j] - xs[j - 1]) / dy : xs[j - 1];
  } else {
    x = (-fit.b + std::sqrt(disc)) / (2 * fit.a);
  }
  return Finite(x);
}

double DacFromFit(std::span<const double> xs, std::span<double> ys, double target) {
  if (ys.size() < 2 || xs.size() != ys.size()) return 0;
  const ParabolaFit fit = FitRelativeGains(xs, ys);
  return DacOnFittedCurve(xs, ys, fit, RelativeGain(target));
}

double InterpolateStepValue(int s, int x0, int x1, double y1, double y0) {
  if (x1 == x0) return y0;
  return y0 + (y1 - y0) * ((static_cast<double>(s) - x0) + 0.25) / (static_cast<double>(x1) - x0);
}

}  // namespace orbel

/*
 * Reduces the power table and the DAC characteristic to single error figures, using plain numbers
 * only. The two power table figures walk fixed lists of P and S columns and hold levels against
 * the source limit of the column's frequency. The DAC figure fits a parabola to each level column,
 * and one column without a usable fit leaves the whole figure without a value.
 */
#include "verify/factorytest/power_table_errors.h"

#include "sweep/factory/power_table_utils.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace orbel {
namespace {

constexpr std::array<int, 8> kPColumns{1, 2, 3, 4, 9, 10, 11, 12};
constexpr std::array<int, 8> kSColumns{5, 6, 7, 8, 13, 14, 15, 16};

double At(const PowerTableValues& t, int col, int row) {
  return t[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}
double Step(const PowerTableValues& t, int row) { return At(t, 0, row); }
// The limit of a P or S column's test frequency.
double LimitOf(const PowerLimits& limits, int col) { return limits[static_cast<std::size_t>((col - 1) % 4)]; }

}  // namespace

// With steps 20 and then 10 a rise of 10 dB is expected; a measured rise of 9.8 gives (9.8 - 10) /
// 10 = -0.02. Only row j is held against the limit, not row j - 1, and the negated comparison also
// skips a NaN level.
double AttenuatorError(const PowerTableValues& table, const PowerLimits& limits) {
  double kept = 0;
  for (int c : kPColumns) {
    const double limit = LimitOf(limits, c);
    for (int j = 1; j < kPowerTableRows; ++j) {
      const double drop = Step(table, j - 1) - Step(table, j);
      if (!(At(table, c, j) <= limit) || drop == 0) continue;
      const double e = ((At(table, c, j) - At(table, c, j - 1)) - drop) / drop;
      if (std::fabs(e) > std::fabs(kept)) kept = e;
    }
  }
  return kept;
}

double DacSlopePointError(const PowerTableValues& table, const PowerLimits& limits, int c, int b, int e, int d) {
  // Column c - 4 holds P for the same port and frequency as S column c.
  if (At(table, c - 4, b) > LimitOf(limits, c)) return 0;
  double g = At(table, c, b);
  if (b != e) {
    const double span = Step(table, e) - Step(table, b);
    if (span == 0) return 0;
    // With steps 30, 20, 10 and S of 2.0 and 2.2 in the outer rows, the middle row is expected at
    // 2.0 + 0.2 / -20 * -10 = 2.1.
    g += (At(table, c, e) - At(table, c, b)) / span * (Step(table, d) - Step(table, b));
  }
  return std::fabs(g - At(table, c, d));
}

double DacSlopeInterpolationError(const PowerTableValues& table, const PowerLimits& limits) {
  static constexpr std::array<std::array<int, 3>, 6> kTriples{
      {{0, 2, 1}, {2, 4, 3}, {4, 6, 5}, {6, 8, 7}, {8, 10, 9}, {9, 9, 10}}};
  double largest = 0;
  for (int c : kSColumns)
    for (const auto& [b, e, d] : kTriples) largest = std::fmax(largest, DacSlopePointError(table, limits, c, b, e, d));
  return largest;
}

std::optional<double> DacFitErrorOfColumn(std::span<const double> codes, std::span<const double> levels) {
  const std::size_t n = std::min(codes.size(), levels.size());
  if (n < 4) return 0.0;
  const double x0 = codes[0];
  const double x1 = codes[n / 2] - x0, x2 = codes[n - 1] - x0;
  if (x1 == 0 || x2 == 0 || x1 == x2) return std::nullopt;
  const double y1 = PowerOfTenLimited(0.05 * levels[n / 2]) - 1;
  const double y2 = PowerOfTenLimited(0.05 * levels[n - 1]) - 1;
  // Dividing y = a2 x^2 + a1 x by x leaves a straight line, so two points give both coefficients.
  // For x of 100 and 200 with y of 0.5 and 1.2, a2 = (0.005 - 0.006) / -100 = 0.00001 and a1 =
  // 0.006 - 0.002 = 0.004.
  const double a2 = (y1 / x1 - y2 / x2) / (x1 - x2);
  const double a1 = y2 / x2 - x2 * a2;
  double largest = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double x = codes[i] - x0;
    const double r = a2 * x * x + a1 * x + 1;
    const double model = 20 * (r <= 1e-300 ? -300 : std::log10(r));
    const double deviation = std::fabs(model - levels[i]);
    // fmax ignores a NaN, so without this test a failed fit would pass for a small error.
    if (!std::isfinite(deviation)) return std::nullopt;
    largest = std::fmax(largest, deviation);
  }
  return largest;
}

std::optional<double> DacFitError(const DacCharacteristicValues& values) {
  double largest = 0;
  for (std::size_t port = 0; port < 2; ++port)
    for (std::size_t q = 1; q <= 4; ++q) {
      const std::optional<double> e = DacFitErrorOfColumn(values[5 * port], values[5 * port + q]);
      if (!e) return std::nullopt;
      largest = std::fmax(largest, *e);
    }
  return largest;
}

}  // namespace orbel

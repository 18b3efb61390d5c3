// The source power setting: the attenuator step and DAC code that give a requested power,
// from the RF power calibration, and the DAC word of the extender LO drive.
#include "foundation/numerics/numeric.h"
#include "sweep/points/dac_types.h"
#include "sweep/factory/power_module.h"
#include "sweep/factory/power_table_utils.h"
#include "sweep/points/source_power_setting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace orbel {

namespace {

constexpr double kReach = 200;  // dB: farther steps don't count

// Takes 64 bits so that a code outside the word's range is pinned to 0 or 65535 instead of
// wrapping.
std::uint16_t Code16(std::int64_t code) {
  return static_cast<std::uint16_t>(std::clamp<std::int64_t>(code, 0, 65535));
}

// Interpolates the code linearly over PowerOfTenLimited(p / 15) instead of over dB. Between points
// whose transformed powers are 1 and 10, a target of 4 lands a third of the way from the lower
// code to the upper one.
double DacFromSevenPoints(const std::array<double, 7>& x, const std::array<double, 7>& powers, double p) {
  std::array<double, 7> y{};
  for (std::size_t k = 0; k < 7; ++k) y[k] = PowerOfTenLimited(powers[k] / 15);
  const double t = PowerOfTenLimited(p / 15);
  // j stays within 1 to 6, so a target outside the seven points extends the first or last segment.
  std::size_t j = 1;
  while (j < 6 && t > y[j]) ++j;
  const double dy = y[j] - y[j - 1];
  // Two points of equal power have no slope; the lower point's code is used.
  if (dy == 0) return x[j - 1];
  const double r = x[j - 1] + (x[j] - x[j - 1]) * (t - y[j - 1]) / dy;
  return std::isfinite(r) ? r : x[j - 1];
}

// The codes of calibrated step j's curve points relative to the offset: low limit, offset, A, B.
std::array<double, 4> DacCurveCodes(const TSourcePowerTables& t, int j) {
  const TRfPowerPort& rp = t.Port;
  // Attenuator step 0 has its own pair of DAC points, entries 0 and 1; the other calibrated steps
  // share entries 2 and 3.
  const bool zeroStep = t.CalibratedSteps[static_cast<std::size_t>(j)] == 0;
  const int a = zeroStep ? rp.DacPoints[0] : rp.DacPoints[2];
  const int b = zeroStep ? rp.DacPoints[1] : rp.DacPoints[3];
  return {static_cast<double>(t.LowLimit - t.DacOffset), 0, static_cast<double>(a), static_cast<double>(b)};
}

// The relative code of calibrated step j at grid index g; gain is RelativeGain(difference).
double RelativeDacCode(const TSourcePowerTables& t, int j, int g, int step, double difference, double gain) {
  const TRfPowerPort& rp = t.Port;
  const auto ju = static_cast<std::size_t>(j), gu = static_cast<std::size_t>(g);
  const bool analyzer = t.Curve == TDacCurve::Analyzer;
  if (analyzer && t.DacType >= 5) {
    // The fit kept at load when there is one; the same fit made here otherwise.
    const auto& fits = rp.DacFits;
    // The kept fits may be empty or shorter than the grid, so both indexes are checked before use.
    const TDacCurveFit curve = ju < fits.size() && gu < fits[ju].size() ? fits[ju][gu] : FitDacCurve(t, j, g);
    return DacOnFittedCurve(DacCurveCodes(t, j), curve.Gain, curve.Fit, gain);
  }
  const bool zeroStep = t.CalibratedSteps[ju] == 0;
  const int a = zeroStep ? rp.DacPoints[0] : rp.DacPoints[2];
  const int b = zeroStep ? rp.DacPoints[1] : rp.DacPoints[3];
  const double powerA = rp.DacPowerA[ju][gu];
  const double powerB = rp.DacPowerB[ju][gu];
  const double lowLimit = rp.LowLimitPower[ju][gu];
  // On type 4 this path is taken only from the last calibrated step upwards. The analyzer's types
  // above 4 have already returned, so the second case is the extension head's.
  const bool belowOffset = difference < 0 && (t.DacType == 4 ? step >= t.CalibratedSteps.back() : !analyzer && t.DacType > 4);
  if (belowOffset) {
    // Codes and powers are re-based on the low limit: the offset becomes code k at c dB, and point
    // A becomes a2 at c + powerA. With offset 8000 and low limit 2000, k is 6000; a difference of
    // 0 falls on the first point, and taking k off again gives relative code 0.
    const int k = t.DacOffset - t.LowLimit;
    const int a2 = (step == 0 ? rp.DacPoints[0] : rp.DacPoints[2]) + k;
    const double c = -lowLimit;
    return DacFromTwoPoints(k, a2, c + powerA, c, difference + c) - k;
  }
  // The powers are passed in the opposite order to the codes: powerB belongs to b and powerA to a.
  return DacFromTwoPoints(a, b, powerB, powerA, difference);
}

}  // namespace

TDacCurveFit FitDacCurve(const TSourcePowerTables& t, int j, int g) {
  const TRfPowerPort& rp = t.Port;
  const auto ju = static_cast<std::size_t>(j), gu = static_cast<std::size_t>(g);
  TDacCurveFit curve;
  // The order must match DacCurveCodes, since the fit pairs gains and codes by index. The offset
  // is the reference, hence 0 dB at relative code 0. The indexes are not checked here.
  curve.Gain = {rp.LowLimitPower[ju][gu], 0, rp.DacPowerA[ju][gu], rp.DacPowerB[ju][gu]};
  curve.Fit = FitRelativeGains(DacCurveCodes(t, j), curve.Gain);
  return curve;
}

std::vector<std::vector<TDacCurveFit>> FitDacCurves(const TSourcePowerTables& t) {
  const TRfPowerPort& rp = t.Port;
  const std::size_t m = t.CalibratedSteps.size();
  std::vector<std::vector<TDacCurveFit>> fits(m);
  // An empty result makes RelativeDacCode fit the curve at each request.
  if (rp.DacPowerA.size() < m || rp.DacPowerB.size() < m || rp.LowLimitPower.size() < m) return {};
  for (std::size_t j = 0; j < m; ++j) {
    // The rows may differ in length; fits are made only for grid points that all of them cover.
    const std::size_t n = std::min({t.PowerGrid.size(), rp.DacPowerA[j].size(), rp.DacPowerB[j].size(),
                                    rp.LowLimitPower[j].size()});
    fits[j].reserve(n);
    for (std::size_t g = 0; g < n; ++g)
      fits[j].push_back(FitDacCurve(t, static_cast<int>(j), static_cast<int>(g)));
  }
  return fits;
}

// Works across steps first and across frequency second: at each of the two grid points the
// relative code is interpolated between calibrated steps, then the two results are blended by frac
// and the offset is added.
int DacCodeForStep(const TSourcePowerTables& t, int i0, int i1, double frac, int step, double difference) {
  const std::vector<int>& cs = t.CalibratedSteps;
  const int m = static_cast<int>(cs.size());
  if (m == 0) return t.DacOffset;
  // The calibrated step k, and k2 to interpolate towards when the step lies between two.
  int k = 0, k2 = -1;
  if (step < cs[0]) {
    if (m > 1) k2 = 1;  // one calibrated step: the step is taken as that one
  } else if (step >= cs[static_cast<std::size_t>(m - 1)]) {
    k = m - 1;
  } else {
    // Needs the calibrated steps in ascending order. With steps 0, 10, 20, 30 and step 15 the scan
    // stops at 20, giving k = 1 and k2 = 2; an exact match leaves k2 at -1 and no interpolation
    // follows.
    for (int i = 0; i < m; ++i) {
      const int c = cs[static_cast<std::size_t>(i)];
      if (c == step) {
        k = i;
        break;
      }
      if (c > step) {
        k = i - 1;
        k2 = i;
        break;
      }
    }
  }
  std::array<double, 2> v{};
  const std::array<int, 2> grid = {i0, i1};
  const double gain = RelativeGain(difference);  // the same for every fit below
  for (std::size_t n = 0; n < 2; ++n) {
    v[n] = RelativeDacCode(t, k, grid[n], step, difference, gain);
    if (k2 >= 0) {
      const double w = RelativeDacCode(t, k2, grid[n], step, difference, gain);
      // The value of k2 goes in before that of k, although the steps are passed k first.
      v[n] = InterpolateStepValue(step, cs[static_cast<std::size_t>(k)], cs[static_cast<std::size_t>(k2)], w, v[n]);
    }
  }
  const double r = v[0] + (v[1] - v[0]) * frac;
  // The rounded value may sit at the edge of the int range, so the offset is added in 64 bits and
  // the sum clamped.
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t(RoundSaturated(r)) + t.DacOffset,
                                                    -2147483647, 2147483647));
}

// Finds the nearest step at or under the target (up, the DAC must add power) and the nearest above
// it (down, the DAC must take power off), then tries their DAC codes in order of preference until
// one is within its bounds.
std::pair<std::uint16_t, std::uint16_t> FindSourcePowerSetting(const TSourcePowerTables& t, double target,
                                                               double frequency) {
  const std::pair<std::uint16_t, std::uint16_t> fallback{kFallbackPowerStep, Code16(t.DefaultDac)};
  if (t.PowerGrid.size() < 2) return fallback;
  const TRfPowerPort& rp = t.Port;
  const TFrequencyPosition at = LocateFrequency(t.PowerGrid, frequency);
  const auto i0 = static_cast<std::size_t>(at.I0), i1 = static_cast<std::size_t>(at.I1);

  int up = -1, down = -1;
  // A side with no candidate keeps the full reach as its distance, so it loses the comparisons of
  // nearness further down.
  double dUp = kReach, dDown = -kReach;
  // Every step's row at every point of a plan: read in place.
  const TTableRow* rows = rp.StepPower.data();
  const int count = static_cast<int>(rp.StepPower.size());
  const std::size_t spans = std::max(i0, i1) + 1;
  for (int i = 0; i < count; ++i) {
    const TTableRow& row = rows[i];
    if (row.size() < spans) continue;  // a row that does not span the grid
    const double* r = row.data();
    const double p = r[i0] + (r[i1] - r[i0]) * at.T;
    // For step powers 10, 0 and -10 dBm and a target of -3, the differences are -13, -3 and 7:
    // down is step 1 and up is step 2. Equal differences keep the lower step.
    const double d = target - p;
    if (d >= 0 && d < dUp) {
      up = i;
      dUp = d;
    } else if (d < 0 && d > dDown) {
      down = i;
      dDown = d;
    }
  }
  // Nothing within reach: the nominal setting.
  if (up < 0 && down < 0) return fallback;

  // The code of the up step's point B, the highest one accepted for it without further comparison.
  // It is read only where up is set.
  const int limit = (up == 0 ? rp.DacPoints[1] : rp.DacPoints[3]) + t.DacOffset;
  const auto result = [](int step, std::int64_t code) {
    return std::pair<std::uint16_t, std::uint16_t>{static_cast<std::uint16_t>(step), Code16(code)};
  };
  // Without calibrated steps no DAC code can be worked out, so the nearer step goes out with code
  // 0.
  if (t.CalibratedSteps.empty()) return std::abs(dUp) <= std::abs(dDown) && up >= 0 ? result(up, 0) : result(down, 0);

  const int lowLimit = t.LowLimit;
  const int fullScale = t.FullScale;
  const auto dacFor = [&](int step, double d) { return DacCodeForStep(t, at.I0, at.I1, at.T, step, d); };
  // The step below's code is asked for up to three times: it is found once.
  std::optional<int> downCode;
  const auto dacDown = [&] {
    if (!downCode) downCode = dacFor(down, dDown);
    return *downCode;
  };
  // From type 5 the step above the target is tried first when it is nearer, provided its code does
  // not fall under the low limit.
  if (down >= 0 && t.DacType >= 5 && std::abs(dDown) < std::abs(dUp)) {
    const int c = dacDown();
    if (c >= lowLimit) return result(down, c);
  }
  int cUp = 0;
  if (up >= 0) {
    cUp = dacFor(up, dUp);
    if (cUp <= limit) return result(up, cUp);
  }
  if (up >= 0 && down >= 0) {
    const int cDown = dacDown();
    // Neither code was accepted outright, so the one closer to its own bound wins: with bounds
    // 2000 and 50000, codes 1500 and 51000 miss by 500 and 1000, and down is taken.
    if (cDown >= 0 && cUp <= t.MaxDac)
      return std::abs(std::int64_t(cDown) - lowLimit) < std::abs(std::int64_t(cUp) - limit) ? result(down, cDown)
                                                                                           : result(up, cUp);
  }
  if (down >= 0) {
    const int c = dacDown();
    if (c >= 0) return result(down, c);
  }
  // The up step may now go as far as full scale; past that, a lone up step is pinned to full
  // scale, and otherwise the down step goes out with code 0.
  if (up >= 0 && cUp <= fullScale) return result(up, cUp);
  if (down < 0) return result(up, fullScale);
  return result(down, 0);
}

// The result refers to this module's own tables and must not outlive them. The port indexes
// RfPorts unchecked, so callers test it first.
TSourcePowerTables TPowerModule::SourcePowerTables(int port) const {
  return {RfPorts[static_cast<std::size_t>(port)], CalibratedSteps, PowerGrid, DacType, DacOffset,
          DacLowLimitOfType(DacType), MaxDacOfType(DacType, DacFullScale()), DacFullScale(), DefaultDac(),
          TDacCurve::Analyzer};
}

int TPowerModule::DacForStep(int port, int i0, int i1, double t, int step, double difference) const {
  if (CalibratedSteps.empty() || !ValidPort(port)) return DacOffset;
  return DacCodeForStep(SourcePowerTables(port), i0, i1, t, step, difference);
}

std::pair<std::uint16_t, std::uint16_t> TPowerModule::GetSourcePowerSetting(int port, double power,
                                                                              double frequency) const {
  if (PowerGrid.size() < 2 || !RfPowerLoaded(port)) return {kFallbackPowerStep, Code16(DefaultDac())};
  // The limiter is optional; when unset the requested power is used as it is.
  const double target = LimitSourcePower ? LimitSourcePower(power, frequency) : power;
  return FindSourcePowerSetting(SourcePowerTables(port), target, frequency);
}

std::int32_t TPowerModule::GetLoDriveDac(double loPower, double frequency) const {
  const int fs = DacFullScale();
  // Without a grid to interpolate on, the drive is set to half scale.
  if (LoGrid.size() < 2) return fs / 2;
  const TFrequencyPosition at = LocateFrequency(LoGrid, frequency);
  std::array<double, 2> e{};
  const std::array<int, 2> grid = {at.I0, at.I1};
  for (std::size_t n = 0; n < 2; ++n) {
    const auto g = static_cast<std::size_t>(grid[n]);
    if (LoPowerKind == 2) {
      // Powers are taken relative to row 0. Row 1 belongs to a third of full scale and row 2 to
      // three quarters, 21845 and 49151 for a full scale of 65535.
      e[n] = DacFromTwoPoints(fs / 3, (3 * fs) / 4, LoRows[2][g] - LoRows[0][g], LoRows[1][g] - LoRows[0][g],
                              loPower - LoRows[0][g]);
    } else {
      std::array<double, 7> x{};
      constexpr std::array<double, 7> share = {0, 0.05, 0.12, 0.25, 0.45, 0.7, 1};
      std::array<double, 7> powers{};
      for (std::size_t k = 0; k < 7; ++k) {
        // The seven rows belong to these fixed shares of full scale, cut to whole codes: 0.05 of
        // 4095 is 204.
        x[k] = std::trunc(share[k] * fs);
        powers[k] = LoRows[k][g];
      }
      e[n] = DacFromSevenPoints(x, powers, loPower);
    }
  }
  return DacWord(TruncSaturated<std::int32_t>(e[0] + (e[1] - e[0]) * at.T));
}

}  // namespace orbel

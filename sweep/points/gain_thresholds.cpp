#include "sweep/points/gain_thresholds.h"

#include "foundation/numerics/numeric.h"
#include "sweep/factory/power_module.h"

#include <algorithm>
#include <cmath>

namespace orbel {

namespace {

// 10^(dB / 20) with the exponent bounded as the instrument's words expect: below -308 it is 0,
// above 308 it is taken as 308.
double Magnitude(double dB) {
  const double e = dB / 20;
  if (std::isnan(e)) return 0;
  if (e < -308) return 0;
  return std::pow(10.0, std::min(e, 308.0));
}

// min(m, x) that lets a non-finite or undefined quotient (a zero factor) leave m alone.
void KeepSmaller(double& m, double x) {
  if (x < m) m = x;
}

}  // namespace

std::array<std::uint32_t, 4> ComputeGainThresholdWords(double gainThreshold2, double gainThreshold1,
                                                       const TPowerModule& power, double fmin, double fmax) {
  const double c = Magnitude(gainThreshold1);
  const double d = Magnitude(gainThreshold2);
  std::array<double, 4> m{1, 1, 1, 1};
  for (int k = 0; k < 100; ++k) {
    const double f = fmin + k * (fmax - fmin) / 99;
    for (int p = 0; p < 2; ++p) {
      const double a = Abs(power.GetReceiverFactor(p, f));
      const double b = Abs(power.GetRcvGainTermB(p, f));
      const double mag = power.GetSourceAmplitudeFactor(p, f);
      const double cc = Abs(power.GetRcvGainTermA(p, f));
      KeepSmaller(m[0], c / a);
      KeepSmaller(m[1], d / a / b);
      KeepSmaller(m[2], c / mag);
      KeepSmaller(m[3], d / mag / cc);
    }
  }
  std::array<std::uint32_t, 4> words{};
  for (std::size_t i = 0; i < 4; ++i) words[i] = TruncSaturated<std::uint32_t>(m[i] * 4294967295.0);
  return words;
}

}  // namespace orbel

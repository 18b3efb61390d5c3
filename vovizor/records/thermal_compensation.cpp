/*
 * Converts each value to dB and degrees, adds the interpolated coefficient times the temperature
 * difference, and converts back to a complex number in place.
 */
#include "vovizor/records/thermal_compensation.h"

#include <cmath>
#include <numbers>

#include "foundation/numerics/fitting.h"
#include "vovizor/records/block_codec.h"

namespace orbel {

void CompensateTemperature(std::vector<Complex>& values, const std::vector<double>& frequencies,
                           const ThermalCoefficients& c, double deltaT) {
  constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
  for (std::size_t i = 0; i < values.size() && i < frequencies.size(); ++i) {
    const Complex v = values[i];
    const double f = frequencies[i];
    // At 0.01 dB per degree and a rise of 5 degrees, -20 dB becomes -19.95 dB.
    const double dB = DbOfValue(v) + InterpolateUniform(c.magnitude, c.start, c.stop, f) * deltaT;
    // A zero value has no direction, so its phase counts as 0.
    const double degrees = (v.re == 0 && v.im == 0 ? 0.0 : std::atan2(v.im, v.re) * kDegreesPerRadian) +
                           InterpolateUniform(c.phase, c.start, c.stop, f) * deltaT;
    const double m = MagnitudeOfDb(dB), phase = degrees / kDegreesPerRadian;
    values[i] = {m * std::cos(phase), m * std::sin(phase)};
  }
}

}  // namespace orbel

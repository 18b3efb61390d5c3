#pragma once
// Thermal compensation of a characterization block, a pure function: each point's magnitude
// in dB and phase in degrees move by their coefficient (per degree Celsius, interpolated on the
// record's evenly spaced grid and held at its ends) times the temperature difference.
#include <vector>

#include "foundation/numerics/complex.h"

namespace orbel {

struct ThermalCoefficients {
  std::vector<double> magnitude;  // dB per degree Celsius
  std::vector<double> phase;      // degrees per degree Celsius
  double start = 0, stop = 0;     // the grid's ends in Hz
};

// values and frequencies have the same length (the caller checks); deltaT = now - then.
void CompensateTemperature(std::vector<Complex>& values, const std::vector<double>& frequencies,
                           const ThermalCoefficients& coefficients, double deltaT);

}  // namespace orbel

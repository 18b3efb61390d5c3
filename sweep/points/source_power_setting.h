#pragma once
// The search for the attenuator step and DAC code that give a requested power, on the RF power
// calibration of a source: the analyzer's own (TPowerModule) or an extension head's
// (TPowerModule2). The two owners differ only in their DAC constants and in how the relative
// DAC code of a calibrated step is found.
#include "sweep/factory/power_module.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace orbel {

// How the relative DAC code of a calibrated step is found.
enum class TDacCurve {
  Analyzer,  // by DAC type: fitted above type 4, below-offset path on type 4, else two points
  Head,      // below the offset for negative differences above type 4, else two points
};

// One port's calibration with the constants of its owner (borrowed, not owned).
struct TSourcePowerTables {
  const TRfPowerPort& Port;
  const std::vector<int>& CalibratedSteps;
  const std::vector<double>& PowerGrid;
  int DacType = 0;
  int DacOffset = 0;
  int LowLimit = 0;
  int MaxDac = 0;
  int FullScale = 0;
  int DefaultDac = 0;
  TDacCurve Curve = TDacCurve::Analyzer;
};

// The attenuator step without a table or with no step within reach.
inline constexpr std::uint16_t kFallbackPowerStep = 10;

// The step and code for `target` dBm at a frequency; (10, default DAC) without a table (fewer
// than 2 grid points) or with no step within reach.
std::pair<std::uint16_t, std::uint16_t> FindSourcePowerSetting(const TSourcePowerTables& t, double target,
                                                               double frequency);
// The DAC code of a step between grid indexes i0 and i1 (fraction t) for a difference in dB
// to the step's power; the DAC offset without calibrated steps.
int DacCodeForStep(const TSourcePowerTables& t, int i0, int i1, double frac, int step, double difference);

// The fitted DAC curve of calibrated step j at grid index g, for the analyzer's DAC types 5
// and up; every step's and grid point's as the load keeps them in the port's DacFits (none
// when the rows are shorter than the calibrated steps).
TDacCurveFit FitDacCurve(const TSourcePowerTables& t, int j, int g);
std::vector<std::vector<TDacCurveFit>> FitDacCurves(const TSourcePowerTables& t);

}  // namespace orbel

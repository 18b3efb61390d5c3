/*
 * Builds the limit set in two independent choices, first the frequencies and isolation limits,
 * then the remaining limits, and finally fits the frequencies to the model's range. The text
 * functions format the fitted values, so a page shows the band edges held in the limit set.
 */
#include "verify/factorytest/factory_limits.h"

#include <algorithm>

#include "foundation/localisation/lang.h"
#include "foundation/text/str_mult.h"

namespace orbel {

FactoryLimits FactoryLimitsOf(int family, double minFrequency, double maxFrequency) {
  FactoryLimits l;
  // Family 1 differs here and family 2 in the choice below; every other family takes the else
  // branch of both.
  if (family == 1) {
    l.IsolationBands = {100e3, 2e6, 2.5e9, 3.2e9};
    l.IsolationLimits = {140, 145, 140};
    l.PowerFrequencies = {100e3, 1e9, 2e9, 3.2e9};
  } else {
    l.IsolationBands = {100e3, 2.5e6, 6e9, 8e9};
    l.IsolationLimits = {145, 142, 140};
    l.PowerFrequencies = {100e3, 3e9, 5.5e9, 8e9};
  }
  if (family == 2) {
    l.FlatnessLimits = {12, 8};
    l.NoiseLimits = {0.015, 0.003, 0.005, 0.02, 0.15, 0.001, 0.006, 0.08};
    l.ReflTempLimit = 0.03;
    l.SettleLimit = 40;
    l.TransTempLimit = 0.03;
    l.MaxAttStepLimit = 8;
    l.MinPowerLimit = -60;
    l.TransientLimits = {0.1, 0.05, 0.2, 0.2};
  } else {
    l.FlatnessLimits = {5, 3};
    l.NoiseLimits = {0.01, 0.001, 0.005, 0.02, 0.15, 0.001, 0.006, 0.08};
    l.ReflTempLimit = 0.02;
    l.SettleLimit = 50;
    l.TransTempLimit = 0.02;
    l.MaxAttStepLimit = 3;
    l.MinPowerLimit = -55;
    l.TransientLimits = {0.1, 0.05, 0.4, 0.2};
  }
  // A model row without a range (0..0) keeps the table's values.
  if (maxFrequency > minFrequency) {
    // Clamping keeps the edges in order but can make them equal: with a range up to 4e9, the edges
    // 6e9 and 8e9 both become 4e9 and the last band has no width.
    for (double& f : l.IsolationBands) f = std::clamp(f, minFrequency, maxFrequency);
    for (double& f : l.PowerFrequencies) f = std::clamp(f, minFrequency, maxFrequency);
  }
  return l;
}

std::string FactoryFrequencyText(double hz) { return Str_Mult(hz) + UnitSymbol(kUnitHz); }

std::string FactoryBandText(const FactoryLimits& limits, int k) {
  const auto i = static_cast<std::size_t>(k);
  // Band 2 uses edges 2 and 3. A k outside 0..2 makes at() throw, a negative one because it
  // becomes a huge index.
  return FactoryFrequencyText(limits.IsolationBands.at(i)) + " - " + FactoryFrequencyText(limits.IsolationBands.at(i + 1));
}

}  // namespace orbel
